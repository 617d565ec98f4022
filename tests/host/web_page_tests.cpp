// The page script's own copy of the canvas size, held to the program's: a page drawing a
// picture of another size would cut or stretch every download.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "common/canvas_geometry.h"

namespace {

// The value of `const NAME = N;` in the script, or -1 when the script has no such line.
int script_constant(const std::string& script, const std::string& name) {
  std::smatch match;
  const std::regex line("\\nconst " + name + " = ([0-9]+);");
  if (!std::regex_search(script, match, line)) return -1;
  return std::stoi(match[1].str());
}

TEST(WebPage, TheScriptsCanvasSizeIsTheProgramsCanvas) {
  std::ifstream file(DAUBSTER_WEB_PAGE_SCRIPT);
  ASSERT_TRUE(file) << DAUBSTER_WEB_PAGE_SCRIPT;
  std::ostringstream text;
  text << file.rdbuf();
  const std::string script = text.str();
  EXPECT_EQ(script_constant(script, "CANVAS_WIDTH"), common::CANVAS_WIDTH);
  EXPECT_EQ(script_constant(script, "CANVAS_HEIGHT"), common::CANVAS_HEIGHT);
}

}  // namespace
