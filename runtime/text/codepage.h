// The translation between program data (code page 437) and display text (Windows-1252), as
// the ?IBM option asks for it. Source and target may be the same place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Copies length bytes, 1252 to 437 under the ?IBM translation.
void ansi_to_oem(std::size_t length, const char* source, char* target);
// The code-page 437 character for a 1252 character of 160 or more.
std::uint8_t ansi_to_oem_char(std::uint8_t character);
// Copies length bytes, 437 to 1252 under the ?IBM translation.
void oem_to_ansi(std::size_t length, const char* source, char* target);
// The 1252 character for a 437 character of 128 or more (?EUR's stands for the euro sign),
// whatever ?IBM says.
std::uint8_t oem_to_ansi_char(std::uint8_t character);

}  // namespace wdx
