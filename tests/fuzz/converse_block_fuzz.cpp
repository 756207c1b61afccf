// Arbitrary bytes as a caller's converse block and as a panel's occurrence item list. The block
// is split with its extent known and every part of it read and written through the areas; the
// list is walked, and items are looked up and made over it in a loaded panel. Nothing may read
// or write outside the bytes, walk without end or leave the run-time area's lengths apart.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/converse/converse_split.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace {

using wdx::fuzz::require;
namespace cn = wdx::converse_names;
namespace cd = wdx::converse_data;
namespace oi = wdx::occurrence_item;

// Splits the block with its real size, then reads and writes through the areas the split left in
// the runtime context. Those areas point into the block, so it must outlive their use.
void touch_block(std::vector<std::uint8_t>& block) {
  wdx::split_converse_block(block.data(), block.size());
  const wdx::ConversePointers& pointers = wdx::runtime_context().converse;
  const std::uint8_t* end = block.data() + block.size();
  for (const wdx::ConverseArea& area :
       {pointers.data_area(), pointers.names_area(), pointers.position_area(), pointers.options_area()}) {
    // An area the split did not find is null and has no extent to check. One that ends exactly at
    // the block's end is still inside.
    if (area.at != nullptr) require(area.at >= block.data() && area.at + area.length <= end);
  }
  const wdx::ConverseArea data = pointers.data_area();
  const wdx::ConverseArea names = pointers.names_area();
  // The values are summed so that each read feeds a result that is stored below. The ending key
  // goes through an unsigned 16-bit type first, so a negative key is not sign-extended.
  std::uint32_t sum = static_cast<std::uint16_t>(data.get<cd::EndingKey>()) + data.get<cd::ModeFlags>() +
                      data.get<cd::InputHorizontalPosition>() + names.get<cn::WaitMode>() +
                      names.get<cn::Modified>() + names.get<cn::TimeOutSeconds>() +
                      pointers.position_area().get<wdx::converse_position::Column>() +
                      pointers.options_area().get<wdx::converse_options::Display>();
  // A null answer means the name is not available; otherwise index 7 touches the eighth byte of
  // it.
  if (const std::uint8_t* child = names.bytes<cn::ChildPanel>()) sum += child[7];
  if (const std::uint8_t* last = names.bytes<cn::LastChildPanel>()) sum += last[7];
  data.put<cd::EndingKey>(static_cast<std::int16_t>(sum));
  data.put<cd::InputHorizontalPosition>(1);
  names.put<cn::Modified>(0);
  names.put<cn::TimeOutSeconds>(0);
}

// Follows the item lengths from offset 0 until a length of 0 ends the list. The list may hold any
// bytes, so the checks are on what the length function accepts: an item must lie inside the list,
// cover its header and have an even length.
void walk_list(const std::uint8_t* list, std::uint32_t length) {
  std::uint32_t items = 0;
  for (std::uint32_t offset = 0, item = 0; (item = wdx::occurrence_item_length(list, length, offset)) != 0;
       offset += item) {
    require(offset + item <= length && item >= oi::kHeaderSize && item % 2 == 0);
    // Items of at least a header each cannot outnumber the headers that fit in the length, so a
    // walk that fails to advance is caught here.
    require(++items <= length / oi::kHeaderSize);
  }
}

// Built on the first call and kept for later runs, so the address given to the runtime stays
// valid. The panel has two fields of program length 6, ONE of kind 'e' and TWO of kind 'l'.
std::vector<std::uint8_t>& memory_panels() {
  static std::vector<std::uint8_t> list = [] {
    wdx::test::PanelSpec spec;
    spec.name = "FUZZ";
    for (std::int16_t n = 1; n <= 2; ++n) {
      wdx::test::FieldSpec field;
      field.number = n;
      field.column = static_cast<std::int16_t>(10 * n);
      field.kind = n == 1 ? 'e' : 'l';
      field.program_length = 6;
      field.name = n == 1 ? "ONE" : "TWO";
      spec.fields.push_back(field);
    }
    std::vector<std::uint8_t> bytes = wdx::test::memory_list({{spec.name, wdx::test::panel_image(spec)}});
    return bytes;
  }();
  return list;
}

// The bytes laid over a value item that spans the list, then lookups and makes over them.
void items_over(const std::uint8_t* data, std::size_t size) {
  // Clears what the previous input left behind, so that a failure depends on this input alone.
  wdx::fuzz::release_runtime_memory();
  if (wdx::handle_add_memory_panel(memory_panels().data()) != 0) return;
  // Two zero bytes, then the panel name padded with blanks to eight characters.
  std::uint8_t load[10] = {0, 0, 'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' '};
  require(wdx::handle_load_panel(load) == 0);
  require(wdx::select_field(1) == 0);
  // The cap comes before the narrowing: a size of 65536 cast straight to 16 bits would become 0.
  const auto size16 = static_cast<std::int16_t>(std::min<std::size_t>(size, 4000));
  wdx::put<wdx::field_base::MaximumLength>(wdx::current_field_place().definition.s1, size16);
  require(wdx::make_occurrence_item(oi::kValueKind, 1) != nullptr);
  // A reference into the context, not a copy, so the checks below see the offsets and block as
  // each call leaves them.
  const wdx::CurrentPanel& panel = wdx::runtime_context().panel;
  const std::uint16_t list_length = wdx::panel_runtime::OccurrenceListLength::get(panel.block + panel.runtime_area);
  // The input overwrites the list from its start, headers included, but no further than the
  // recorded list length; a shorter input leaves the rest of the made item in place.
  std::memcpy(panel.block + panel.runtime_end, data, std::min<std::size_t>(size, list_length));
  walk_list(panel.block + panel.runtime_end, list_length);

  // The first two bytes also choose the occurrence, low byte first: 0x34, 0x12 gives 0x1234 =
  // 4660, and a second byte of 0x80 or more gives a negative number. One byte alone gives 0 to
  // 255.
  const std::int16_t occurrence = static_cast<std::int16_t>(data[0] | (size > 1 ? data[1] << 8 : 0));
  for (const std::int16_t field : {std::int16_t{1}, std::int16_t{2}}) {
    require(wdx::select_field(field) == 0);
    for (const int kind : {oi::kValueKind, oi::kFlagKind}) {
      // Whether an item is found or made is left open, since the list holds arbitrary bytes. What
      // must hold after each pair of calls is the agreement of the lengths.
      wdx::find_occurrence_item(kind, occurrence);
      wdx::make_occurrence_item(kind, static_cast<std::int16_t>(occurrence + kind));
      const std::uint8_t* area = panel.block + panel.runtime_area;
      const std::uint32_t runtime_size = wdx::panel_block::RuntimeSize::get(panel.block);
      // The run-time size is recorded in both the block header and the area itself, and the two
      // must agree. The part before the list plus the list must also add up to it: with 40 bytes
      // before a list of 60, both sizes must be 100.
      require(runtime_size == wdx::panel_runtime::Size::get(area));
      require(panel.runtime_end - panel.runtime_area + wdx::panel_runtime::OccurrenceListLength::get(area) ==
              runtime_size);
      require(panel.runtime_area + runtime_size <= wdx::panel_block::BlockLength::get(panel.block));
    }
  }
}

}  // namespace

// Empty input is turned away because the occurrence is taken from the first byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 0x10000) return 0;
  // The areas are written to, so they work on a copy; the two later steps still get the input
  // unchanged.
  std::vector<std::uint8_t> block(data, data + size);
  touch_block(block);
  walk_list(data, static_cast<std::uint32_t>(size));
  items_over(data, size);
  // The context outlives this call but the block does not, so the pointers into it are dropped
  // before it is destroyed.
  wdx::runtime_context().converse = wdx::ConversePointers{};
  return 0;
}
