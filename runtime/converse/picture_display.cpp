/*
 * Loads and draws the picture of the current field in two stages joined by the shown bit of the
 * field's state byte. show_icon_pictures loads pictures and clears the bit when something has
 * changed; update_field_control later draws the field and sets the bit again. show_icon_picture
 * draws a requested state at once and leaves the bit alone. All of them work on the model's
 * current field, so the caller must have made that field current first.
 */
#include "runtime/converse/picture_display.h"

#include <algorithm>

#include "runtime/converse/choice_marks.h"
#include "runtime/converse/control_display.h"
#include "runtime/converse/panel_lookups.h"
#include "runtime/converse/protection_state.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/picture_cache.h"
#include "runtime/window/picture_drawing.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

// A value without an item length begins with 8 characters that are not the picture's name.
constexpr std::size_t kUnnamedPrefix = 8;
constexpr std::uint8_t kBitmapRadioButton = 3;
constexpr std::uint8_t kBitmapCheckBox = 4;
constexpr std::uint8_t kProtectedPictureShown = 0x80;  // window options byte 28

struct PictureName {
  const char* text = nullptr;
  std::size_t length = 0;
};

// The result points into the value and copies nothing. Without an item length a value of 20
// characters yields its last 12, and one of 5 yields an empty name.
PictureName picture_part(const char* value, std::size_t length) {
  if (value == nullptr) return {};
  if (get<fb::ItemLength>(current_field_place().definition.s1) != 0) return {value, length};
  const std::size_t skip = std::min(length, kUnnamedPrefix);
  return {value + skip, length - skip};
}

// The result can be null, so callers test it before reading the bit.
std::uint8_t* shown_byte() { return field_state_byte(get<fb::Number>(current_field_place().own.s1)); }

bool display_state_set() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.options != 0 &&
         panel_options::DisplayState::get(panel.block + panel.options) != 0;
}

// The window's flag is only ever set here; a normal or restored protection returns early and does
// not clear it.
void mark_protected_picture(int protection) {
  CurrentWindow& window = runtime_context().window;
  if (protection == kProtectionNormal || protection == kProtectionRestored || window.options == nullptr ||
      window.options_length < window_options::Flags28::end) {
    return;
  }
  window_options::Flags28::put(window.options, static_cast<std::uint8_t>(window_options::Flags28::get(window.options) |
                                                                         kProtectedPictureShown));
}

// Loads the field's pictures: false when its value names none.
bool load_shown_pictures(const PictureName& name) {
  // An empty value, or one that starts with a blank or a control character, names no picture.
  if (name.length == 0 || static_cast<unsigned char>(name.text[0]) <= ' ') return false;
  load_picture(name.text, name.length);
  const std::uint8_t kind = get<fa::DataType>(current_field_place().definition.s2);
  const std::size_t name_length = picture_name_length_of(get<fb::ItemLength>(current_field_place().definition.s1));
  // Kinds below the first button may carry a second name right after the first: with names of 20
  // characters, a value of 40 loads one picture from position 0 and one from 20.
  if (kind < picture_kind::kFirstButton && name.length > name_length) {
    load_picture(name.text + name_length, name.length - name_length);
  }
  return true;
}

class PictureFieldConversation final : public PanelAreaConversation {
 public:
  void show_icon_field(const char* value, std::size_t length) override {
    ShownValue shown;
    shown.text = value;
    shown.length = length;
    show_icon_value(shown);
  }

  void update_field_control() override {
    const FieldPlace place = current_field_place();
    if (place.own.at == 0) return;
    std::uint8_t* state = shown_byte();
    const bool shown = state != nullptr && (*state & panel_runtime::kShown) != 0;
    // The protection is worked out here only for a field not yet shown, as show_icon_pictures
    // returns before that step for such a field.
    if (!shown) {
      int protection = kProtectionNormal;
      update_protection_state(protection);
      mark_protected_picture(protection);
    }
    const std::uint8_t kind = get<fa::DataType>(place.definition.s2);
    const bool hidden = get_field_protection(-1) == static_cast<char>(fa::kHidden);
    if (!hidden || kind > picture_kind::kLastDrawn) {
      // A field already shown is drawn again only while the panel's display state is set.
      if (display_state_set() || !shown) {
        std::size_t length = 0;
        char source = 0;
        const char* value = get_field_value(length, source);
        const PictureName name = picture_part(value, length);
        const bool marked = (kind == kBitmapRadioButton || kind == kBitmapCheckBox) && current_item_marked() != 0;
        draw_picture_field(name.text, marked ? 1 : 0, name.length);
      }
    } else if (kind == picture_kind::kCustomControl) {
      put<fa::Flags38>(place.definition.s2, static_cast<std::uint8_t>(get<fa::Flags38>(place.definition.s2) & ~1u));
    }
    // The bit is set even if nothing was drawn, as for a hidden field, so the field counts as
    // handled until show_icon_pictures clears it.
    if (state != nullptr) *state = static_cast<std::uint8_t>(*state | panel_runtime::kShown);
  }
};

}  // namespace

int show_icon_picture(int state) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const std::uint8_t kind = get<fa::DataType>(place.definition.s2);
  if (kind == picture_kind::kCustomControl || kind > picture_kind::kLastDrawn) return 0;
  std::size_t length = 0;
  char source = 0;
  const char* value = get_field_value(length, source);
  PictureName name = picture_part(value, length);
  if (name.text == nullptr) return 0;
  const bool marked = (kind == kBitmapRadioButton || kind == kBitmapCheckBox) && current_item_marked() != 0;
  // A negative state asks for the field's present mark. For a check box, state 1 shows the
  // opposite of that mark: a marked box is drawn with 0, an unmarked one with 1.
  if (state < 0) {
    state = marked ? 1 : 0;
  } else if (kind == kBitmapCheckBox && state == 1) {
    state = marked ? 0 : 1;
  }
  if (kind < picture_kind::kFirstButton && state == 1) {
    const std::size_t name_length = picture_name_length_of(get<fb::ItemLength>(place.definition.s1));
    // State 1 uses the second name: with names of 20 characters and a value of 40, positions 20 to
    // 39. A value without a second name keeps the first.
    if (name.length > name_length) {
      name.text += name_length;
      name.length = std::min(name.length - name_length, name_length);
    }
  }
  draw_picture_field(name.text, static_cast<std::uint8_t>(state), name.length);
  return 0;
}

int show_icon_pictures(const ShownValue& value, bool changed) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  std::uint8_t* state = shown_byte();
  const bool shown = state != nullptr && (*state & panel_runtime::kShown) != 0;
  const PictureName name = picture_part(value.text, value.length);
  if (!shown) {
    // Only a picture loaded asks for the picture fields to be brought up to date.
    if (load_shown_pictures(name)) picture_cell() = static_cast<std::uint8_t>(picture_cell() | kPictureLoaded);
    return 0;
  }
  int protection = kProtectionNormal;
  // This runs before the early return below, so the stored protection is kept current even when
  // the value has not changed.
  const bool protection_changed = update_protection_state(protection) != 0;
  mark_protected_picture(protection);
  // Any one of a new value, a new protection or a set display state is enough to have the field
  // drawn again.
  if (!changed && !protection_changed && !display_state_set()) return 0;
  if (get<fa::DataType>(place.definition.s2) > picture_kind::kLastDrawn) return 0;
  if (changed) load_shown_pictures(name);
  // Drawn again the next time the field is brought up to date.
  *state = static_cast<std::uint8_t>(*state & ~panel_runtime::kShown);
  return 0;
}

void install_picture_field_conversation() {
  // One static object serves all fields; it holds no data of its own and finds the field through
  // the model on each call.
  static PictureFieldConversation conversation;
  install<FieldConversation>(conversation);
}

}  // namespace wdx
