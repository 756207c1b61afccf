// print-window on Windows: the print dialog gives the printer's device context, which becomes
// the shared one while the image is drawn on the page.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/message_box_service.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/print_screen.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_image.h"

namespace wdx {

namespace {

constexpr char kDocumentName[] = "tq9m";

// The current window's outer size; 0 by 0 when it has no window.
SIZE current_window_size() {
  HWND window = static_cast<HWND>(current_window_handle());
  RECT bounds{};
  if (window == nullptr || !GetWindowRect(window, &bounds)) return SIZE{0, 0};
  return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// The proportions of the page's picture: the named window's, the current window's for the
// screen, and the screen's own when neither has a width.
SIZE image_proportions(const ImageSource& source) {
  SIZE size{0, 0};
  if (source.desktop) {
    size = current_window_size();
  } else {
    const CurrentWindow previous = runtime_context().window;
    if (find_window_by_name(source.window_name) != 0) size = current_window_size();
    runtime_context().window = previous;
  }
  if (size.cx > 0 && size.cy > 0) return size;
  return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool window_exists(const ImageSource& source) {
  return source.desktop || window_record_by_name(source.window_name) != nullptr ||
         (window_name_is_empty(source.window_name) && first_window_record() != nullptr);
}

// Across the page's width; a picture taller than the page instead spans its height, so that
// none of it is cut off.
ImageRectangle picture_on_page(HDC printer, SIZE proportions) {
  const int page_width = GetDeviceCaps(printer, HORZRES);
  const int page_height = GetDeviceCaps(printer, VERTRES);
  const int height = MulDiv(page_width, proportions.cy, proportions.cx);
  if (page_height > 0 && height > page_height) {
    return ImageRectangle{0, 0, MulDiv(page_height, proportions.cx, proportions.cy), page_height};
  }
  return ImageRectangle{0, 0, page_width, height};
}

HDC choose_printer() {
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = static_cast<HWND>(current_window_handle());
  dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
  timeout_watchdog(1, 0);
  const BOOL chosen = PrintDlgA(&dialog);
  timeout_watchdog(0, 0);
  if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
  if (!chosen) {
    if (dialog.hDC != nullptr) DeleteDC(dialog.hDC);
    return nullptr;
  }
  return dialog.hDC;
}

}  // namespace

int print_screen(const std::uint8_t* name8) {
  std::uint8_t name[kWindowNameSize + 1];
  if (name8[0] == 0) {
    std::memcpy(name, "DESKTOP ", kWindowNameSize);
  } else {
    std::memcpy(name, name8, kWindowNameSize);
  }
  name[kWindowNameSize] = '.';
  const ImageSource source = image_source_of(name);
  // A window that is not there is not printed: no dialog asks for a printer for it.
  if (!window_exists(source)) return 0;
  const SIZE proportions = image_proportions(source);

  HDC printer = choose_printer();
  if (printer == nullptr) return 0;
  DOCINFOA document{};
  document.cbSize = sizeof document;
  document.lpszDocName = kDocumentName;
  if (StartDocA(printer, &document) > 0) {
    StartPage(printer);
    ImageRectangle page = picture_on_page(printer, proportions);
    // The dialog has left parts of the windows to be painted again before they are copied.
    drain_window_messages();
    const SharedDcSwap held = hold_shared_dc(printer);
    draw_window_image(name, page, 0);
    restore_shared_dc(held);
    EndPage(printer);
    EndDoc(printer);
  }
  DeleteDC(printer);
  return 0;
}

}  // namespace wdx
