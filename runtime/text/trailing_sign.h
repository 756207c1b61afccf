// The COBOL trailing sign: a negative number's sign rides on its last digit, overpunched. Each
// kind of deliverable writes it its own way (the variant); all share this interface. Mode 'p'
// is program data; every other mode letter is the runtime's own data form.
#pragma once

#include <cstddef>

namespace wdx {

enum class SignVariant : unsigned char {
  selectable,  // the runtime library and the hdv library: ?EBC '1' letters, else ASCII
  letters,     // rmz: letters always, '+' and '-' read too
  plain,       // pancomp and pangen: digit minus 16 in every mode
};

// The deliverable's variant: selectable in the library build, plain in the static build until
// the print library's start-up chooses its own.
SignVariant sign_variant();
void set_sign_variant(SignVariant variant);

// 0 positive, -1 negative; the last of length characters becomes its plain digit.
int decode_trailing_sign(char* digits, std::size_t length, char mode);
// With negative set the last digit is turned into its negative form; else nothing changes. 0.
int encode_trailing_sign(char* digits, std::size_t length, char mode, bool negative);

}  // namespace wdx
