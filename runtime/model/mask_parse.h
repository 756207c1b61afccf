// Typed text taken back through the current field's edit mask into the field's data, the check
// of it in the validation mode, and the COBOL PICTURE clause the mask gives.
#pragma once

#include <cstddef>

#include "runtime/model/edit_mask.h"
#include "runtime/model/mask_facts.h"

namespace wdx {

// Errors of the parse; each negated is the number of its input-error message.
inline constexpr int kNotNumeric = -1;
inline constexpr int kNotALetter = -5;
inline constexpr int kTooManyDigits = -6;
inline constexpr int kNotADate = -7;

// The text (its mask-length characters, may be absent; mode 'p' program data, 'v' validate,
// else data) as data written to data (may be absent). Without data: the data length. Without
// text: the PICTURE text written and its length. Otherwise the data length, or in mode 'v' the
// first error. The data area must hold the data length; the text the mask length.
int parse_masked_input(const char* text, char mode, char* data);
// The same through facts of the current field given.
int parse_masked_input(const MaskFacts& facts, const char* text, char mode, char* data);

// A typed character of a numeric field that is neither a digit nor a blank: 0 accepted (a
// '-', 'C' or 'D' sets negative), -1 refused.
int check_numeric_literal(const MaskField& field, char c, const char* expanded, std::size_t mask_length,
                          int sign_position, int decimal_position, bool& negative);

// The PICTURE text of the current field into out (at least 12 bytes); its length.
int picture_text(bool masked, char* out, int data_length, int mask_length, int sign_position, int decimals);

}  // namespace wdx
