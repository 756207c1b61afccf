// The stock fonts of the field font ids -3 to -8, kept as font records in the fonts store.
#pragma once

#include <cstdint>

namespace wdx {

// Makes the stock-font record of a field font id (-3 to -8) the current font record,
// building it on first use (measured in the device context, an HDC; null: the screen's), and
// selects its font into the device context. Id 0 deletes the bold variant and empties the
// records. 1.
int select_stock_font(std::int16_t id, void* dc);

}  // namespace wdx
