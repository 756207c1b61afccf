// The two code-page translations between program data (code page 437, the console's) and
// display text (Windows-1252), with their tables. The ?IBM option decides whether they
// translate: value 1 translates, value 8 never (the library build adds 8 to any non-zero
// ?IBM), value 4 alone only shows NUL and character 25 as blanks. ?EUR names the code-page-437
// character that stands for the euro sign.
#include "runtime/text/codepage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/config/option_cache.h"

namespace wdx {

namespace {

constexpr std::int16_t kTranslate = 1;
constexpr std::int16_t kBlankControls = 4;
constexpr std::int16_t kNeverTranslate = 8;
constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kEuro = 0x80;

// Program to display, bytes 128 to 255: the same character in 1252, a blank where 1252 lacks
// it; 0x98 shows as 0xFD, 0xED as 0xD8, and 0x9F, 0xAA, 0xF6, 0xFF as blanks.
constexpr std::uint8_t kProgramHigh[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFD, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x20, 0x20,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x20, 0x20, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0xDF, 0x20, 0x20, 0x20, 0x20, 0xB5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xD8, 0x20, 0x20,
    0x20, 0xB1, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xB0, 0x20, 0xB7, 0x20, 0x20, 0xB2, 0x20, 0x20,
};

// Display to program, bytes 160 to 255: the same character in 437, a near letter or a blank
// where 437 lacks it.
constexpr std::uint8_t kDisplayHigh[96] = {
    0x20, 0xAD, 0x9B, 0x9C, 0x20, 0x9D, 0x20, 0x15, 0x0F, 0x20, 0xA6, 0xAE, 0x20, 0x20, 0x20, 0x20,
    0xF8, 0xF1, 0xFD, 0x20, 0x20, 0xE6, 0x14, 0xFA, 0x20, 0x20, 0xA7, 0xAF, 0xAC, 0xAB, 0x20, 0xA8,
    0x41, 0x41, 0x41, 0x41, 0x8E, 0x8F, 0x92, 0x80, 0x45, 0x90, 0x45, 0x45, 0x49, 0x49, 0x49, 0x49,
    0x20, 0xA5, 0x4F, 0x4F, 0x4F, 0x4F, 0x99, 0x4F, 0xED, 0x55, 0x55, 0x55, 0x9A, 0x59, 0x20, 0xE1,
    0x85, 0xA0, 0x83, 0x61, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    0x20, 0xA4, 0x95, 0xA2, 0x93, 0x6F, 0x94, 0x6F, 0xED, 0x97, 0xA3, 0x96, 0x81, 0x98, 0x20, 0x20,
};

// Program to display, bytes 0 to 31: blanks but line feed and carriage return; 15 and 21 are
// the section and diaeresis signs of the console.
std::uint8_t program_control(std::uint8_t c) {
  switch (c) {
    case 10: case 13: return c;
    case 15: return 0xA8;
    case 21: return 0xA7;
    default: return kBlank;
  }
}

bool has(std::int16_t mode, std::int16_t bit) { return (mode & bit) != 0; }

void copy(std::size_t length, const char* source, char* target) {
  if (source != target) std::memmove(target, source, length);
}

}  // namespace

void oem_to_ansi(std::size_t length, const char* source, char* target) {
  if (length == 0 || source == nullptr || target == nullptr) return;
  const std::int16_t mode = charset_mode();
  copy(length, source, target);
  if (mode == 0 || has(mode, kNeverTranslate)) return;
  auto* out = reinterpret_cast<std::uint8_t*>(target);
  if (has(mode, kTranslate)) {
    const std::int16_t euro = option_euro();
    for (std::size_t i = 0; i < length; ++i) {
      const std::uint8_t c = out[i];
      if (euro != 0 && c == euro) {
        out[i] = kEuro;
      } else if (c >= 128) {
        out[i] = kProgramHigh[c - 128];
      } else if (c < 32) {
        out[i] = program_control(c);
      }
    }
    return;
  }
  if (has(mode, kBlankControls)) {
    const bool leading_nul = out[0] == 0;
    for (std::size_t i = 0; i < length; ++i) {
      if (out[i] == 0 && !leading_nul) out[i] = kBlank;
      if (out[i] == 25 && i != 0) out[i] = kBlank;
    }
  }
}

void ansi_to_oem(std::size_t length, const char* source, char* target) {
  if (length == 0 || source == nullptr || target == nullptr) return;
  const std::int16_t mode = charset_mode();
  copy(length, source, target);
  if (!has(mode, kTranslate) || has(mode, kNeverTranslate)) return;
  const std::int16_t euro = option_euro();
  auto* out = reinterpret_cast<std::uint8_t*>(target);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t c = out[i];
    if (c >= 160) {
      out[i] = kDisplayHigh[c - 160];
    } else if (c == kEuro && euro != 0) {
      out[i] = static_cast<std::uint8_t>(euro);
    }
  }
}

std::uint8_t ansi_to_oem_char(std::uint8_t character) {
  return character >= 160 ? kDisplayHigh[character - 160] : character;
}

std::uint8_t oem_to_ansi_char(std::uint8_t character) {
  if (character < 128) return character;
  const std::int16_t euro = option_euro();
  if (euro != 0 && character == euro) return kEuro;
  return kProgramHigh[character - 128];
}

}  // namespace wdx
