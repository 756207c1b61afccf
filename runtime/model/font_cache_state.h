// What the drawing fonts remember: the current font, the control-font records, the
// descriptor item, the 20-entry descriptor cache and the stock-font records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/model/font_item.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/graphics_objects.h"

namespace wdx {

// A font record with room for a control font: header 8, sections 20, 6 and 2.
inline constexpr std::size_t kControlRecordSize = 50;
inline constexpr int kControlRecords = 5;

// The descriptor item: header 8, sections 20, 6 and 30.
inline constexpr std::uint16_t kDescriptorFaceLength = 30;
inline constexpr std::size_t kDescriptorItemSize =
    2 + font_item::kHeaderLength + font_item::kFixedLength + font_item::kStyleLength + kDescriptorFaceLength;

inline constexpr int kDescriptorCacheEntries = 20;

// The stock-font records of the field font ids -3 to -8 (-7 shares the record of -4).
inline constexpr int kStockFontRecords = 5;

struct DescriptorEntry {
  bool used = false;  // a descriptor of height 0 is a descriptor too
  std::array<std::uint8_t, font_descriptor::kSize> descriptor{};
  GdiHandle handle = 0;
  bool operator==(const DescriptorEntry&) const = default;
};

struct FontCacheState {
  CurrentFont current;
  std::array<std::array<std::uint8_t, kControlRecordSize>, kControlRecords> control{};
  std::array<std::uint8_t, kDescriptorItemSize> descriptor_item{};
  std::array<DescriptorEntry, kDescriptorCacheEntries> cache{};
  int oldest = 0;  // the entry a new descriptor replaces once every entry is used
  std::array<std::array<std::uint8_t, kControlRecordSize>, kStockFontRecords> stock{};
  GdiHandle stock_bold = 0;  // the one created stock-font variant (ids -4 and -8)
  bool operator==(const FontCacheState&) const = default;
};

}  // namespace wdx
