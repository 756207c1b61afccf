// The input of fields whose window control edits or chooses by itself: system entries and
// combo boxes, push buttons, check boxes and radio buttons, list boxes, scroll bars and icons.
// Each routine gives the field's control the focus, reads converse events until key
// translation leaves the field or ends the conversation, takes the control's result into the
// field's value and the program data, and answers the ConverseAction.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// The work buffer of a native field's text: as long as any field's text.
inline constexpr std::size_t kNativeTextSize = 500;

// System entry 'e' and combo box 'o'.
std::uint16_t input_native_control();
// Push button 'p'.
std::uint16_t input_push_button();
// 1 when the key just read (ConverseData word 0) chose a button or icon by its mnemonic and
// the action was replaced by that key's; with the panel's 2.x mnemonics the chosen field
// becomes the pending field with Enter as the pending key, and 0 is answered.
int handle_accelerator_key(std::uint16_t& action);
// Check box 'c' and radio button 'r'.
std::uint16_t input_check_or_radio();
// List box 'l'.
std::uint16_t input_list_box();
// The choice of a list of a kind (1 FILELIST ... 6 TEXTLIST) into the program data: the
// chosen path, drive, font ... over the field's Program length. The buffer holds
// kNativeTextSize bytes. 0.
int apply_list_choice_by_kind(char* buffer, int kind);
// Scroll bars 'v' and 'h'.
std::uint16_t input_scrollbar();
// Moves the current scroll bar's value by an action code (1 to 4 by one, 15 to 18 by ten) or
// sets it (codes 104 and 105 with the value), kept within 0 to 100. 0.
int set_scrollbar_value(int action, int value);
// Icon 'i'.
std::uint16_t input_icon();
// 1 when the current field is being entered by a mouse click.
int entered_by_click();

}  // namespace wdx
