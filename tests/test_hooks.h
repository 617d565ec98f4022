// Tests that reach the executable's test hooks (DAUBSTER_TEST_DISK) skip in a build that has
// none: the packager's release builds its tests without them.
#pragma once

#include <gtest/gtest.h>

#ifdef DAUBSTER_TEST_HOOKS
#define SKIP_WITHOUT_TEST_HOOKS() static_cast<void>(0)
#else
#define SKIP_WITHOUT_TEST_HOOKS() GTEST_SKIP() << "built without DAUBSTER_TEST_HOOKS"
#endif
