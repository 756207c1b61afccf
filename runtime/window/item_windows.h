// The control ids of the windows that panel display places for items.
#pragma once

namespace wdx {

inline constexpr int kFieldIdBase = 1000;          // field n: 1000 + n
inline constexpr int kLastFieldId = 11000;
inline constexpr int kStaticItemIdBase = 20000;    // static item id n: 20000 + n

inline bool is_item_window_id(int id) {
  return (id > kFieldIdBase && id <= kLastFieldId) || id > kStaticItemIdBase;
}

}  // namespace wdx
