// The pictures the runtime does not read itself: window images, drawn while a panel is printed,
// and the pictures of the optional image library, which loads, draws and frees them through one
// entry and a request record.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/config/option_cache.h"
#include "runtime/config/product.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/error_reports.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/file_request_hook.h"
#include "runtime/window/image_library_request.h"
#include "runtime/window/picture_drawing.h"
#include "runtime/window/picture_sources.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/system_library.h"
#include "runtime/window/window_image.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace rq = image_request;

bool printing() { return window_layer_state().print.mode == print_mode::kPrintingPanel; }

// Puts up to three characters of the product prefix over the question marks. A shorter prefix
// leaves the rest of them in the name.
std::string library_file_name() {
  std::string name = rq::kLibraryTemplate;
  const char* prefix = runtime_prefix();
  for (std::size_t i = 0; i < 3 && prefix != nullptr && prefix[i] != '\0'; ++i) name[i] = prefix[i];
  return name;
}

// Looks for the library on the first call only and remembers the outcome, so a missing library
// does not cost a search for every picture.
rq::Entry library_entry() {
  PictureCacheState& cache = picture_cache();
  if (cache.library_state == ImageLibraryState::not_tried) {
    // Set before the attempt, so each way of failing below leaves the state at unavailable.
    cache.library_state = ImageLibraryState::unavailable;
    HMODULE library = static_cast<HMODULE>(load_library_searched(library_file_name().c_str()));
    FARPROC entry = library != nullptr ? GetProcAddress(library, rq::kEntryName) : nullptr;
    if (entry != nullptr) {
      cache.library = reinterpret_cast<std::uintptr_t>(library);
      cache.library_entry = reinterpret_cast<std::uintptr_t>(entry);
      cache.library_state = ImageLibraryState::available;
    } else if (library != nullptr) {
      FreeLibrary(library);
    }
  }
  return cache.library_state == ImageLibraryState::available ? reinterpret_cast<rq::Entry>(cache.library_entry)
                                                             : nullptr;
}

// The library reports its own failures when every failing call is to be reported.
int error_flag() { return every_failure_reported() ? 1 : 0; }

std::uint64_t handle_value(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

// Expects a zeroed request: at most 255 bytes of the name are copied, and the zero after them ends
// it. The rectangle and the window are left to the caller.
void request_for_slot(std::uint8_t* request, const PictureSlot& slot, HDC dc) {
  std::memcpy(rq::Name::at(request), slot.name_text(), std::min<std::size_t>(slot.name_length, rq::Name::size - 1));
  rq::Bitmap::put(request, slot.bitmap);
  rq::Palette::put(request, slot.palette);
  rq::DeviceContext::put(request, handle_value(dc));
}

// Answers 1 on failure too, meaning that the picture was dealt with here. A failed load shows only
// in the slot, whose bitmap and size stay as they were.
int load_library_picture(PictureSlot& slot) {
  const rq::Entry entry = library_entry();
  // The request's name holds 255 characters and its NUL: a longer name or full name is refused.
  if (entry == nullptr || slot.name_length >= rq::Name::size) return 1;
  std::uint8_t request[rq::kSize] = {};
  char* name = reinterpret_cast<char*>(rq::Name::at(request));
  std::memcpy(name, slot.name_text(), slot.name_length);
  if (open_file_with_request_hook(name, rq::Name::size, kCheckFileNameMode) != 0) return 1;
  // The hook was given the buffer to work on, so the last byte is set again to make sure that the
  // name ends within it.
  name[rq::Name::size - 1] = '\0';
  // The shared device context is held until the function returns, so it stays valid while the
  // library loads.
  SharedDcHold hold;
  rq::DeviceContext::put(request, handle_value(hold.get()));
  rq::Window::put(request, handle_value(current_panel_window()));
  if (entry(rq::kLoad, error_flag(), request) != 0) return 1;
  slot.bitmap = static_cast<std::uintptr_t>(rq::Bitmap::get(request));
  slot.palette = static_cast<std::uintptr_t>(rq::Palette::get(request));
  slot.width = static_cast<std::int16_t>(rq::Right::get(request));
  slot.height = static_cast<std::int16_t>(rq::Bottom::get(request));
  return 1;
}

int draw_library_picture(std::int16_t slot_number, const PictureSlot& slot, std::uint8_t sizing) {
  const rq::Entry entry = library_entry();
  if (entry == nullptr || slot.bitmap == 0) return 1;
  std::uint8_t request[rq::kSize] = {};
  HDC dc = static_cast<HDC>(shared_window_dc());
  request_for_slot(request, slot, dc);
  // While printing, the request names the desktop window instead of the panel's.
  rq::Window::put(request, handle_value(printing() ? GetDesktopWindow() : current_panel_window()));
  ImageRectangle rectangle;
  picture_rectangle(rectangle, slot_number, sizing);
  rq::Left::put(request, rectangle.left);
  rq::Top::put(request, rectangle.top);
  rq::Right::put(request, rectangle.right);
  rq::Bottom::put(request, rectangle.bottom);
  // Turns the visible columns and rows into pixels. With no current window both fields keep the 0
  // from the cleared request.
  if (const std::uint8_t* fixed = runtime_context().window.fixed) {
    rq::VisibleWidth::put(request, cell_conversions().columns(window_fixed::VisibleColumns::get(fixed)));
    rq::VisibleHeight::put(request, cell_conversions().rows(window_fixed::VisibleRows::get(fixed)));
  }
  // Printing is tested first and wins over the sizing: a picture with sizing 'f' is drawn with
  // operation 5 on the printer and with operation 4 on the screen.
  int operation = rq::kDraw;
  if (printing()) {
    operation = rq::kDrawForPrinter;
  } else if (sizing == 'f' || sizing == 'a' || (design_scaling_on() && option_oic() != 0)) {
    operation = rq::kDrawStretched;
  }
  entry(operation, error_flag(), request);
  return 1;
}

// Uses the entry only if it is already there. library_entry is not called, since that could load
// the library just to free a picture. The slot itself is not changed.
int free_library_picture(const PictureSlot& slot) {
  const rq::Entry entry = picture_cache().library_state == ImageLibraryState::available
                              ? reinterpret_cast<rq::Entry>(picture_cache().library_entry)
                              : nullptr;
  if (entry == nullptr || slot.bitmap == 0) return 1;
  std::uint8_t request[rq::kSize] = {};
  request_for_slot(request, slot, nullptr);
  entry(rq::kFree, error_flag(), request);
  return 1;
}

// A window image has the field's size and no bitmap of its own.
void load_window_image(PictureSlot& slot) {
  // The marker is set before the checks, so the slot counts as filled even when there is no field
  // or window to take a size from.
  slot.bitmap = kWindowImageMarker;
  const FieldPlace place = current_field_place();
  const std::uint8_t* fixed = runtime_context().window.fixed;
  if (place.own.at == 0 || fixed == nullptr) return;
  // Field sizes are in tenths of a cell. A width of 15 with cells 8 pixels wide gives 15 * 8 / 10
  // = 12; dividing first would lose the half cell and give 8.
  slot.width = static_cast<std::int16_t>(get<fb::Width>(place.definition.s1) * window_fixed::CellWidth::get(fixed) / 10);
  slot.height =
      static_cast<std::int16_t>(get<fb::Height>(place.definition.s1) * window_fixed::CellHeight::get(fixed) / 10);
}

void draw_window_image_picture(std::int16_t slot_number, PictureSlot& slot) {
  if (printing()) {
    ImageRectangle rectangle;
    // The rectangle is worked out with sizing 0, and the field's own sizing goes to
    // draw_window_image instead.
    picture_rectangle(rectangle, slot_number, 0);
    const std::uint8_t sizing = get<field_attributes::SpecialFormat>(current_field_place().definition.s2);
    draw_window_image(reinterpret_cast<const std::uint8_t*>(slot.name_text()), rectangle, sizing);
  }
  // Loaded again at the next drawing, whether printed or not.
  slot = PictureSlot{};
}

}  // namespace

// 0 tells the caller that the name is a bitmap file, which is not handled here; 1 means nothing is
// left to do, even if nothing could be done. Freeing a window image does nothing, as it has no
// bitmap of its own.
int external_picture_op(int operation, std::int16_t found, std::int16_t free_slot, const char* name) {
  const PictureSource source = picture_kind_of_name(name, name != nullptr ? std::strlen(name) : 0);
  if (source == PictureSource::bitmap_file) return 0;
  if (source == PictureSource::none) return 1;
  const std::int16_t count = picture_slot_count();
  // A slot that already holds the picture goes before the free one: found 2 with free 5 uses slot
  // 2, found -1 uses slot 5. If the chosen number is out of range, no slot is touched.
  const std::int16_t slot_number = found >= 0 && found < count ? found : free_slot;
  if (slot_number < 0 || slot_number >= kPictureSlots) return 1;
  PictureSlot& slot = picture_cache().slots[static_cast<std::size_t>(slot_number)];
  if (source == PictureSource::window_image) {
    if (operation == picture_op::kLoad) load_window_image(slot);
    if (operation == picture_op::kDraw) draw_window_image_picture(slot_number, slot);
    return 1;
  }
  const std::uint8_t sizing = get<field_attributes::SpecialFormat>(current_field_place().definition.s2);
  if (operation == picture_op::kLoad) return load_library_picture(slot);
  if (operation == picture_op::kDraw) return draw_library_picture(slot_number, slot, sizing);
  // Every operation other than load and draw ends up as a free.
  return free_library_picture(slot);
}

// The slots are not visited here. Pictures of the image library must be freed before this call,
// because freeing them runs code in the library that is unloaded here.
void release_picture_sources() {
  PictureCacheState& cache = picture_cache();
  if (cache.shared_palette != 0) DeleteObject(reinterpret_cast<HGDIOBJ>(cache.shared_palette));
  if (cache.library != 0) FreeLibrary(reinterpret_cast<HMODULE>(cache.library));
  if (cache.memory_dc != 0) DeleteDC(reinterpret_cast<HDC>(cache.memory_dc));
  cache.memory_dc = 0;
}

}  // namespace wdx
