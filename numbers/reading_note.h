#pragma once

#include <string>
#include <string_view>

#include "numbers/conversions.h"

namespace numbers {

// What an entry box tells the pupil about its text once it has been read: what
// number was taken and what was not part of it, that a letter was taken for
// the decimal comma, or that a number too small for a double was taken as 0.
// Empty when the text is a number and nothing else, and when it is empty or
// blank, which reads 0 by design. Only for a number that was read, not for one
// too large or a division by zero. A quoted rest shows its control characters
// as visible symbols, the embeddings, overrides and isolates of the writing
// direction as «⟨U+202E⟩»; a text without a number is quoted whole when it
// holds one of those, which the box shows turned round.
std::string readingNote(std::string_view text, const TextNumber& number);

}  // namespace numbers
