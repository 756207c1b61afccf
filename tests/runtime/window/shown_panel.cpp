/*
 * Opens a window record through the runtime's dispatcher, shows its window without activating it,
 * then puts in a panel of the same name and size and makes that panel current. A step that fails
 * returns null at once and leaves what the earlier steps made. The fill draws past the runtime,
 * directly on the window's device context.
 */
#include "tests/runtime/window/shown_panel.h"

#include <vector>

#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx::test {

namespace {
constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kSetCurrentPanel = 18;
}  // namespace

HWND open_shown_panel(const std::string& name, std::int16_t columns, std::int16_t rows, const std::string& title) {
  WindowSpec spec;
  spec.name = name;
  spec.columns = columns;
  spec.rows = rows;
  spec.show = 0;
  spec.title = title;
  std::vector<std::uint8_t> block = window_block(spec);
  if (dispatch(kOpenWindow, block) != 0) return nullptr;
  HWND window = window_of(name);
  if (window == nullptr) return nullptr;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  PanelSpec panel;
  panel.name = name;
  panel.width = columns;
  panel.height = rows;
  std::vector<std::uint8_t> put = put_panel_block(panel);
  if (dispatch(kPutPanel, put) != 0) return nullptr;
  std::vector<std::uint8_t> select = name_block(name);
  if (dispatch(kSetCurrentPanel, select) != 0) return nullptr;
  return window;
}

void fill_client(HWND window, COLORREF colour) {
  UpdateWindow(window);
  HDC dc = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &client, brush);
  // The brush was never selected into the device context, so it can be deleted first.
  DeleteObject(brush);
  ReleaseDC(window, dc);
}

}  // namespace wdx::test
