// What the panel model does not offer yet: repeat-group data answers as a
// model with nothing to show; numbers carry no overpunched sign yet.
#include <cstddef>
#include <cstdint>

#include "runtime/model/paged_window.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_redraw.h"
#include "runtime/model/repeat_group_rows.h"
#include "runtime/model/runtime_shutdown.h"

namespace wdx {

void close_virtual_row_file() {}

// Repeat-group data: no override yet.
std::uint8_t occurrence_override_data(const std::uint8_t*, char, std::int16_t) { return 0; }
int load_virtual_rows() { return 0; }
std::uint8_t* group_row_data_ptr() { return nullptr; }

// A repeat group scrolled by a request shows its new rows at the next display.
int redraw_repeat_group(int) { return 0; }
int refresh_repeat_group_view() { return 0; }
int repaint_repeat_rows() { return 0; }
int set_repeat_vscroll(int) { return 0; }
int set_repeat_hscroll(int) { return 0; }
int repeat_vscroll_position() { return 0; }
std::int16_t repeat_row_from_thumb(int) { return 0; }

// No window is paged.
int set_window_page(std::int16_t, std::int16_t) { return 0; }
std::int16_t get_window_page() { return 0; }

}  // namespace wdx
