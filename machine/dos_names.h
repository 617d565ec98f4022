// DOS names and paths as text: what DOS would take as a name, the eleven-character form a
// search pattern matches in, and the zero-terminated text a call points at.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "machine/far_memory.h"

namespace machine::dos_names {

// A name of 1..8 characters, a full stop and 0..3 more, as DOS stores it (upper case, no
// full stop when the extension is empty); nothing when DOS would refuse it, or when it holds a
// byte past ASCII. With wildcards,
// '*' and '?' are taken too.
std::optional<std::string> dos_name(std::string_view text, bool wildcards);

// The eleven characters of a name or pattern, base and extension padded with spaces; a star
// fills the rest of its part with question marks.
std::array<char, 11> fcb_form(std::string_view name);

// Whether a DOS name fits a pattern in its eleven-character form.
bool matches(const std::array<char, 11>& pattern, std::string_view name);

// The zero-terminated text at a far address, or nothing if it has no end within its region or
// within the longest path DOS takes.
std::optional<std::string> far_text(FarMemory& memory, FarAddress address);

}  // namespace machine::dos_names
