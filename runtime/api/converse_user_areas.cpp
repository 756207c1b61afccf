/*
 * Finds the caller's user areas behind the fixed parts of a converse block. The areas carry no
 * addresses: each start is the sum of the lengths before it, beginning right after the length
 * list. Lengths that the list or the extent does not reach count as 0, so short blocks from older
 * callers work too.
 */
#include "runtime/api/converse_user_areas.h"

#include "runtime/common/converse_block.h"

namespace wdx {

namespace {

namespace cl = converse_list;

template <typename Field>
typename Field::value_type list_value(const std::uint8_t* block, std::uint16_t list_length, std::size_t extent) {
  if (!cl::list_reaches<Field>(list_length) || Field::end > extent) return 0;
  return Field::get(block);
}

// A 16-bit length, or the 32-bit one behind it when the word is 0.
template <typename Word, typename Wide>
std::uint32_t area_length(const std::uint8_t* block, std::uint16_t list_length, std::size_t extent) {
  // A word of 0 also covers an absent word; the 32-bit length is then asked for and may be 0
  // itself.
  const std::uint16_t word = list_value<Word>(block, list_length, extent);
  return word != 0 ? word : list_value<Wide>(block, list_length, extent);
}

}  // namespace

ConverseUserAreas locate_user_areas(std::uint8_t* block, std::size_t extent) {
  ConverseUserAreas found;
  if (block == nullptr || cl::ListLength::end > extent) return found;
  const std::uint16_t list_length = cl::ListLength::get(block);
  std::size_t offset = cl::kListOffset + std::size_t{list_length};
  offset += list_value<cl::DataLength>(block, list_length, extent);
  offset += list_value<cl::NamesLength>(block, list_length, extent);
  offset += list_value<cl::PositionLength>(block, list_length, extent);
  offset += list_value<cl::OptionsLength>(block, list_length, extent);
  const std::uint32_t lengths[3] = {
      area_length<cl::UserArea1Length, cl::UserArea1Length32>(block, list_length, extent),
      area_length<cl::UserArea2Length, cl::UserArea2Length32>(block, list_length, extent),
      area_length<cl::UserArea3Length, cl::UserArea3Length32>(block, list_length, extent),
  };
  for (int i = 0; i < 3; ++i) {
    // An empty area stays null and takes no room: with lengths 100, 0 and 40 the third area starts
    // 100 bytes after the first.
    if (lengths[i] != 0 && offset < extent) {
      found.areas[i] = block + offset;
      found.lengths[i] = lengths[i];
    }
    offset += lengths[i];
  }
  offset += list_value<cl::SkippedLength>(block, list_length, extent);
  // The fourth area has no length in the result; a non-zero entry only says that it is there.
  if (list_value<cl::FourthArea>(block, list_length, extent) != 0 && offset < extent) found.fourth = block + offset;
  return found;
}

}  // namespace wdx
