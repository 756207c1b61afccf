// The colour object cache: records to entries by their 6-byte key, entries to objects.
#include "runtime/window/colour_cache.h"

#include <algorithm>
#include <cstring>

#include "runtime/model/builtin_colours.h"
#include "runtime/model/colour_item.h"
#include "runtime/model/editor_notifications.h"
#include "runtime/model/field_record.h"
#include "runtime/model/font_fitting.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/gdi_objects.h"
#include "runtime/window/panel_painting.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace cr = colour_record;

constexpr std::uint32_t kInfoRgb = make_rgb(255, 255, 225);

ColourObjectCache& cache() { return window_layer_state().colours; }

// Any side other than 'f' counts as the background.
std::size_t side_index(char side) { return side == 'f' ? 0 : 1; }

bool library_colour(int colour) {
  return WDX_LIBRARY_BUILD != 0 && colour >= kFirstLibraryColour && colour <= kLastLibraryColour;
}

std::uint8_t* builtin_record(int colour, char side) {
  ColourObjectCache& c = cache();
  if (library_colour(colour)) {
    return c.library[static_cast<std::size_t>(colour - kFirstLibraryColour)][side_index(side)].data();
  }
  // The editor colour is left out because its records come from the editor notifications;
  // colour_spec asks for them first.
  if (colour < 1 || colour > kBuiltInColours || colour == kEditorColour) return nullptr;
  return c.builtin[static_cast<std::size_t>(colour - 1)][side_index(side)].data();
}

// Slots count from 1, and 0 in a record means not looked up yet. A slot whose entry has been freed
// gives null too.
ColourCacheEntry* entry_of(std::uint8_t slot) {
  if (slot < 1 || slot > kColourCacheEntries) return nullptr;
  ColourCacheEntry& entry = cache().entries[slot - 1u];
  return entry.slot == 0 ? nullptr : &entry;
}

// Counts a created object. A failed creation stays 0 and uncounted, so delete_made can skip it and
// the count stays balanced.
GdiHandle made(GdiHandle object) {
  if (object != 0) ++cache().live_objects;
  return object;
}

// Clears the caller's handle as well, so a second call does nothing.
void delete_made(GdiHandle& object) {
  if (object == 0) return;
  delete_colour_object(object);
  --cache().live_objects;
  object = 0;
}

// The entry's brush and pen go; the hollow brush is the system's.
void free_entry(ColourCacheEntry& entry) {
  // This brush never went through made, so deleting it here would also take one too many from the
  // count.
  if (entry.brush == hollow_brush_handle()) entry.brush = 0;
  delete_made(entry.brush);
  delete_made(entry.pen);
  entry = ColourCacheEntry{};
}

// Sets brush for the hollow number alone; otherwise it stays 0 and cache_colour makes a solid one.
std::uint32_t system_rgb(std::uint8_t number, GdiHandle& brush) {
  if (number == kHollowSystemColourNumber) brush = hollow_brush_handle();
  return system_colour_rgb(system_colour_index(number, get_3d_level()));
}

// Every remembered slot byte that names a freed slot is cleared, so it is looked up again.
void forget_slot(std::uint8_t slot) {
  ColourObjectCache& c = cache();
  const auto clear = [slot](ColourRecordBytes& record) {
    if (cr::Slot::get(record.data()) == slot) cr::Slot::put(record.data(), 0);
  };
  for (BuiltInColourSides& sides : c.builtin) std::for_each(sides.begin(), sides.end(), clear);
  for (BuiltInColourSides& sides : c.library) std::for_each(sides.begin(), sides.end(), clear);
  clear(c.style_record);
  for (std::uint8_t& editor : c.editor_slots) {
    if (editor == slot) editor = 0;
  }
}

std::uint8_t* editor_record(char side) { return editor_notifications().color_block_text_slot(side); }

}  // namespace

// Gives the record a slot, and returns 1 if a new entry was made for it, 0 if it shares one. The
// side plays no part: a foreground and a background with the same six key bytes share one entry.
int cache_colour(std::uint8_t* record, char /*side*/) {
  ColourObjectCache& c = cache();
  std::array<std::uint8_t, kColourKeySize> key{};
  std::memcpy(key.data(), record + cr::Kind::offset, kColourKeySize);
  for (const ColourCacheEntry& entry : c.entries) {
    if (entry.slot != 0 && entry.key == key) {
      cr::Slot::put(record, entry.slot);
      return 0;
    }
  }
  const auto free = std::find_if(c.entries.begin(), c.entries.end(), [](const ColourCacheEntry& e) { return e.slot == 0; });
  // With the cache full the record takes slot 1, whatever colour that holds. The 0 returned tells
  // colour_slot that no entry was made, so the editor does not claim slot 1 as its own.
  if (free == c.entries.end()) {
    cr::Slot::put(record, 1);
    return 0;
  }
  ColourCacheEntry& entry = *free;
  entry.slot = static_cast<std::uint8_t>(free - c.entries.begin() + 1);
  entry.key = key;
  switch (cr::Kind::get(record)) {
    case cr::kPattern:
      entry.rgb = 0;
      // One bitmap serves all pattern brushes and stays until delete_all_colour_objects.
      if (c.pattern_bitmap == 0) c.pattern_bitmap = made(create_dot_pattern_bitmap());
      entry.brush = made(create_pattern_brush(c.pattern_bitmap));
      break;
    case cr::kPalette:
      entry.rgb = nearest_colour(c.control_dc, palette_rgb(cr::PaletteIndex::get(record)));
      break;
    case cr::kRgb:
    case cr::kGradient:
    case cr::kGradientHorizontal:
    // A gradient is cached as a solid colour from its own record; colour_gradient reads both ends
    // separately.
    case cr::kGradientVertical:
      entry.rgb = make_rgb(cr::Red::get(record), cr::Green::get(record), cr::Blue::get(record));
      break;
    default:
      entry.rgb = system_rgb(cr::SystemNumber::get(record), entry.brush);
      break;
  }
  // A pattern or hollow brush is already set here. If the pattern brush could not be made, a solid
  // one of rgb 0 takes its place.
  if (entry.brush == 0) entry.brush = made(create_solid_brush(entry.rgb));
  entry.pen = made(create_solid_pen(entry.rgb));
  cr::Slot::put(record, entry.slot);
  return 1;
}

std::uint8_t* colour_spec(int colour, char side) {
  if (colour == kEditorColour) return editor_record(side);
  if (std::uint8_t* builtin = builtin_record(colour, side)) return builtin;
  if (colour < kFirstStoreColour || colour > kLastColourId) return nullptr;
  return find_colour_spec(colour, side);
}

// Finds the slot of a colour and makes its entry on first use. A forced style colour answers for
// all colour numbers and both sides. Otherwise the slot remembered in the record is used, so later
// calls need no search of the cache.
std::uint8_t colour_slot(int colour, char side) {
  ColourObjectCache& c = cache();
  if (c.style_forced) {
    std::uint8_t* record = c.style_record.data();
    // The slot is 0 again after delete_all_colour_objects, which leaves style_forced on.
    if (cr::Slot::get(record) == 0) cache_colour(record, side);
    return cr::Slot::get(record);
  }
  if (colour == 0) colour = get_3d_level() != 0 ? 8 : 1;
  std::uint8_t* record = colour_spec(colour, side);
  // An unknown number falls back to colour 1. Changing colour too keeps the test below from taking
  // that entry for the editor's.
  if (record == nullptr) {
    colour = 1;
    record = builtin_record(colour, side);
  }
  // The editor's slot is noted just when a new entry was made for it. An entry it shares with
  // another colour is not noted, so delete_colour_objects leaves that one alone.
  if (cr::Slot::get(record) == 0 && cache_colour(record, side) == 1 && colour == kEditorColour) {
    c.editor_slots[side_index(side)] = cr::Slot::get(record);
  }
  return cr::Slot::get(record);
}

std::uint32_t colour_rgb(int colour, char side) {
  const ColourCacheEntry* entry = entry_of(colour_slot(colour, side));
  return entry != nullptr ? entry->rgb : 0;
}

GdiHandle colour_brush(int colour, char side) {
  const ColourCacheEntry* entry = entry_of(colour_slot(colour, side));
  if (entry == nullptr) return 0;
  set_brush_origin(entry->brush);
  return entry->brush;
}

bool colour_is_hollow(int colour, char side) {
  const ColourCacheEntry* entry = entry_of(colour_slot(colour, side));
  return (entry != nullptr ? entry->brush : 0) == null_brush();
}

GdiHandle colour_pen(int colour, char side) {
  const ColourCacheEntry* entry = entry_of(colour_slot(colour, side));
  return entry != nullptr ? entry->pen : 0;
}

// Reads the record without making an entry. Colour 0 counts as 1 here whatever the 3D level.
std::uint8_t colour_background_style(int colour, char side) {
  const std::uint8_t* record = colour_spec(colour == 0 ? 1 : colour, side);
  return record != nullptr ? cr::Kind::get(record) : cr::kSystem;
}

// The start comes from the background record and the end from a second record, whose kind also
// gives the direction. On false, out is left unchanged.
bool colour_gradient(int colour, GradientColours& out) {
  const std::uint8_t* start = colour_spec(colour, 'b');
  if (start == nullptr || cr::Kind::get(start) != cr::kGradient) return false;
  const std::uint8_t* end = library_colour(colour) ? kLibraryGradientEnd.data() : find_second_colour_spec(colour);
  if (end == nullptr) return false;
  out.start = make_rgb(cr::Red::get(start), cr::Green::get(start), cr::Blue::get(start));
  out.end = make_rgb(cr::Red::get(end), cr::Green::get(end), cr::Blue::get(end));
  out.vertical = cr::Kind::get(end) == cr::kGradientVertical;
  return true;
}

// Forces one colour on all lookups until it is called with null. The record is copied, so the
// caller's slot byte is not touched; the entry stays cached after the forcing ends.
int cache_style_colour(const std::uint8_t* record) {
  ColourObjectCache& c = cache();
  if (record == nullptr) {
    c.style_forced = false;
    return 0;
  }
  std::memcpy(c.style_record.data(), record, cr::kSize);
  cr::Slot::put(c.style_record.data(), 0);
  cache_colour(c.style_record.data(), 'f');
  c.style_forced = true;
  return 0;
}

// Stores 0 when switched off or when no field is current, so an old control does not stay marked.
int mark_focus_control(bool on) {
  GdiHandle control = 0;
  const RuntimeContext& context = runtime_context();
  if (on && context.panel.block != nullptr && context.field.record != 0) {
    const std::uint64_t low = field_base::HandleLow::get(context.panel.block + context.field.own_base);
    const std::uint64_t high = field_attributes::HandleHigh::get(context.panel.block + context.field.attributes);
    control = low | (high << 32);
  }
  cache().focus_control = control;
  return 0;
}

GdiHandle focus_control() { return cache().focus_control; }

GdiHandle null_brush() { return hollow_brush_handle(); }

GdiHandle info_brush() {
  ColourObjectCache& c = cache();
  if (c.info_brush == 0) c.info_brush = made(create_solid_brush(kInfoRgb));
  return c.info_brush;
}

GdiHandle theme_frame_pen(GdiHandle window) {
  ColourObjectCache& c = cache();
  if (c.theme_frame_pen != 0) return c.theme_frame_pen;
  std::uint32_t rgb = 0;
  // The fallback pen belongs to the entry of colour 4. It is returned but not stored, since
  // storing it would have it deleted twice, and the theme is asked again next time.
  if (!theme_frame_colour(window, rgb)) return colour_pen(4, 'f');
  c.theme_frame_pen = made(create_solid_pen(rgb));
  return c.theme_frame_pen != 0 ? c.theme_frame_pen : colour_pen(4, 'f');
}

// Frees the entries made for the editor colour, one for each side at most, and leaves the rest of
// the cache in place.
int delete_colour_objects() {
  ColourObjectCache& c = cache();
  for (std::uint8_t& slot : c.editor_slots) {
    // A copy is needed because forget_slot also clears the matching editor slot, which is the one
    // this loop refers to.
    const std::uint8_t freed = slot;
    if (ColourCacheEntry* entry = entry_of(freed)) free_entry(*entry);
    if (freed != 0) forget_slot(freed);
    slot = 0;
  }
  return 0;
}

// Empties the whole cache. Brushes go before the pattern bitmap they were made from, and the
// records are then put back from their starting tables, as their slot bytes would name freed
// entries.
int delete_all_colour_objects() {
  ColourObjectCache& c = cache();
  for (ColourCacheEntry& entry : c.entries) {
    if (entry.slot != 0) free_entry(entry);
  }
  delete_made(c.pattern_bitmap);
  delete_made(c.info_brush);
  delete_made(c.theme_frame_pen);
  drop_font_colour_list(kColoursList);
  c.builtin = kBuiltInColourRecords;
  c.library = kLibraryColourRecords;
  cr::Slot::put(c.style_record.data(), 0);
  c.editor_slots = {};
  return 0;
}

// Counts the brushes, pens and pattern bitmap made here; it is back at 0 after
// delete_all_colour_objects.
std::uint32_t live_colour_objects() { return cache().live_objects; }

// The context is kept but not owned. It matters for palette colours cached later; existing entries
// keep their rgb.
void set_control_colour_dc(GdiHandle dc) { cache().control_dc = dc; }

}  // namespace wdx
