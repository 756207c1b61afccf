// What the panel model does not offer yet: the grid layout and repeat-group data answer as a
// model with nothing to show; numbers carry no overpunched sign yet.
#include <cstddef>
#include <cstdint>

#include "runtime/model/grid_layout.h"
#include "runtime/model/paged_window.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/runtime_shutdown.h"

namespace wdx {

int layout_grid() { return 0; }

void close_virtual_row_file() {}

// Repeat-group data: no override yet.
std::uint8_t occurrence_override_data(const std::uint8_t*, char, std::int16_t) { return 0; }
int load_virtual_rows() { return 0; }
std::uint8_t* group_row_data_ptr() { return nullptr; }

// No window is paged.
int set_window_page(std::int16_t, std::int16_t) { return 0; }
std::int16_t get_window_page() { return 0; }

}  // namespace wdx
