// The characters of a repeat group's fields scrolled off the left: while a group scrolls its
// text horizontally, every field of it shows its text from the group's horizontal position.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/model/item_areas.h"

namespace wdx {

// The record of the current field's repeat group, found by the field's group id without
// changing the current group; none outside repeat groups.
RecordPlace field_repeat_group_place();
// The current field's repeat group scrolls horizontally (its word 15 is neither 0 nor -2).
bool field_group_scrolls_horizontally();
// The first character the current field shows: its group's horizontal position (word 14)
// while the group scrolls horizontally, else 0.
std::size_t repeat_text_start();

}  // namespace wdx
