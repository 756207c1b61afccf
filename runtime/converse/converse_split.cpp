/*
 * Turns the length list at the head of a converse block into pointers and lengths in the runtime
 * context. The list's own length tells where the first part begins, and data, names, position and
 * options then follow one another without gaps. The pointers are cleared before anything is read,
 * so an early return leaves none from an earlier block.
 */
#include "runtime/converse/converse_split.h"

#include <algorithm>
#include <limits>

#include "runtime/common/converse_block.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace cl = converse_list;

// A list word, read only when both the list and the extent hold it.
template <typename Field>
std::uint16_t list_word(const std::uint8_t* block, std::uint16_t list_length, std::size_t extent) {
  if (!cl::list_reaches<Field>(list_length) || Field::end > extent) return 0;
  return Field::get(block);
}

// An area at a block offset, cut to the extent.
struct Cut {
  std::uint8_t* at = nullptr;
  std::uint16_t length = 0;
};
Cut cut_area(std::uint8_t* block, std::size_t offset, std::uint16_t length, std::size_t extent) {
  // With an extent of 100, an area of 40 at offset 90 is cut to 10, and one at offset 100 gets a
  // null pointer and length 0.
  if (offset >= extent) return {};
  return {block + offset, static_cast<std::uint16_t>(std::min<std::size_t>(length, extent - offset))};
}

}  // namespace

int split_converse_block(std::uint8_t* block) {
  // The largest possible extent means that no list word is refused and no area is cut.
  return split_converse_block(block, std::numeric_limits<std::size_t>::max());
}

int split_converse_block(std::uint8_t* block, std::size_t extent) {
  ConversePointers& pointers = runtime_context().converse;
  pointers = ConversePointers{};
  if (block == nullptr || cl::ListLength::end > extent) return 0;
  pointers.length_list = block + cl::kListOffset;
  const std::uint16_t list_length = cl::ListLength::get(block);
  const std::uint16_t data_length = list_word<cl::DataLength>(block, list_length, extent);
  const std::uint16_t names_length = list_word<cl::NamesLength>(block, list_length, extent);
  const std::uint16_t position_length = list_word<cl::PositionLength>(block, list_length, extent);
  const std::uint16_t options_length = list_word<cl::OptionsLength>(block, list_length, extent);

  std::size_t offset = cl::kListOffset + std::size_t{list_length};
  const Cut data = cut_area(block, offset, data_length, extent);
  // The offset advances by the length the list gives, not by the cut one, so the start of a later
  // part does not depend on the extent. It is a size_t so that the sum of several 16-bit lengths
  // cannot wrap.
  offset += data_length;
  const Cut names = cut_area(block, offset, names_length, extent);
  offset += names_length;
  pointers.data = data.at;
  pointers.data_length = data.length;
  pointers.names = names.at;
  pointers.names_length = names.length;
  // converse-panel's parts, only when its list names them.
  if (position_length != 0) {
    const Cut position = cut_area(block, offset, position_length, extent);
    pointers.position = position.at;
    pointers.position_length = position.length;
  }
  offset += position_length;
  if (options_length != 0) {
    const Cut options = cut_area(block, offset, options_length, extent);
    pointers.options = options.at;
    pointers.options_length = options.length;
  }
  return 0;
}

}  // namespace wdx
