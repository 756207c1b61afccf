/*
 * Guards the handlers of the function table and turns their answers into what the caller sees. A
 * code out of range, or a null block for a kind that needs one, answers 1 and no handler runs. The
 * exported path wraps the handler with tracing, window bookkeeping and error reports. The internal
 * path just runs it and leaves the unfolded answer in the shared DispatcherState, where the
 * exported path picks it up when calls are forwarded.
 */
#include "runtime/api/dispatcher.h"

#include <cstring>
#include <string>

#include "runtime/api/api_state.h"
#include "runtime/api/function_table.h"
#include "runtime/common/parameter_block.h"
#include "runtime/config/product.h"
#include "runtime/config/trace.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/model/window_pool.h"
#include "runtime/text/conversions.h"
#include "runtime/window/error_reports.h"

namespace wdx {
namespace {

constexpr std::int16_t kTerminate = static_cast<std::int16_t>(FunctionCode::terminate);

// The table is indexed without a check of its own, so this test must come before each
// function_code_entry call.
bool is_valid_code(std::int16_t code) { return code >= 0 && code < kFunctionCodeCount; }

// A block the handler reads must be there; only slots that allow null, addresses taken as
// values and unread blocks may be null.
bool block_required(BlockKind kind) {
  return kind != BlockKind::O && kind != BlockKind::D && kind != BlockKind::X;
}

// Codes whose failures are part of normal use (walks that end, dialogs that are cancelled).
bool is_quiet_failure(std::int16_t code) {
  switch (code) {
    case 44: case 56: case 61: case 62: case 63: case 66: case 67: case 68: case 69:
      return true;
    default:
      return false;
  }
}

const char* open_failure_text(std::int16_t code) {
  switch (code) {
    case 0: return "$open-window failed - abort?";
    case 1: return "$open-file failed - abort?";
    case 19: return "$converse-panel failed - abort?";
    default: return nullptr;
  }
}

}  // namespace

DispatcherState& dispatcher_state() { return api_state().dispatcher; }

std::int16_t api_dispatch(const void* code_block, void* parameter_block) {
  auto* block = static_cast<std::uint8_t*>(parameter_block);
  // A null code block becomes code -1, which fails the range test and so answers 1.
  const std::int16_t code = code_block ? get_i16le(static_cast<const std::uint8_t*>(code_block)) : -1;
  DispatcherState& state = dispatcher_state();

  // Terminate resets the trace step even when tracing is off, so the next call sets up anew.
  if (trace_level() != 0 || code == kTerminate) trace_api_call(code, state);

  std::int16_t result = 1;
  if (is_valid_code(code)) {
    const FunctionCodeEntry& entry = function_code_entry(code);
    if (block != nullptr || !block_required(entry.kind)) {
      const RememberedWindow window_before = remember_current_window();
      // call_api_internal answers 0 for a handler's -1, so the result is taken from
      // last_internal_result instead: 0xFFFF there turns back into -1, and the block stays
      // unwritten below.
      if (state.forward) {
        call_api_internal(code, block);
        result = static_cast<std::int16_t>(state.last_internal_result);
      } else {
        result = entry.handler(block);
      }
      let_go_of_caller_window(window_before);
    }
  }

  // -1 means that the handler's block has no return code to fill, for instance because it holds a
  // pointer: nothing is stored or reported and the caller gets 0.
  if (result == -1) {
    result = 0;
  } else {
    if (block != nullptr) parameter_block::ReturnCode::put(block, static_cast<std::uint16_t>(result));
    if (result != 0) report_api_error(code, result);
  }
  if (trace_level() != 0) trace_api_result(code, result);
  return result;
}

std::int16_t call_api_internal(std::int16_t code, std::uint8_t* block) {
  // Internal callers pass valid codes, but call-batch passes the application's.
  std::int16_t result = 1;
  if (is_valid_code(code)) {
    const FunctionCodeEntry& entry = function_code_entry(code);
    if (block != nullptr || !block_required(entry.kind)) result = entry.handler(block);
  }
  // Stored before -1 is folded into 0, because api_dispatch needs to tell the two apart.
  dispatcher_state().last_internal_result = static_cast<std::uint16_t>(result);
  if (result == -1) return 0;
  // Just the low byte is written, unlike the whole word in api_dispatch: 300 (0x12C) leaves 0x2C
  // here and the next byte as it was.
  if (block != nullptr) block[0] = static_cast<std::uint8_t>(result & 0xFF);
  return result;
}

void report_api_error(std::int16_t code, std::int16_t result) {
  const ErrorReportMode mode = dispatcher_state().error_report_mode;
  if (mode == ErrorReportMode::none || is_quiet_failure(code)) return;
  const std::string caption = std::string("$") + runtime_prefix() + " error";
  if (mode == ErrorReportMode::every_failure) {
    char text[] = "$Function=000 Return=000 Would you like to abort the program?";
    // The digits overwrite the zeros in place, at offsets 10 and 21. The literals measured here
    // must match the start of text, or the digits land elsewhere in the message.
    short_to_digits(static_cast<std::uint16_t>(code), text + std::strlen("$Function="), 3);
    short_to_digits(static_cast<std::uint16_t>(result), text + std::strlen("$Function=000 Return="), 3);
    show_message_box(text, caption.c_str());
    return;
  }
  if (const char* text = open_failure_text(code)) show_message_box(text, caption.c_str());
}

void clear_error_mode_3() {
  DispatcherState& state = dispatcher_state();
  if (state.error_report_mode == ErrorReportMode::open_failures) state.error_report_mode = ErrorReportMode::none;
}

int error_mode_is_all() { return dispatcher_state().error_report_mode == ErrorReportMode::every_failure ? 1 : 0; }

void install_dispatcher() {
  class Reports final : public ErrorReports {
    bool every_failure_reported() override { return error_mode_is_all() != 0; }
  };
  // Static, so that the object handed over outlives this call.
  static Reports reports;
  install<ErrorReports>(reports);
}

}  // namespace wdx
