// Fonts for drawing: font ids and descriptors made into fonts, the control-font records, the
// 20-entry descriptor cache and the current font.
#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/config/option_cache.h"
#include "runtime/model/editor_notifications.h"
#include "runtime/model/font_cache_state.h"
#include "runtime/model/font_fitting.h"
#include "runtime/model/font_item.h"
#include "runtime/model/font_record.h"
#include "runtime/model/font_sizing.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/graphics_objects.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/text/conversions.h"

namespace wdx {

namespace {

namespace fi = font_item;
namespace ff = font_fixed;
namespace fs = font_style;
namespace fd = font_descriptor;

// Indexes into the control-font records of the state. choose_control_font picks among the first
// four, and select_password_font fills the last.
enum ControlRecord { kThreeDProportional, kPlainProportional, kThreeDFixed, kPlainFixed, kPassword };

constexpr int kTallControlSwitch = 0;  // ?FON: control fonts of 8 x 16 in the 3D look too
constexpr int kUnscaledXSwitch = 5;    // ?FON: "x" of a scaled font no wider than in the unscaled one
constexpr char kPasswordFace[] = "Tahoma";

FontCacheState& state() { return model_state().font_cache; }

std::int16_t fixed_word(const std::uint8_t* record, std::size_t offset) { return font_record_word(record, offset); }
std::uint8_t style_byte(const std::uint8_t* record, std::size_t offset) { return font_record_style(record, offset); }

// Record and handle are set as a pair, so a record without a font leaves 0 as the current handle.
void make_current(std::uint8_t* record) {
  state().current.record = record;
  state().current.handle = record_font_handle(record);
}

// The font item of an id in the fonts list, null when none.
std::uint8_t* font_item_of(std::int16_t id) {
  std::uint32_t remaining = 0;
  for (std::uint8_t* item = next_font_item(nullptr, remaining); item != nullptr; item = next_font_item(item, remaining)) {
    if (fixed_word(item, ff::Id::offset) == id) return item;
  }
  return nullptr;
}

// Makes a font record current, creating its font when it has none yet.
void use_font_record(std::uint8_t* record) {
  // Either branch leaves the record current: create_font_from_record sets the current font itself
  // and stores the new handle in the record, so later calls take the short path.
  if (record_font_handle(record) == 0) {
    create_font_from_record(record);
  } else {
    make_current(record);
  }
}

// release_all_fonts zeroes the control records, which makes them read as empty, so the next
// selection builds them again.
bool record_is_empty(const std::uint8_t* record) { return fi::RecordLength::get(record) == 0; }

}  // namespace

CurrentFont& current_font() { return state().current; }

// Drops only the pointer; the current handle stays as it was.
void forget_current_font_record() { state().current.record = nullptr; }

// The handle is kept as two words, for example low 0x10 and high 0x2 give 0x200000010. A low word
// of 0 means no font whatever the high word holds, and a fixed part too short for the high word
// counts it as 0.
GdiHandle record_font_handle(const std::uint8_t* record) {
  if (record == nullptr) return 0;
  const FontRecordParts parts = font_record_parts(record);
  if (parts.fixed_length < ff::HandleLow::end) return 0;
  const GdiHandle low = ff::HandleLow::get(record + parts.fixed);
  if (low == 0) return 0;
  const GdiHandle high = parts.fixed_length >= ff::HandleHigh::end ? ff::HandleHigh::get(record + parts.fixed) : 0;
  return low | (high << 32);
}

// Turns the record's sizes, styles and face into a font request, creates the font, fits it to the
// cell, then stores the handle in the record and leaves both current. The answer is 0 even when no
// font could be made, so callers have to look at the handle.
int create_font_from_record(std::uint8_t* record) {
  const std::int16_t width = fixed_word(record, ff::Width::offset);
  const std::int16_t height = fixed_word(record, ff::Height::offset);
  FontRequest request;
  request.weight = style_byte(record, fs::Bold::offset) == fs::kBold ? 700 : 400;
  request.pitch = style_byte(record, fs::Pitch::offset) == fs::kFixedPitch ? 1 : 2;
  const bool has_face = font_record_face(record, request.face) > 0;
  if (has_face) {
    const std::uint8_t set = style_byte(record, fs::CharacterSet::offset);
    // A stored character set of 0 counts as not given and becomes 1. Without a face the request
    // keeps its own default.
    request.character_set = set != 0 ? set : 1;
  }
  // With either switch on, one more unit of width is requested, so a width of 8 asks for 9. A
  // width of 0 gets no addition, because to GDI it means that the width follows from the height.
  const int bump = width != 0 && (font_switch_on(1) || font_switch_on(6)) ? 1 : 0;
  // Style letters are 'y' for on: blocks from programs come blank padded.
  request.italic = style_byte(record, fs::Italic::offset) == fs::kYes;
  request.underline = style_byte(record, fs::Underline::offset) == fs::kYes;
  request.strike_out = style_byte(record, fs::StrikeOut::offset) == fs::kYes;
  const char* face = has_face ? request.face : nullptr;
  state().current.record = record;

  const FontDesignScreen design = font_design_screen();
  std::int16_t x_width = width;
  bool x_measured = false;
  if (design.on()) {
    if (font_switch_on(kUnscaledXSwitch)) {
      // The width "x" takes in the unscaled font bounds it in the scaled one.
      FontRequest unscaled = request;
      unscaled.height = height;
      unscaled.width = width + bump;
      state().current.handle = create_gdi_font(unscaled);
      std::int32_t design_width = 0;
      // The fitting's design width is exchanged for 0 while the unscaled font is measured, and the
      // second call hands the earlier value back. The two calls have to stay paired around the
      // fit.
      font_fitting().exchange_design_width(&design_width);
      fit_font_to_cell(0, face, &x_width);
      font_fitting().exchange_design_width(&design_width);
      // The fitting deleted the unscaled font unless it made none.
      if (state().current.handle != 0) delete_gdi_font(state().current.handle);
      x_width = static_cast<std::int16_t>(design_x_width(design, x_width));
      x_measured = true;
    }
    // The scaled sizes stand in the record only while the font is made. If they stayed, creating
    // the font again after a release would scale them a second time.
    set_font_record_word(record, ff::Width::offset,
                         static_cast<std::int16_t>(design_font_width(design, width, option_ocw())));
    set_font_record_word(record, ff::Height::offset, static_cast<std::int16_t>(design_font_y(design, height)));
  }
  request.height = fixed_word(record, ff::Height::offset);
  request.width = fixed_word(record, ff::Width::offset) + bump;
  request.escapement = font_escapement(record);
  state().current.record = record;
  state().current.handle = create_gdi_font(request);
  // The bump is taken off for the test, so a font whose scaled width is 0 is not fitted. The
  // measured width of "x" is passed only when the unscaled pass above ran.
  if (request.width - bump != 0) fit_font_to_cell(0, face, x_measured ? &x_width : nullptr);
  // The handle is read back from the current font after the fitting, which may have replaced the
  // one just created.
  store_record_font_handle(record, state().current.handle);
  if (design.on()) {
    // Records keep design units.
    set_font_record_word(record, ff::Width::offset, width);
    set_font_record_word(record, ff::Height::offset, height);
  }
  return 0;
}

// Leaves the handle in the record, so the caller has to clear it; otherwise use_font_record would
// take the deleted font for a live one.
int release_font(const std::uint8_t* record) {
  delete_gdi_font(record_font_handle(record));
  return 0;
}

// Kind 'f' selects a fixed-pitch font and other letters a proportional one. With the 3D look on
// version 5, kind 'v' gives the default GUI font at 5 x 13, or at 8 x 16 when the tall switch is
// on; kind 'f' gives the fixed ANSI font at 8 x 13 or 8 x 16.
int choose_control_font(char kind) {
  const bool fixed = kind == 'f';
  const bool three_d = window_system_major_version() >= 4 && get_3d_level() != 0;
  const bool tall = font_switch_on(kTallControlSwitch);
  int which = 0;
  std::int16_t width = 8, height = 16;
  StockFont stock = StockFont::system;
  if (three_d && !fixed) {
    which = kThreeDProportional;
    stock = window_system_major_version() >= 5 ? StockFont::default_gui : StockFont::ansi_variable;
    if (!tall) {
      width = 5;
      height = 13;
    }
  } else if (!fixed) {
    which = kPlainProportional;
  } else if (three_d) {
    which = kThreeDFixed;
    stock = StockFont::ansi_fixed;
    if (!tall) height = 13;
  } else {
    which = kPlainFixed;
    stock = StockFont::system_fixed;
  }
  std::uint8_t* record = state().control[static_cast<std::size_t>(which)].data();
  // The look is tested on each call, so a changed 3D level moves to another record. A filled
  // record keeps the size it was built with until release_all_fonts clears it.
  if (!record_is_empty(record)) {
    make_current(record);
    return 0;
  }
  state().current.handle = stock_gdi_font(stock);
  lay_out_font_record(record, kControlRecordSize, fi::kFixedLength, fi::kStyleLength, kStockFaceLength);
  const FontRecordParts parts = font_record_parts(record);
  std::uint8_t* words = record + parts.fixed;
  fs::Pitch::put(record + parts.style, static_cast<std::uint8_t>(kind));
  // The same id with which apply_font asks for the fixed control font.
  if (fixed) ff::Id::put(words, -1);
  const FontDesignScreen design = font_design_screen();
  ff::Width::put(words, static_cast<std::int16_t>(design_font_x(design, width)));
  ff::Height::put(words, static_cast<std::int16_t>(design_font_y(design, height)));
  state().current.record = record;
  fit_font_to_cell(1, nullptr, nullptr);
  store_record_font_handle(record, state().current.handle);
  // The chosen size serves only the fitting above. Afterwards the record states 8 x 16 in each
  // case, even for a font fitted at 5 x 13.
  ff::Width::put(words, 8);
  ff::Height::put(words, 16);
  return 0;
}

// Built once like the other control fonts, but from a created font instead of a stock one and
// without fitting it to the cell. Its record keeps the scaled sizes.
int select_password_font() {
  std::uint8_t* record = state().control[kPassword].data();
  if (!record_is_empty(record)) {
    make_current(record);
    return 0;
  }
  lay_out_font_record(record, kControlRecordSize, fi::kFixedLength, fi::kStyleLength, kCreatedFaceLength);
  const FontDesignScreen design = font_design_screen();
  set_font_record_word(record, ff::Width::offset, static_cast<std::int16_t>(design_font_x(design, 5)));
  set_font_record_word(record, ff::Height::offset, static_cast<std::int16_t>(design_font_y(design, 13)));
  FontRequest request;
  request.height = fixed_word(record, ff::Height::offset);
  request.width = fixed_word(record, ff::Width::offset);
  request.character_set = 1;
  std::memcpy(request.face, kPasswordFace, sizeof kPasswordFace);
  state().current.record = record;
  state().current.handle = create_gdi_font(request);
  store_record_font_handle(record, state().current.handle);
  return 0;
}

// Resolves an id in steps: 0 becomes the panel's font id, which then passes through the same
// tests. A panel font id of -1 therefore ends at the fixed control font. Positive ids are looked
// up in the fonts list, and an id that is missing there falls back to the proportional control
// font.
int apply_font(std::int16_t id) {
  if (id == 0) {
    const CurrentPanel& panel = runtime_context().panel;
    if (panel.block != nullptr && panel.has_image) {
      const PanelRecordView view = view_panel_record(panel.block + panel.record);
      // A panel record too short to hold a font id leaves the id at 0.
      if (view.fixed_length >= panel_fixed::FontId::end) id = panel_fixed::FontId::get(view.fixed);
    }
    if (id == 0) return choose_control_font('v');
  }
  if (id == -1) return choose_control_font('f');
  if (id == -2) {
    std::uint8_t* edited = font_block_reset();
    if (edited == nullptr) return choose_control_font('v');
    const std::int16_t edited_id = fixed_word(edited, ff::Id::offset);
    if (edited_id == 0) return choose_control_font('v');
    if (edited_id == -1) return choose_control_font('f');
    // A block whose own id is -2 or positive is used as it stands; a positive id is not looked up
    // in the fonts list here.
    if (edited_id < 0 && edited_id != -2) return select_field_font(edited_id);
    use_font_record(edited);
    return 0;
  }
  if (id < 0) return select_field_font(id);
  std::uint8_t* item = font_item_of(id);
  if (item == nullptr) return choose_control_font('v');
  use_font_record(item);
  return 0;
}

// The font is delivered as the current font, and the answer is 0 either way. Descriptors are
// compared over all their bytes, so a difference behind the end of the face name also makes a new
// entry.
int get_font_handle(const std::uint8_t* descriptor) {
  FontCacheState& cache = state();
  DescriptorEntry* entry = nullptr;
  bool found = false;
  for (DescriptorEntry& candidate : cache.cache) {
    // Entries fill from the front and are emptied only all together, so no used entry follows the
    // first free one and the search can stop here.
    if (!candidate.used) {
      entry = &candidate;
      break;
    }
    if (std::memcmp(candidate.descriptor.data(), descriptor, fd::kSize) == 0) {
      entry = &candidate;
      found = true;
      break;
    }
  }
  if (entry == nullptr) {
    // Every entry holds another descriptor: the oldest gives its place (and its font) up.
    entry = &cache.cache[static_cast<std::size_t>(cache.oldest)];
    // Hits do not move this index, so entries go in order of creation and not of last use: with 20
    // entries the 21st descriptor replaces entry 0, the 22nd entry 1, and after entry 19 it starts
    // over.
    cache.oldest = (cache.oldest + 1) % kDescriptorCacheEntries;
    // The current font is reset before the deletion so that it does not keep naming a deleted
    // handle.
    if (cache.current.handle == entry->handle) cache.current = CurrentFont{};
    delete_gdi_font(entry->handle);
    *entry = DescriptorEntry{};
  }
  // One item serves every descriptor and is laid out anew on each call, so a record pointer kept
  // from an earlier call then describes the latest font.
  std::uint8_t* item = cache.descriptor_item.data();
  lay_out_font_record(item, kDescriptorItemSize, fi::kFixedLength, fi::kStyleLength, kDescriptorFaceLength);
  const FontRecordParts parts = font_record_parts(item);
  std::uint8_t* words = item + parts.fixed;
  std::uint8_t* style = item + parts.style;
  if (found) {
    // On a hit only the handle is filled in; height, styles and face are not copied from the
    // descriptor.
    store_record_font_handle(item, entry->handle);
    make_current(item);
    return 0;
  }
  entry->used = true;
  std::memcpy(entry->descriptor.data(), descriptor, fd::kSize);
  // The sign is turned round: a descriptor height of -13 becomes 13 in the record.
  ff::Height::put(words, static_cast<std::int16_t>(-fd::Height::get(descriptor)));
  const std::int16_t flags = fd::Flags::get(descriptor);
  if ((flags & fd::kBold) != 0) fs::Bold::put(style, fs::kBold);
  if ((flags & fd::kItalic) != 0) fs::Italic::put(style, fs::kYes);
  if ((flags & fd::kStrikeOut) != 0) fs::StrikeOut::put(style, fs::kYes);
  if ((flags & fd::kUnderline) != 0) fs::Underline::put(style, fs::kYes);
  const std::uint8_t* face = fd::Face::at(descriptor);
  // A face name that fills its field without a closing zero is taken at full size.
  const std::size_t face_length = static_cast<std::size_t>(
      std::find(face, face + fd::Face::size, std::uint8_t{0}) - face);
  std::memcpy(item + parts.face, face, face_length);
  create_font_from_record(item);
  entry->handle = cache.current.handle;
  return 0;
}

int release_all_fonts() {
  FontCacheState& cache = state();
  std::uint32_t remaining = 0;
  for (std::uint8_t* item = next_font_item(nullptr, remaining); item != nullptr; item = next_font_item(item, remaining)) {
    const FontRecordParts parts = font_record_parts(item);
    // Clearing the low word is enough to mark an item as having no font, and it comes after the
    // release, which reads the handle from the record.
    if (parts.fixed_length < ff::HandleLow::end || ff::HandleLow::get(item + parts.fixed) == 0) continue;
    release_font(item);
    ff::HandleLow::put(item + parts.fixed, 0);
  }
  for (auto& record : cache.control) {
    if (record_is_empty(record.data())) continue;
    // Stock fonts belong to the system and are not deleted, but their records are cleared like the
    // others.
    if (!record_holds_stock_font(record.data())) release_font(record.data());
    record.fill(0);
  }
  release_stock_font_records();
  // Fonts of the descriptor cache are not deleted here; release_descriptor_fonts does that.
  cache.current = CurrentFont{};
  return 0;
}

std::uint8_t* stock_font_record(int k) {
  if (k < 0 || k >= kStockFontRecords) return nullptr;
  return state().stock[static_cast<std::size_t>(k)].data();
}

// Given by reference so that callers can store the handle; release_stock_font_records deletes the
// font and sets it back to 0.
GdiHandle& stock_bold_font() { return state().stock_bold; }

void release_stock_font_records() {
  FontCacheState& cache = state();
  // The test for 0 keeps an absent bold font from matching a current font that has no handle.
  if (cache.current.handle != 0 && cache.current.handle == cache.stock_bold) cache.current = CurrentFont{};
  for (auto& record : cache.stock) {
    if (cache.current.record == record.data()) cache.current = CurrentFont{};
    record.fill(0);
  }
  delete_gdi_font(cache.stock_bold);
  cache.stock_bold = 0;
}

// Emptying every entry and restarting at 0 keeps the front-to-back filling that get_font_handle
// relies on. The current font is dropped whatever it was, so a font has to be selected again
// before drawing.
void release_descriptor_fonts() {
  FontCacheState& cache = state();
  for (DescriptorEntry& entry : cache.cache) {
    if (entry.used) delete_gdi_font(entry.handle);
    entry = DescriptorEntry{};
  }
  cache.oldest = 0;
  cache.current = CurrentFont{};
}

}  // namespace wdx
