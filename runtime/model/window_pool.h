// The window pool: one WindowRecord for every window the runtime manages, kept as the first
// object of the object area (u16 object length, tag 0xFFFF, then the records, each led by its
// u16 length), most recently opened or focused first. A record has exactly the layout of the
// caller's window block of open-window, set-window and get-window, so blocks are copied into
// the pool, compared with it and copied back part by part. This module owns the pool, the
// closing-window id, the remembered-size slot and the last-panel slot; the current window is
// part of the runtime context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

// WindowRecord / window block. In a caller's block word 0 is the return code and each part is
// found by the lengths of its own length list.
namespace window_record {
using RecordLength = LeField<std::uint16_t, 0>;  // in the pool; the return code in a block
using ListLength = LeField<std::uint16_t, 2>;    // 10
using FixedLength = LeField<std::uint16_t, 4>;   // 50
using OptionsLength = LeField<std::uint16_t, 6>;  // 38
using TitleAreaLength = LeField<std::uint16_t, 8>;
using TitleLength = LeField<std::uint16_t, 10>;  // bytes of the title area in use
inline constexpr std::uint16_t kListLength = 10;
inline constexpr std::uint16_t kFixedLength = 50;
inline constexpr std::uint16_t kOptionsLength = 38;
inline constexpr std::uint32_t kFixedOffset = static_cast<std::uint32_t>(TitleLength::end);
inline constexpr std::uint32_t kOptionsOffset = kFixedOffset + kFixedLength;
inline constexpr std::uint32_t kTitleOffset = kOptionsOffset + kOptionsLength;
inline constexpr std::uint16_t kTitleMax = 200;
static_assert(fields_are_contiguous<RecordLength, ListLength, FixedLength, OptionsLength, TitleAreaLength, TitleLength>());
static_assert(kFixedOffset == 12 && kOptionsOffset == 62 && kTitleOffset == 100);
}  // namespace window_record

// The fixed part (offsets within it).
namespace window_fixed {
using Id = LeField<std::int16_t, 0>;
using Owner = LeField<std::int16_t, 2>;
using HandleLow = LeField<std::uint32_t, 4>;
using VisibleColumns = LeField<std::int16_t, 8>;
using VisibleRows = LeField<std::int16_t, 10>;
using Row = LeField<std::int16_t, 12>;
using Column = LeField<std::int16_t, 14>;
using PanelColumns = LeField<std::int16_t, 16>;
using PanelRows = LeField<std::int16_t, 18>;
using FirstColumn = LeField<std::int16_t, 20>;
using FirstRow = LeField<std::int16_t, 22>;
using TitleRows = LeField<std::int16_t, 24>;
using MenuRows = LeField<std::int16_t, 26>;
using MenuHandleLow = LeField<std::uint32_t, 28>;
using CellWidth = LeField<std::int16_t, 32>;
using CellHeight = LeField<std::int16_t, 34>;
using ParentFrame = LeField<std::int16_t, 36>;
using CellSubWidth = LeField<std::int16_t, 38>;
using CellSubHeight = LeField<std::int16_t, 40>;
using HandleHigh = LeField<std::uint32_t, 42>;
using MenuHandleHigh = LeField<std::uint32_t, 46>;
static_assert(fields_are_contiguous<Id, Owner, HandleLow, VisibleColumns, VisibleRows, Row, Column, PanelColumns,
                                    PanelRows, FirstColumn, FirstRow, TitleRows, MenuRows, MenuHandleLow, CellWidth,
                                    CellHeight, ParentFrame, CellSubWidth, CellSubHeight, HandleHigh, MenuHandleHigh>());
static_assert(MenuHandleHigh::end == window_record::kFixedLength);
inline constexpr std::int16_t kDefaultCellWidth = 8;
inline constexpr std::int16_t kDefaultCellHeight = 16;
}  // namespace window_fixed

// The options part (offsets within it).
namespace window_options {
using Name = ByteField<0, 8>;
using PanelName = ByteField<8, 8>;
using MenuName = ByteField<16, 8>;
using ColourId = LeField<std::uint8_t, 24>;
using WindowType = LeField<std::uint8_t, 25>;
using Redisplay = LeField<std::uint8_t, 26>;
using DisplayState = LeField<std::uint8_t, 27>;
using Flags28 = LeField<std::uint8_t, 28>;
using ShowMode = LeField<std::uint8_t, 29>;  // ShowModeLetter
using ScrollMode = LeField<std::uint8_t, 30>;
using NoField = LeField<std::uint8_t, 31>;
using Flags32 = LeField<std::uint8_t, 32>;
using CellUnits = LeField<std::uint8_t, 33>;
using CellWidthDivision = LeField<std::uint8_t, 34>;
using CellHeightDivision = LeField<std::uint8_t, 35>;
using Flags36 = LeField<std::uint8_t, 36>;
using SystemMenuTrim = LeField<std::uint8_t, 37>;
static_assert(fields_are_contiguous<Name, PanelName, MenuName, ColourId, WindowType, Redisplay, DisplayState, Flags28,
                                    ShowMode, ScrollMode, NoField, Flags32, CellUnits, CellWidthDivision,
                                    CellHeightDivision, Flags36, SystemMenuTrim>());
static_assert(SystemMenuTrim::end == window_record::kOptionsLength);

inline constexpr std::uint8_t kNoOsWindow = 'y';  // show mode: a record without a Windows window
inline constexpr std::uint8_t kHiddenShow = 'x';
inline constexpr std::uint8_t kPopupMenuShow = 'm';
inline constexpr std::uint8_t kMenuWindowType = 'm';
inline constexpr std::uint8_t kTabPageType = 't';
inline constexpr std::uint8_t kScrollRedraw = 'p';
inline constexpr std::uint8_t kScrollResize = 'x';
inline constexpr std::uint8_t kScrollTo = 's';
inline constexpr std::uint8_t kScrollRepeat = 'r';
inline constexpr std::uint8_t kAutosize = 0x02;          // Flags28
inline constexpr std::uint8_t kNoBorder = 0x04;          // Flags28
inline constexpr std::uint8_t kNoTitleBar = 0x08;        // Flags28
inline constexpr std::uint8_t kNoSystemMenu = 0x10;      // Flags28
inline constexpr std::uint8_t kIgnoreCellSize = 0x20;    // Flags28
inline constexpr std::uint8_t kNoTopBorder = 0x40;       // Flags28
inline constexpr std::uint8_t kHundredthsInch = 0x02;    // Flags32
inline constexpr std::uint8_t kOwnsTabControl = 0x08;    // Flags32
inline constexpr std::uint8_t kMinimumSize = 0x10;       // Flags32
inline constexpr std::uint8_t kStatusBar = 0x20;         // Flags32
inline constexpr std::uint8_t kPixelPositions = 0x80;    // Flags32
inline constexpr std::uint8_t kContextHelp = 0x01;       // Flags36
inline constexpr std::uint8_t kClipChildren = 0x02;      // Flags36
inline constexpr std::uint8_t kToolbarSunken = 0x04;     // Flags36
inline constexpr std::uint8_t kAnchorExisting = 0x40;    // Flags36
}  // namespace window_options

inline constexpr std::size_t kWindowNameSize = 8;
inline constexpr std::int16_t kMostWindowIds = 100;

// The module state of the pool.
struct WindowPoolState {
  std::int16_t closing_id = 0;  // the window being destroyed, 0 otherwise
  // The remembered-size slot: a window name and its old visible columns and rows (-1 unused).
  std::uint8_t resized_name[kWindowNameSize] = {};
  std::int16_t resized_columns = -1;
  std::int16_t resized_rows = -1;
  std::uint8_t last_panel[kWindowNameSize] = {};  // the last-panel slot
  int close_depth = 0;  // close_window_tree calls now running
  bool operator==(const WindowPoolState&) const = default;
};
WindowPoolState& window_pool_state();

// The pool object (creating the object area on first use).
std::uint8_t* window_pool();
// The first record of the pool, null when it holds none.
std::uint8_t* first_window_record();
// The record's id; the pool records in order; the number of records.
std::int16_t window_record_id(const std::uint8_t* record);
std::size_t window_record_count();

// Makes a pool record or a caller's block current (the four window pointers of the context,
// from its own length list); null: no window is current. 0.
int select_window_record(std::uint8_t* record);
// The window current before a request that makes its caller's block current: a pool record by
// its name (records move), a caller's block by its address. Selected again when the request ends.
struct RememberedWindow {
  bool any = false;
  bool pooled = false;
  std::uint8_t name[kWindowNameSize] = {};
  std::uint8_t* block = nullptr;
};
RememberedWindow remember_current_window();
void reselect_window(const RememberedWindow& remembered);
// After a request: a caller's block left current gives way to the pool window current before
// (or to none), since the caller's block need not outlive the call.
void let_go_of_caller_window(const RememberedWindow& before);
// Walks the pool: null starts at the first record; each record answered is selected; null at
// the end (the last record walked stays selected). bytes_left follows the walk.
std::uint8_t* next_window_record(std::uint8_t* record, std::uint32_t& bytes_left);
// 1 when the first record has the name or the name is empty (first byte 0 or blank: the first
// record), 2 when a later record has it, 0 when none; the matching record is selected.
int find_window_by_name(const std::uint8_t* name);
// 0 with the record of this id selected, -1 when none has it (the last record stays selected).
int select_window_by_id(std::int16_t id);
// The pool record of a name or id, without selecting; null when none.
std::uint8_t* window_record_by_name(const std::uint8_t* name);
std::uint8_t* window_record_by_id(std::int16_t id);

// set-window with mode 0; open-window and focusing by name with mode 1. Always 0.
int set_window(std::uint8_t* block, int mode);
int apply_window_definition(std::uint8_t* block);
// get-window: 0, or 1 when no window matches (the window current before stays current).
int get_window_definition(std::uint8_t* block);
// The id for a new window (1 to 99), or 0 when every id is taken or its name is taken and may
// not be reused ("?DUP" not "1"); with "?DUP" "1" a taken name is replaced by "winid" and the
// id in three digits.
std::int16_t check_duplicate_window(std::uint8_t* options, std::uint16_t options_length);

// Opens an 80 by 25 window of that name when no window is open at all; mode non-zero makes it
// of type 'm', mode 1 also gives it menu rows -1. 0.
int open_default_window(const std::uint8_t* name, int mode);
// Opens a window shaped by a panel (record only, show mode as given, 'y' for none). 0, or 1
// when the window could not be opened or the panel was not found.
int open_panel_window(const std::uint8_t* panel_name, const std::uint8_t* position, std::int16_t owner,
                      std::uint8_t show_mode);

// Closes the window of this id with the windows it owns (deepest first) and the parent frame
// it sits in; another window is selected. 0.
int close_window_tree(std::int16_t id);
// Releases the window's panels and menu and cuts its record out of the pool. 0.
int remove_window_record(std::int16_t id);
// Selects the first record and makes its panel current; no window current when none. 0.
int select_first_window();
// Stores a title (cut to 200), growing the record when it is longer than the stored one. 0.
int store_window_title(const std::uint8_t* title, std::size_t length);
int set_window_title(const std::uint8_t* title, std::size_t length);
// Fits the current window's anchored items to its size from the cells it had, or from those of
// the remembered-size slot when the slot names this window. 0.
int adjust_panel_to_window_size(std::int16_t old_columns, std::int16_t old_rows);
// rotate-windows: the first record moves to the end, the new first is selected. 0.
int rotate_window_records();

// The current window's id, 0 when none is current.
std::int16_t current_window_id();
// The current window's show mode letter, 0 when none is current.
std::uint8_t current_show_mode();
// Stores a name as the current window's panel name.
void set_window_panel_name(const std::uint8_t* name);
// The 8-character panel name of the current window (blanks when there is none).
void current_window_panel_name(char* name8);

// Copies n bytes of a name into an 8-byte buffer, blank padded.
void copy_window_name(std::uint8_t* target, const std::uint8_t* source, std::size_t n);
// True when a name is empty (first byte 0 or blank).
bool window_name_is_empty(const std::uint8_t* name);

}  // namespace wdx
