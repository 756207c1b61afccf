// Small text services of the converse engine: lower-casing in the display code page, the
// length of a text without its surrounding blanks, and the copy of one list or combo item,
// converted to the display code page when it comes from the program's data.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/common/byte_layout.h"
#include "runtime/converse/converse_services.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fb = field_base;

constexpr char kBlank = ' ';
constexpr int kProgramDataSlot = 1;  // the pointer slot of set-data-pointer

// The lower-case form of a Windows-1252 character, as the window system gives it: the Latin
// letters, the accented capitals from 0xC0 (not the multiplication sign 0xD7) and the four
// capitals of the 0x80 row.
std::uint8_t lower_1252(std::uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<std::uint8_t>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
  }
}

// Whether the current panel has the program's data record (set-data-pointer gave one).
bool panel_has_program_data() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return false;
  const std::uint32_t slot = panel.runtime_area + static_cast<std::uint32_t>(panel_runtime::pointer_slot_offset(kProgramDataSlot));
  if (slot + 8 > panel.runtime_end) return false;
  return get_u64le(panel.block + slot) != 0;
}

}  // namespace

void lower_text(char* text, std::size_t length) {
  if (text == nullptr) return;
  auto* bytes = reinterpret_cast<std::uint8_t*>(text);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = lower_1252(bytes[i]);
}

std::size_t skip_leading_blanks(const char* text, std::size_t length, std::size_t* count) {
  std::size_t first = 0;
  if (text != nullptr) {
    while (first < length && text[first] == kBlank) ++first;
  } else {
    length = 0;
  }
  std::size_t end = length;
  while (end > first && text[end - 1] == kBlank) --end;
  if (count != nullptr) *count = first;
  return end - first;
}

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
