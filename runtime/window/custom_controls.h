// Custom-control libraries: a picture field of kind 5 is shown by a control that a library of the
// application's own makes. The library is named by the runtime prefix, a 3-character code taken
// from the field's value, "64" and ".DLL", found by the runtime's library search (never the
// current directory) and kept in a table of ten; its one entry "_wdxvbx" creates the control,
// takes requests, draws, hears messages and answers value queries, and is told when it is
// unloaded at shutdown.
//
// The field's value: the control name (its first L bytes, L the item length or 12 when that is
// 0), then the control's data. Attribute byte 38 keeps 0x01 (the control was asked for) and 0x02
// (the library asked to draw), byte 39 the field's library (table entry + 1, 0 none).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/window/custom_control_entry.h"

namespace wdx {

inline constexpr char kCustomControlEntryName[] = "_wdxvbx";
inline constexpr std::uint8_t kAskedFor = 0x01;     // attribute byte 38
inline constexpr std::uint8_t kDrawAsked = 0x02;    // attribute byte 38
inline constexpr std::size_t kQueryNameSize = 30;   // the name buffer of a value query
inline constexpr std::uint16_t kComboDropDownKey = 65535;

// The settings record of the -5 calls around loading and creating (5 bytes).
namespace control_settings {
inline constexpr std::size_t kCreating = 0;    // 'y' before and 'n' after a creation on a colour-4 panel
inline constexpr std::size_t kEntry = 1;       // entry number + 1 after loading, 0 around creation
inline constexpr std::size_t kGlobalFlag = 2;  // 'y' when operation 5 set the flag
inline constexpr std::size_t kAlwaysYes = 3;
inline constexpr std::size_t kEnd = 4;
inline constexpr std::size_t kSize = 5;
inline constexpr std::size_t kUnusedAreaSize = 20;  // the area of 0xFF bytes that goes with it
}  // namespace control_settings

// The operations of custom_control_dll.
namespace control_operation {
inline constexpr int kCreate = 0;
inline constexpr int kUnloadAll = 1;
inline constexpr int kRequest2 = 2;
inline constexpr int kRequest3 = 3;
inline constexpr int kDraw = 4;
inline constexpr int kSetGlobalFlag = 5;
}  // namespace control_operation

// ---- Windows-free rules ---------------------------------------------------------------------

// The code of a value: the (up to) three characters after the first '.' within its first
// name_length bytes, control characters skipped and a-z made upper-case. Only a code of three
// characters A-Z and 0-9 names a library; any other (shorter, a separator, a dot, a blank, a
// letter of another alphabet) answers false. The value may be shorter than name_length.
bool control_code_of(const char* value, std::size_t length, std::size_t name_length, ControlCode& code);
// The library's file name: the runtime prefix, the code, "64" and ".DLL".
std::string custom_control_library_name(const char* prefix, const ControlCode& code);
// The table entry holding the library of that code, or the first free one (loaded false), or -1
// when neither is there.
int custom_control_slot_for(const CustomControlCells& cells, const ControlCode& code, bool& loaded);
// The entry of library number n (1 to 10, as attribute byte 39 keeps it); null for any other n
// or a free table entry.
CustomControlEntry custom_control_entry_of(const CustomControlCells& cells, int number);
// The settings record: byte 0 as given, byte 1 the entry number, the global flag, 'y', 0.
void fill_control_settings(std::uint8_t* record, char creating, std::uint8_t entry_number, bool global_flag);

// ---- The operations -------------------------------------------------------------------------

// 0 creates the current field's control from the value (data, length); 1 unloads every
// library; 2 and 3 pass the caller's request block (data) to the current field's control, with
// drain_after draining the message queue after operation 2; 4 passes the value to the control
// for drawing; 5 sets the global flag. Answers 0, 1 when a control was made, or the request
// block's first word after operations 2 and 3.
int custom_control_dll(int operation, void* data, std::size_t length, bool drain_after = false);

// The value query: key 65535 answers the converse data's current field and a blank name that
// begins with "ComboDropDown" for query word 0 (0); any other key asks the library of query word
// ÷ 256 (1 to 10) or, below 256, the entry last used, which may change the key and fills the
// 30-byte name. A key of 0 is replaced by the one the last query had, any other is remembered.
// -1 when the library answered non-zero, else 0 (also when there is no library to ask).
int custom_control_query(std::uint16_t* key, int query_word, std::uint8_t* name);
// Message 864 of a panel window: handed to the entry last used. 0.
int custom_control_message(void* window, std::intptr_t lparam);
// Tells the "PDF" libraries that printing ended without a document. 0.
int notify_pdf_controls();
// What the last unloading summed up; 0 from then on.
std::intptr_t take_custom_control_result();
// Every library's entry told (code 0) and the library freed; their answers summed. 0.
int unload_custom_control_libraries();

// Kind 5 of the picture code: the control made or brought up to date from the value when the
// field is loaded, and shown, drawn or the placeholder drawn when it is drawn.
void load_custom_control_picture(const char* value, std::size_t length);
void draw_custom_control_picture(const char* value, std::size_t length);

// ---- Seams to the window system -------------------------------------------------------------

// Operation 0 and operations 2 to 4 on the current field (custom_control_dll).
int create_field_custom_control(const char* value, std::size_t length);
int pass_to_field_custom_control(int operation, void* data, std::size_t length, bool drain_after);

// The library of that file name and its entry; 0 (and no library kept) when it is not found or
// has no entry "_wdxvbx".
std::uintptr_t load_custom_control_module(const char* file_name, CustomControlEntry& entry);
void free_custom_control_module(std::uintptr_t module);

}  // namespace wdx
