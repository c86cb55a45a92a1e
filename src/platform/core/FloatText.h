#pragma once
// Floats as text for people: the shortest text that reads back as the same
// float, written the way std::to_chars(first, last, value) writes it
// ("0.1", "1e+10", "123456792", "-0", "inf", "nan"). --print-store and the
// store's log lines use it, so a save prints the same on every build.
#include <string>
#include <string_view>

namespace platform {

std::string float_text(float value);

// The same text built from snprintf and strtof alone, for standard libraries
// without a floating-point std::to_chars (the browser build's). float_text
// uses it there; it is built everywhere so that it can be checked against
// std::to_chars.
std::string float_text_from_printf(float value);

// Reads a whole text as std::from_chars reads a float ("-1.5", "2e3",
// "inf"; no sign "+", no spaces, no hexadecimal): false when the text is
// not a float or out of its range, and then `out` is unchanged.
bool float_from_text(std::string_view text, float& out);
// The same from strtof alone; float_from_text uses it where std::from_chars
// reads no floats.
bool float_from_text_by_strtof(std::string_view text, float& out);

}  // namespace platform
