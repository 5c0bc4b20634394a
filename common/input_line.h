#pragma once
#include <string>
#include <string_view>

#include "common/context.h"

namespace fd {

// Keyboard line input at the cursor: the prompt, then "? " in the question form (an
// input without a prompt shows "? " alone). The typed line is echoed; Backspace takes
// back the last character; Enter ends it and moves to column 1 of the next row.
// The answer runs to column 79 at most (a further character beeps), so it never covers
// the frame. Returns the typed text without leading and trailing blanks.
std::string line_input(Context& ctx, std::string_view prompt, bool question_form = true);

}  // namespace fd
