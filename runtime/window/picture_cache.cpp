/*
 * Turns the name in a picture field's value into a slot of a fixed, process-wide table and manages
 * what each slot holds. A lookup reads the current field's attributes to find which part of the
 * value is the name, then scans the named slots. Loading runs that lookup first, and on a miss
 * takes the first free slot or replaces one in rotation. Freeing reverses this for one name, one
 * slot or the whole table. The lookup, load and release by name depend on the runtime context, so
 * the right field must be current before they are called.
 */
#include "runtime/window/picture_cache.h"

#include <algorithm>
#include <cstring>

#include "runtime/config/options.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/text/conversions.h"
#include "runtime/window/custom_controls.h"
#include "runtime/window/field_control_records.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/picture_sources.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

constexpr std::uint8_t kDesignerColour = 4;

// Reads leading digits only, so "50x" gives 50; null, no digits, 0 or a number above the table
// size gives the full 200.
std::int16_t slot_count_of_option(const char* text) {
  if (text == nullptr) return kPictureSlots;
  std::int32_t value = 0;
  bool digits = false;
  for (; *text >= '0' && *text <= '9'; ++text) {
    digits = true;
    // Once the value passes 200 it stops growing, so a long run of digits cannot overflow: "2000"
    // ends at 2000 and is then refused by the range test.
    if (value <= kPictureSlots) value = value * 10 + (*text - '0');
  }
  return digits && value >= 1 && value <= kPictureSlots ? static_cast<std::int16_t>(value) : kPictureSlots;
}

// Clears a slot that held a name and says whether it did.
void clear_slot(PictureSlot& slot) { slot = PictureSlot{}; }

}  // namespace

PictureCacheState& picture_cache() { return window_layer_state().pictures; }

std::int16_t picture_slot_count() {
  PictureCacheState& cache = picture_cache();
  // The parsed count is never 0, so 0 can mark "not read yet" and the option is read just once.
  if (cache.slot_count == 0) cache.slot_count = slot_count_of_option(get_option("?IMA"));
  return cache.slot_count;
}

PictureFieldFacts current_picture_facts() {
  PictureFieldFacts facts;
  // Without a current field the defaults go back with field still false, which callers must test
  // before relying on the rest.
  if (runtime_context().panel.block == nullptr || runtime_context().field.record == 0) return facts;
  const FieldPlace place = current_field_place();
  if (place.own.at == 0 || !place.definition.s2.reaches(fa::DataFlags::end)) return facts;
  facts.field = true;
  facts.kind = get<fa::DataType>(place.definition.s2);
  facts.flags38 = get<fa::Flags38>(place.definition.s2);
  facts.sizing = get<fa::SpecialFormat>(place.definition.s2);
  facts.entry_style = get<fa::Usage>(place.definition.s2);
  facts.frame_style = get<fa::BorderType>(place.definition.s2);
  facts.name_length = picture_name_length_of(get<fb::ItemLength>(place.definition.s1));
  facts.greyed = get_display_protection() == static_cast<char>(fa::kGreyed);
  facts.pressed = current_control_holds_capture();
  return facts;
}

std::int16_t find_cached_picture(const char* value, std::size_t length, CachedPictureName& found) {
  found = CachedPictureName{};
  const std::int16_t count = picture_slot_count();
  const PictureFieldFacts facts = current_picture_facts();
  if (value == nullptr) length = 0;
  const std::size_t name_length = facts.name_length;
  // The offset depends on the pressed and greyed states, so one value can lead to different slots
  // as the control's state changes.
  found.offset = alternate_name_offset(value, length, name_length, (facts.flags38 & kAlternateNames) != 0,
                                       facts.pressed, facts.greyed);
  // The comparison comes before the subtraction because both are unsigned and an offset past the
  // end would wrap. With length 30, offset 12 and name length 12, min(12, 18) leaves 12
  // characters.
  const std::size_t available = length > found.offset ? std::min(name_length, length - found.offset) : 0;
  const char* name = value != nullptr ? value + found.offset : nullptr;
  const std::size_t cut = available > 0 ? picture_name_length(name, available, facts.kind) : 0;
  found.length = static_cast<std::size_t>(std::max(0, trimmed_length(name, static_cast<int>(cut))));
  if (facts.sizing == picture_sizing::kCaptionOnly) return 0;
  if (found.length > 0) std::memcpy(found.name, name, found.length);
  found.name[found.length] = '\0';

  PictureCacheState& cache = picture_cache();
  for (std::int16_t i = 0; i < count; ++i) {
    const PictureSlot& slot = cache.slots[static_cast<std::size_t>(i)];
    if (!slot.named) {
      // Keeps the lowest free index; after a miss the whole table has been scanned, so -1 then
      // means it is full.
      if (found.free_slot < 0) found.free_slot = i;
      continue;
    }
    // The terminator takes part in the comparison, so "ab" does not match a slot named "abc".
    if (std::strncmp(slot.name_text(), found.name, name_length) == 0) return i;
  }
  return count;
}

void load_picture(const char* value, std::size_t length) {
  const PictureFieldFacts facts = current_picture_facts();
  if (!facts.field || facts.kind > picture_kind::kLastDrawn) return;
  if (facts.kind == picture_kind::kCustomControl) {
    load_custom_control_picture(value, length);
    return;
  }
  if (facts.entry_style != 'w') field_has_control(0);
  if (value == nullptr || length == 0 || static_cast<unsigned char>(value[0]) <= ' ' ||
      facts.sizing == picture_sizing::kCaptionOnly || facts.kind == picture_kind::kSplitter) {
    return;
  }
  CachedPictureName found;
  const std::int16_t count = picture_slot_count();
  std::int16_t slot = find_cached_picture(value, length, found);
  if (found.length == 0) return;
  PictureCacheState& cache = picture_cache();
  const PictureSource source = picture_kind_of_name(found.name, found.length);
  if (slot < count) {
    PictureSlot& cached = cache.slots[static_cast<std::size_t>(slot)];
    // A cached picture is loaded again into its own slot when its palette does not suit this
    // field's kind. On a true-colour screen device_colours is -1, so no palette of its own is
    // asked for.
    const bool wants_own_palette =
        facts.kind == picture_kind::kOwnPalette && cached.palette == 0 && cache.device_colours >= 17;
    const bool drops_palette =
        facts.kind == picture_kind::kPlain && cached.palette != 0 && source == PictureSource::bitmap_file;
    if (!wants_own_palette && !drops_palette) return;
  } else if (found.free_slot >= 0) {
    slot = found.free_slot;
  } else {
    // Replacement goes round the table regardless of use: with three slots the order is 0, 1, 2,
    // 0.
    slot = cache.eviction;
    cache.eviction = static_cast<std::int16_t>(cache.eviction + 1 >= count ? 0 : cache.eviction + 1);
  }
  PictureSlot& taken = cache.slots[static_cast<std::size_t>(slot)];
  if (taken.named) free_picture_slot(slot);
  // The name is stored before loading, since load_bitmap_file is handed only the slot number and
  // the facts. If no bitmap results, the slot stays named and later lookups find it.
  taken.named = true;
  std::memcpy(taken.name.data(), found.name, found.length);
  taken.name[found.length] = '\0';
  taken.name_length = static_cast<std::uint16_t>(found.length);
  // A nonzero answer means the picture was handled externally, and the bitmap file is not loaded.
  if (external_picture_op(picture_op::kLoad, slot, slot, found.name) != 0) return;
  load_bitmap_file(slot, facts);
}

void release_cached_picture(const char* name, std::size_t length) {
  // A caption-only field names no picture; its lookup's 0 is no slot of its own.
  if (name == nullptr || current_picture_facts().sizing == picture_sizing::kCaptionOnly) return;
  std::string padded(name, std::min(length, kLongestPictureName));
  padded.resize(kLongestPictureName, ' ');
  CachedPictureName found;
  // The current field's rules pick the name here as well, so its name length and alternate-name
  // flag decide which slot is freed.
  const std::int16_t slot = find_cached_picture(padded.data(), padded.size(), found);
  if (slot >= 0 && slot < picture_slot_count() && found.length > 0) free_picture_slot(slot);
}

int free_picture_slot(std::int16_t slot) {
  PictureCacheState& cache = picture_cache();
  if (slot < 0 || slot >= kPictureSlots) return 0;
  PictureSlot& held = cache.slots[static_cast<std::size_t>(slot)];
  if (!held.named) return 0;
  // The objects must go before the slot is cleared, because clearing wipes the handles. They are
  // deleted here only when the external free answers 0.
  if (external_picture_op(picture_op::kFree, slot, -1, held.name_text()) == 0) delete_picture_objects(held);
  clear_slot(held);
  return 0;
}

int free_picture_cache() {
  PictureCacheState& cache = picture_cache();
  // Walks the full table rather than the configured count; slots without a bitmap are just
  // cleared.
  for (std::int16_t i = 0; i < kPictureSlots; ++i) {
    if (cache.slots[static_cast<std::size_t>(i)].bitmap != 0) free_picture_slot(i);
    clear_slot(cache.slots[static_cast<std::size_t>(i)]);
  }
  release_picture_sources();
  cache.shared_palette = 0;
  cache.library = 0;
  cache.library_entry = 0;
  // Back to not_tried along with the zeroed handles, while the slot count and the eviction
  // position are kept.
  cache.library_state = ImageLibraryState::not_tried;
  return 0;
}

std::int16_t field_colour_id() {
  const RuntimeContext& context = runtime_context();
  if (context.panel.block != nullptr && context.field.record != 0) {
    const FieldPlace place = current_field_place();
    if (place.own.at != 0) {
      const std::uint8_t own = get<fa::ColourId>(place.definition.s2);
      if (own != 0) return own;
    }
  }
  // The options are an offset into the panel block, with 0 meaning none. With own colour 0, panel
  // colour 4 and window colour 7 the answer is 7, whereas a field's own 4 is returned as it is.
  if (context.panel.block != nullptr && context.panel.options != 0) {
    const std::uint8_t panel_colour = panel_options::ColourId::get(context.panel.block + context.panel.options);
    if (panel_colour != 0 && panel_colour != kDesignerColour) return panel_colour;
  }
  return context.window.options != nullptr ? window_options::ColourId::get(context.window.options) : 0;
}

}  // namespace wdx
