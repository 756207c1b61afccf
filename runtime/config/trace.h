// The trace file: one line per function code and result, keys that end conversations,
// the application's own lines and, at level 4, every path the file layer tries.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "runtime/panelfile/os_files.h"

namespace wdx {

inline constexpr std::uint8_t kTraceNotRead = 255;

struct TraceState {
  std::uint8_t level = kTraceNotRead;
  int slot = kNoFileSlot;
  // Paths tried before the set-up, written when it turns level 4 on.
  std::deque<std::string> kept_paths;
  bool operator==(const TraceState&) const = default;
};

struct DispatcherState;

// Before each call while the level is not 0: the set-up at level 255, then the "func=" line.
void trace_api_call(std::int16_t code, DispatcherState& dispatcher);
// After each call: the "return=" line (nothing while the level is 255).
void trace_api_result(std::int16_t code, std::int16_t result);
// The key line (and the switch line for -3) when a conversation ends; answers the level.
std::uint8_t trace_key(std::int16_t key);
// Writes a zero-terminated text at level 2 or 4; answers the level.
std::uint8_t trace_text(const char* text);
// write-trace (135): u16 length at block offset 2, text at offset 4.
std::int16_t trace_caller_text(const char* text, std::uint16_t length);
// Writes the text; a final line feed becomes carriage return and line feed.
void write_trace_line(const char* text, std::size_t length);
// Every path the file layer tries to open, create or test (null: the paths kept so far).
void trace_opened_path(const char* path);

std::uint8_t trace_level();

}  // namespace wdx
