// The COBOL sign overpunched on the last digit of a number in data form.
#pragma once

#include <cstddef>

namespace wdx {

// 0 positive, -1 negative; the last of length digits is turned back into its plain digit.
int decode_trailing_sign(char* digits, std::size_t length, char mode);
// 0; with negative set the last of length digits takes its negative form.
int encode_trailing_sign(char* digits, std::size_t length, char mode, int negative);

}  // namespace wdx
