// The copy of one list or combo item, converted to the display code page when it comes from
// the program's data.
#include "runtime/model/item_text.h"

#include <cstring>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace fb = field_base;

constexpr int kProgramDataSlot = 1;  // the pointer slot of set-data-pointer

// Whether the current panel has the program's data record (set-data-pointer gave one).
bool panel_has_program_data() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return false;
  const std::uint32_t slot = panel.runtime_area + static_cast<std::uint32_t>(panel_runtime::pointer_slot_offset(kProgramDataSlot));
  if (slot + 8 > panel.runtime_end) return false;
  return get_u64le(panel.block + slot) != 0;
}

}  // namespace

int copy_item_text(std::size_t length, const char* source, char* target) {
  if (length == 0 || source == nullptr || target == nullptr) return 0;
  const FieldPlace place = current_field_place();
  const bool from_program = place.own.at != 0 &&
                            get<fb::ProgramLength>(place.definition.s1) > get<fb::ItemLength>(place.definition.s1) &&
                            panel_has_program_data();
  if (from_program) {
    oem_to_ansi(length, source, target);
  } else if (source != target) {
    std::memmove(target, source, length);
  }
  return 0;
}

}  // namespace wdx
