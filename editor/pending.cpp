// What the panel editor does not offer yet; each answers what a not-yet-offered operation answers.
#include <cstdint>

#include "editor/editor_hooks.h"
#include "runtime/api/panel_editor.h"
#include "runtime/model/editor_notifications.h"

namespace wdx {

namespace {

class PendingPanelEditor final : public PanelEditor {
 public:
  std::int16_t run_editor(std::uint8_t*) override { return 1; }
};

// No tree or property window follows the model yet.
class PendingEditorNotifications final : public EditorNotifications {
 public:
  void tree_update_field(int) override {}
  void tree_update_group(int) override {}
  void tree_update_repeat(int) override {}
  void tree_update_static(int) override {}
  int get_property_object_hook(std::uint8_t**, std::uint8_t**, std::uint8_t**, std::uint8_t**) override { return 0; }
  int update_property_row_hook(std::uint8_t*) override { return 0; }
  std::uint8_t* font_block_reset() override { return nullptr; }
  std::uint8_t* color_block_text_slot(char side) override { return wdx::color_block_text_slot(side); }
};

}  // namespace

void install_panel_editor() {
  static PendingPanelEditor editor;
  static PendingEditorNotifications notifications;
  install<PanelEditor>(editor);
  install<EditorNotifications>(notifications);
}

std::uint8_t* color_block_text_slot(char) { return nullptr; }

}  // namespace wdx
