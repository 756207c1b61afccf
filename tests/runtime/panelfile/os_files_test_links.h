// What the file layer's test program records in place of the trace and the message boxes.
#pragma once

#include <string>
#include <vector>

namespace wdx::test {

struct RecordedBox {
  std::string text;
  std::string caption;
};

// Every path handed to trace_opened_path, in order.
std::vector<std::string>& traced_paths();
// Everything written through write_trace_line, as written.
std::string& trace_lines();
// Every box asked for through show_message_box (none is shown).
std::vector<RecordedBox>& recorded_boxes();

}  // namespace wdx::test
