#pragma once
// Picture formatting: a template such as "###,###.##" or "\      \" fixes the width, alignment
// and punctuation of each item written through it. Pure text in, text out; the channels
// (screen, printer, output streams) sit on top of it.
//
// Picture elements:
//   "#" run with "," and at most one "."   numeric field, as wide as the run
//   "$$" right before such a run            part of the field (+2), "$" left of the first digit
//   "\" n spaces "\"                        fixed text field of n + 2 characters
//   "&"                                     the whole text
//   anything else                           literal; so is a "\" not closed after spaces only
// A "," after the field's point ends the field and is written as a literal.
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/number.h"

namespace fd {

using PrintValue = std::variant<std::string, Number>;  // a text (CP437 bytes) or a number

// Applies a picture to the items (the picture repeats while items remain; after the last
// item literal characters are written up to the next field or the end of the picture).
// A text given to a numeric field or a number to a text field throws Failure(5), as do
// items for a picture without any field.
std::string format_picture(std::string_view picture, const std::vector<PrintValue>& items);

// The same, appended to `out`, with the items by reference: the report lines are formatted
// straight into their buffer. A picture is scanned once per program run.
using PrintRef = std::variant<std::string_view, Number>;
void append_picture(std::string& out, std::string_view picture, std::span<const PrintRef> items);

// One numeric field (a "#" run with optional "," "." and leading "$$") applied to one number.
// Anything that is not exactly one such field throws Failure(5).
std::string format_numeric_field(std::string_view field, Number n);

}  // namespace fd
