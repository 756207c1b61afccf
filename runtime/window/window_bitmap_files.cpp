// Decisions where the text leaves room:
// - Only 'A' to 'Z' are series letters; with every marker there nothing is captured (letters
//   past 'Z' would name a folder ('\') or end the name (0)).
// - Pages and fields beyond 999 do not fit the name: they get no capture file, and a page start
//   beyond page 999 changes no field.
// - A field whose initial value is shorter than 21 bytes (the name at offset 8 with its NUL)
//   keeps its value and its custom control.
// - The panel whose pictures a page start turned into files is remembered here, not in its
//   options byte 68: bit 0x02 there places the panel's items in pixels.
// - Mode 0 makes the current field pending only when it has a width and a height; the entry
//   asked to paint is that of the field's own library (the one the custom controls used last
//   for a field that names none): another library does not know the control's window.
#include "runtime/window/window_bitmap_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/common/request_handlers.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/window/custom_controls.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

constexpr std::uint8_t kCustomControlPicture = 5;
constexpr std::uint8_t kPlainPicture = 0;
constexpr std::size_t kPictureNameAt = 8;
constexpr std::size_t kValueHoldingName = kPictureNameAt + kCaptureNameSize;

CaptureState& state() { return window_layer_state().capture; }

bool file_exists(const char* name) {
  char path[260];
  std::snprintf(path, sizeof path, "%s", name);
  return find_file_on_path(path, sizeof path, -1) == 0;
}

void delete_found_file(const char* name) {
  char path[260];
  std::snprintf(path, sizeof path, "%s", name);
  if (find_file_on_path(path, sizeof path, -2) == 0) delete_file(path);
}

bool write_all(int slot, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const auto part = static_cast<std::uint16_t>(std::min<std::size_t>(count, capture_file::kLargestWrite));
    if (write_file_handle(slot, bytes, part) != part) return false;
    bytes += part;
    count -= part;
  }
  return true;
}

std::int16_t field_count() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block == nullptr ? std::int16_t{0} : panel_fixed::FieldCount::get(panel.block + panel.fixed);
}

std::int16_t current_field_number() {
  if (runtime_context().field.record == 0) return 0;
  return get<fb::Number>(current_field_place().definition.s1);
}

bool current_field_has_size() {
  const FieldPlace place = current_field_place();
  return get<fb::Width>(place.definition.s1) != 0 && get<fb::Height>(place.definition.s1) != 0;
}

const std::uint8_t* current_panel_name() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block == nullptr ? nullptr : panel.block + panel.options + panel_options::PanelName::offset;
}

// Each picture field of a kind, made current in turn; the current field is put back after.
template <typename Visit>
void for_each_picture(std::uint8_t picture_kind, Visit visit) {
  const CurrentField kept = runtime_context().field;
  const std::int16_t count = field_count();
  for (std::int16_t n = 1; n <= count; ++n) {
    if (select_field(n) != 0) continue;
    const FieldPlace place = current_field_place();
    if (get<fa::ControlKind>(place.definition.s2) != field_kind::kPicture ||
        get<fa::DataType>(place.definition.s2) != picture_kind) {
      continue;
    }
    visit(n, place);
  }
  runtime_context().field = kept;
}

// The initial value (text 2) of the field's definition, bounded by its texts section.
std::uint8_t* initial_value(const FieldPlace& place, std::size_t& length) {
  std::uint32_t start = 0;
  for (std::size_t i = 0; i < field_text::kValue; ++i) {
    start += header_word(place.definition, field_header::kTextLengthWord + i);
  }
  length = 0;
  if (start >= place.definition.s3.length) return nullptr;
  length = std::min<std::size_t>(header_word(place.definition, field_header::kTextLengthWord + field_text::kValue),
                                 place.definition.s3.length - start);
  return section_bytes(place.definition.s3) + start;
}

// The file of the pending field, written from the control's own painting.
void capture_pending(CustomControlEntry entry) {
  CaptureState& capture = state();
  const std::uint64_t control = current_control_handle();
  if (control == 0) return;
  if (capture.series == 0) {
    const std::uint8_t letter = free_series_letter(file_exists);
    if (letter == 0) return;
    char marker[kCaptureNameSize];
    series_marker_name(letter, marker);
    const int slot = create_file_searched(marker);
    if (slot < 0) return;
    close_file_handle(slot);
    capture.series = letter;
  }
  char name[kCaptureNameSize];
  if (!capture_file_name(capture.series, capture.pages, capture.pending_field, name)) return;
  capture.captured = true;
  ControlPicture picture;
  if (!paint_control_picture(control, entry, picture)) return;
  const int slot = create_file_searched(name);
  if (slot < 0) return;
  std::uint8_t header[capture_file::kHeaderSize];
  fill_capture_file_header(header, static_cast<std::uint32_t>(picture.rows.size()));
  write_all(slot, header, sizeof header) && write_all(slot, picture.info.data(), picture.info.size()) &&
      write_all(slot, picture.rows.data(), picture.rows.size());
  close_file_handle(slot);
}

int capture(std::int16_t named) {
  CaptureState& capture = state();
  if (capture.pending_field == 0) {
    capture.pending_field = named;
    return 0;
  }
  const CustomControlCells& libraries = window_layer_state().custom_controls;
  if (named == capture.pending_field || libraries.last_used == nullptr) return 0;
  if (select_field(capture.pending_field) == 0 && current_field_has_size()) {
    const CustomControlEntry own =
        custom_control_entry_of(libraries, get<fa::CustomControlState>(current_field_place().definition.s2));
    capture_pending(own != nullptr ? own : libraries.last_used);
  }
  if (named != 0) select_field(named);
  capture.pending_field = named;
  return 0;
}

int start_page() {
  CaptureState& capture = state();
  if (!capture.captured) return 0;
  if (const std::uint8_t* panel = current_panel_name(); panel != nullptr) {
    capture.panel_marked = true;
    std::memcpy(capture.marked_panel, panel, sizeof capture.marked_panel);
  }
  for_each_picture(kCustomControlPicture, [&](std::int16_t n, const FieldPlace& place) {
    char name[kCaptureNameSize];
    if (!capture_file_name(capture.series, capture.pages, n, name) || !file_exists(name)) return;
    std::size_t length = 0;
    std::uint8_t* value = initial_value(place, length);
    if (value == nullptr || length < kValueHoldingName) return;
    put_section_byte(place.definition.s2, fa::DataType::offset, kPlainPicture);
    std::memset(value, ' ', length);
    std::memcpy(value + kPictureNameAt, name, kCaptureNameSize);
  });
  capture.captured = false;
  ++capture.pages;
  return 0;
}

int end_page() {
  CaptureState& capture = state();
  if (capture.pages == 0) return 1;
  const std::uint8_t* panel = current_panel_name();
  if (!capture.panel_marked || panel == nullptr || std::memcmp(panel, capture.marked_panel, 8) != 0) return 0;
  for_each_picture(kPlainPicture, [&](std::int16_t n, const FieldPlace&) {
    char name[kCaptureNameSize];
    if (capture_file_name(capture.series, capture.deleted_pages, n, name)) delete_found_file(name);
  });
  ++capture.deleted_pages;
  if (capture.deleted_pages < capture.pages) return 0;
  char marker[kCaptureNameSize];
  if (series_marker_name(capture.series, marker)) delete_found_file(marker);
  capture.series = 0;
  capture.pages = 0;
  capture.deleted_pages = 0;
  return 1;
}

}  // namespace

bool capture_file_name(std::uint8_t series, std::int32_t page, std::int32_t field, char (&name)[kCaptureNameSize]) {
  if (series < 'A' || series > 'Z' || page < 0 || page > kMostCaptureNumber || field < 0 ||
      field > kMostCaptureNumber) {
    return false;
  }
  std::snprintf(name, sizeof name, "H%c%03d%03d.bmp", static_cast<char>(series), static_cast<int>(page),
                static_cast<int>(field));
  return true;
}

bool series_marker_name(std::uint8_t series, char (&name)[kCaptureNameSize]) {
  return capture_file_name(series, 0, 0, name);
}

std::uint8_t free_series_letter(const std::function<bool(const char* marker)>& exists) {
  for (std::uint8_t letter = 'A'; letter <= 'Z'; ++letter) {
    char marker[kCaptureNameSize];
    series_marker_name(letter, marker);
    if (!exists(marker)) return letter;
  }
  return 0;
}

std::uint32_t capture_row_bytes(std::int32_t width, std::uint32_t bits_per_pixel) {
  if (width <= 0) return 0;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(width) * bits_per_pixel + 31) / 32 * 4);
}

void fill_capture_file_header(std::uint8_t* header, std::uint32_t image_bytes) {
  std::memcpy(header + capture_file::Magic::offset, "BM", capture_file::Magic::size);
  capture_file::FileSize::put(header, image_bytes + capture_file::kPixelsAt);
  capture_file::Reserved::put(header, 0);
  capture_file::PixelOffset::put(header, capture_file::kPixelsAt);
}

int save_window_bitmap(std::int16_t mode) {
  switch (mode) {
    case 0: return capture(runtime_context().field.record != 0 && current_field_has_size() ? current_field_number() : std::int16_t{0});
    case 2: return start_page();
    case 3: return end_page();
    default: return capture(0);
  }
}

std::int16_t handle_save_window_bitmap(std::uint8_t* block) {
  return static_cast<std::int16_t>(save_window_bitmap(get_i16le(block)));
}

}  // namespace wdx
