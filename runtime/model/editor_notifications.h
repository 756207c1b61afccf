// How the panel editor follows the model's changes: its tree window when items are added or
// removed, its property window when properties are read or set, and its font dialog's font
// item. The editor installs itself at start-up; without it nothing is shown there.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class EditorNotifications {
 public:
  virtual ~EditorNotifications() = default;

  // The tree window: a field, group or static item was added (1) or is about to be removed
  // (100); a repeat group is new (1), changed (0) or deleted ('d').
  virtual void tree_update_field(int /*mode*/) {}
  virtual void tree_update_group(int /*mode*/) {}
  virtual void tree_update_repeat(int /*action*/) {}
  virtual void tree_update_static(int /*mode*/) {}

  // With four out pointers: 1 and the panel settings the property window is editing (length
  // list, fixed section, character section, texts), 0 while the window is busy. With four
  // nulls: the editor resets its panel settings.
  virtual int get_property_object_hook(std::uint8_t** /*length_list*/, std::uint8_t** /*fixed_section*/, std::uint8_t** /*character_section*/, std::uint8_t** /*texts*/) {
    return 0;
  }

  // 0 the requested object is not in the property window; 1 its row took the value; 2 it is
  // shown but has no row for it. With no request: the property window reloads its object.
  virtual int update_property_row_hook(std::uint8_t* /*property_request*/) { return 0; }

  // Clears the created-font handles of the font dialog block and answers that block, the font
  // item being edited; null without an editor.
  virtual std::uint8_t* font_block_reset() { return nullptr; }

  // The 8-byte colour record of the colour dialog's live colour (colour 6), foreground for
  // 'f', else background, its cache slot byte cleared; null without an editor.
  virtual std::uint8_t* color_block_text_slot(char /*side*/) { return nullptr; }

  // The real rows and columns of the work panel; false without an editor.
  virtual bool work_panel_size(std::int16_t& /*rows*/, std::int16_t& /*columns*/) { return false; }
};

inline EditorNotifications& editor_notifications() { return *installed<EditorNotifications>(); }

inline void tree_update_field(int mode) { editor_notifications().tree_update_field(mode); }
inline void tree_update_group(int mode) { editor_notifications().tree_update_group(mode); }
inline void tree_update_repeat(int action) { editor_notifications().tree_update_repeat(action); }
inline void tree_update_static(int mode) { editor_notifications().tree_update_static(mode); }
inline int get_property_object_hook(std::uint8_t** length_list, std::uint8_t** fixed_section, std::uint8_t** character_section, std::uint8_t** texts) {
  return editor_notifications().get_property_object_hook(length_list, fixed_section, character_section, texts);
}
inline int update_property_row_hook(std::uint8_t* property_request) {
  return editor_notifications().update_property_row_hook(property_request);
}
inline std::uint8_t* font_block_reset() { return editor_notifications().font_block_reset(); }
inline bool work_panel_size(std::int16_t& rows, std::int16_t& columns) {
  return editor_notifications().work_panel_size(rows, columns);
}

}  // namespace wdx
