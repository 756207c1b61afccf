// The protection letter of the current field: its own letter, or the program's override for
// the occurrence through the callback area, as the conversation and the display see it.
#include "runtime/model/field_protection.h"

#include <cstdint>

#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;

using PanelColour = LeField<std::uint8_t, 38>;  // panel options: 4 on the designer's work panel
constexpr std::uint8_t kDesignerPanel = 4;
constexpr std::uint8_t kHiddenState = 0x80;     // per-field state byte
constexpr std::size_t kOnlyDisplayByte = 101;   // ConverseNames: 'o' only displays

// The area's address is kept as a 64-bit little-endian number in pointer slot 3 of the panel's
// runtime area; a stored zero comes back as null, so callers need only one test.
const std::uint8_t* protection_area() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || panel.runtime_end == 0) return nullptr;
  const std::uint64_t address = get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(3));
  return reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(address));
}

}  // namespace

// Later steps win over earlier ones: the field's own letter, then the program's answer or the
// hidden state bit, then the display-only switch, then the designer panel rule. A windowed static
// returns before all of them, and 0 is answered when no field is selected.
char get_field_protection(std::int16_t occurrence) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const SectionPlace& attributes = place.definition.s2;
  if ((get<fa::Flags52>(attributes) & fa::kWindowedStatic) != 0) return static_cast<char>(fa::kDisplayOnly);
  std::uint8_t letter = get<fa::Protection>(attributes);
  const std::uint32_t callback = field_callback_index();
  const std::uint8_t* area = protection_area();
  if (callback != 0 && area != nullptr) {
    // The callback index counts from 1, with 0 for none, so index 5 reads from area + 4.
    const std::uint8_t answer = occurrence_override_data(area + callback - 1, 't', occurrence);
    switch (answer) {
      case 'o':
        letter = fa::kDisplayOnly;
        break;
      case 'g': case 'h': case 's': case 'y':
        letter = answer;
        break;
      case 'p': case 'd': case 'i': case 'n': {
        // A field made enterable by the program gets a place in the tab order.
        const std::int16_t number = get<fb::Number>(place.own.s1);
        // This tests the field's own letter, so it must run before the letter is replaced below;
        // the index check keeps repeated queries from inserting the field twice.
        if (letter == fa::kDisplayOnly && tab_order_index(number) == 0) insert_into_tab_order(number);
        letter = answer == 'p' ? 'p' : 0;
        break;
      }
      default:
        break;
    }
  } else {
    // The state byte counts only when no program override applies. Field numbers start at 1, so
    // field 3 uses the third byte after the fixed part.
    const std::int16_t number = get<fb::Number>(place.own.s1);
    const CurrentPanel& panel = runtime_context().panel;
    if (panel.runtime_end != 0 && number >= 1 &&
        number <= panel_runtime::FieldCount::get(panel.block + panel.runtime_area) &&
        (panel.block[panel.runtime_area + panel_runtime::kFixedSize + static_cast<std::uint32_t>(number - 1)] &
         kHiddenState) != 0) {
      letter = fa::kHidden;
    }
  }
  const std::uint8_t* names = runtime_context().converse.names;
  if (names != nullptr && names[kOnlyDisplayByte] == 'o' && letter != fa::kHidden) letter = fa::kDisplayOnly;
  const CurrentPanel& panel = runtime_context().panel;
  // Coming last, this turns even a hidden sub-window field into a display-only one.
  if (get<fa::ControlKind>(attributes) == field_kind::kSubWindow && panel.has_image &&
      PanelColour::get(panel.block + panel.options) == kDesignerPanel) {
    letter = fa::kDisplayOnly;
  }
  return static_cast<char>(letter);
}

char get_display_protection() {
  const char letter = get_field_protection(-1);
  return letter == static_cast<char>(fa::kHidden) ? static_cast<char>(fa::kGreyed) : letter;
}

// Builds on the display letter, so 'h' becomes 'g' and then 'y': hidden, greyed and display-only
// fields all refuse the cursor.
char get_entry_protection() {
  const char letter = get_display_protection();
  return letter == static_cast<char>(fa::kGreyed) ? static_cast<char>(fa::kDisplayOnly) : letter;
}

}  // namespace wdx
