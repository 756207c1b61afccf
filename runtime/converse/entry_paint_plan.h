// What painting a regular entry field draws, worked out from the field's attributes and its
// protection without a window: the frame, the text as shown (secure fields starred, mnemonic
// markers taken out), the drawing style, the colours and the underlined mnemonic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace wdx {

struct EntryPaintInput {
  // The field's attributes.
  std::uint8_t border_type = 0;    // byte 72
  std::uint8_t border_colour = 0;  // byte 49
  std::uint8_t flags38 = 0, flags48 = 0, flags51 = 0;
  std::uint8_t usage = 0;       // byte 65: 'm' multi-line
  std::uint8_t protection = 0;  // byte 31: 's' secure
  std::int16_t maximum_length = 0;
  // The panel's options and state.
  bool check_hidden = false;         // 2.x check hidden field
  bool mnemonics = false;            // 2.x mnemonics
  bool system_colour_customs = false;
  bool display_state = false;        // the panel is drawn whole
  bool program_data = false;         // the panel has program data
  // The field's display state.
  bool shown = false;                // shown before this display
  bool being_edited = false;         // the occurrence's edit mark
  int protection_kind = 0;
  bool protection_changed = false;
  // The colour asked for, and the field's Color before and after the protection update.
  std::uint8_t colour = 0, colour_before = 0, colour_after = 0;
  // The value from the first visible character on, limited to limit characters.
  const char* text = nullptr;
  std::size_t length = 0;
  std::size_t first_visible = 0;
  std::size_t limit = 500;
};

struct EntryPaintPlan {
  bool erase_area = false;   // the field became hidden: its frame and area are drawn again
  bool clear_shown = false;  // the protection changed: the field is painted in full
  bool paint = false;        // false for a hidden field
  bool frame = false;
  std::uint8_t frame_letter = 0, frame_colour = 0;
  bool draw_text = false;
  std::string text;          // what is drawn, from the first visible character
  int underline = -1;        // index in text of the mnemonic character, -1 none
  std::int16_t style = 0;
  std::uint8_t colour = 0;
  bool grey_pass = false;    // drawn a second time in the greyed colour
  bool from_program_code_page = false;  // a multi-line text of program data is translated for drawing
};

inline constexpr std::uint8_t kGreyedColour = 10;
inline constexpr std::int16_t kMultiLineStyle = 128;
inline constexpr std::int16_t kRichTextStyle = 256;
inline constexpr std::int16_t kPrinterEscapeStyle = 27;

EntryPaintPlan plan_entry_paint(const EntryPaintInput& in);

// The text of a secure field over n characters: '*' for each non-blank, a blank for a blank.
std::string secure_text(const char* text, std::size_t length, std::size_t n);
// The text without its mnemonic markers ('~'); the index of the first marked character, -1 none.
std::string without_mnemonics(const std::string& text, int& marked);

}  // namespace wdx
