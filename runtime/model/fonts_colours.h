// The fonts-and-colours store: the fonts and colours lists of the object area's second
// container (0xFFFE), each loaded on first use from the fonts library ("fonts." and the
// product prefix, records "fontsrec" and "colorrec") or handed over in caller memory, changed
// by the put and delete operations and written back by the save operations. This module owns
// the lists and the loading-suppression flag.
//
// The font side selects fonts for drawing: font ids and style-sheet descriptors become fonts
// (created once and kept in their item, in a control-font record or in the 20-entry
// descriptor cache), and one of them is the current font. That side owns the cache, the
// control-font records and the current font.
//
// The container holds one entry per loaded list: u16 kind, then the list exactly as its
// record (u16 L, 2 plus the bytes of the items, then the items). Nothing read from a file or
// from caller memory is trusted: a list is cut at its first item that does not hold together,
// so every walk stays inside its list.
#pragma once

#include <cstdint>

#include "runtime/model/graphics_objects.h"

namespace wdx {

inline constexpr int kFontsList = 1;
inline constexpr int kColoursList = 2;

// The library records (and add-memory-panel names) of the two lists.
inline constexpr std::uint8_t kFontsRecordName[8] = {'f', 'o', 'n', 't', 's', 'r', 'e', 'c'};
inline constexpr std::uint8_t kColoursRecordName[8] = {'c', 'o', 'l', 'o', 'r', 'r', 'e', 'c'};

// Results of the store.
inline constexpr int kStoreDone = 0;
inline constexpr int kStoreRefused = 1;  // no such item, an id out of range, every id used
inline constexpr int kStoreNoMemory = 3;  // the object area cannot hold the list

// The first item of a list and the byte length of its items, loading the list on first use;
// null and 0 when the list is empty or loading is suppressed. The pointer stays valid until
// the object area next changes.
std::uint8_t* font_colour_list(std::uint32_t& length, int kind);
// Walks a list: with no item the first (loading the list), else the one after it; null at
// the end. `remaining` is the byte count from the answered item to the list's end.
// next_font_item also makes the answered item the current font record.
std::uint8_t* next_font_item(std::uint8_t* item, std::uint32_t& remaining);
std::uint8_t* next_colour_item(std::uint8_t* item, std::uint32_t& remaining);

// The foreground (side 'f') or background (any other letter) colour record of a colour
// item, its cache slot byte cleared; null when no item has the id.
std::uint8_t* find_colour_spec(int id, char side);
// The second background colour record of a colour item (used when the background's kind is
// 'g'; its kind 'v' makes the gradient vertical); null when no item has the id.
const std::uint8_t* find_second_colour_spec(int id);

// Workers of the function codes. Each block is a parameter block laid out as the item: the
// binary area is section 1, the character area section 2 and the variable area section 3.
// put-colour: 0 with the id found or given in the block; 1 for an id outside 11 to 255 (0
// asks for one) or when every id is used; 3 when the list cannot grow.
int define_colour(std::uint8_t* block);
// get-colour: 0, or 1 when no item has the id; ids 1 to 10 answer the built-in colours.
int get_colour_definition(std::uint8_t* block);
// delete-colour: 0, or 1 for an id below 11 or without item.
int delete_colour(int id);
// put-font: 0 with the id found or given in the block; 1 for an id outside 1 to 500 (0 asks
// for one) or when every id is used; 3 when the list cannot grow.
int set_font_definition(std::uint8_t* block);
// get-font: 0, or 1 for an id below 1 or without item; each section is copied cut to the
// smaller of the two lengths.
int get_font_definition(std::uint8_t* block);
// delete-font: 0, or 1 for an id below 1 or without item. The item's font is released.
int delete_font(int id);

// save-fonts (kind 1) and save-colours (kind 2): a list without items writes nothing; else
// the list is written as its record into the fonts library, which is created when missing.
// 0, or 3 when the library refused the write.
int save_font_colour_list(int kind);
// Takes a list record from caller memory (add-memory-panel "fontsrec" or "colorrec"): u16 L,
// then the items. 0, 1 for a kind that is neither list, 3 when the object area cannot hold it.
int load_font_colour_list(const std::uint8_t* data, int kind);
// Removes the loaded list (releasing the fonts of a fonts list), so the next use loads it.
void drop_font_colour_list(int kind);
// Terminate: every created font released with loading suppressed, then the fonts list dropped.
void release_fonts();

// --- Fonts for drawing ------------------------------------------------------------------------

// The current font: its record (a font item, a control-font record, the descriptor item or
// the editor's font block; valid until the fonts list next changes) and its handle.
struct CurrentFont {
  std::uint8_t* record = nullptr;
  GdiHandle handle = 0;
  bool operator==(const CurrentFont&) const = default;
};
CurrentFont& current_font();
// Forgets the current font record (the list it pointed into has changed).
void forget_current_font_record();

// Makes the font of an id the current font: 0 the current panel's font (else the stock
// proportional control font), -1 the fixed control font, -2 the editor's font item, other
// negative ids the special field fonts, positive ids the font items (none: the proportional
// control font). A font item without a font gets it created. 0.
int apply_font(std::int16_t id);
// Makes the font of a 34-byte FontDescriptor current through the descriptor cache: one font
// per distinct descriptor; a 21st distinct descriptor releases and reuses the oldest entry. 0.
int get_font_handle(const std::uint8_t* descriptor);
// Makes the control-font record of a kind ('f' fixed, any other letter proportional) current,
// building it on first use. 0.
int choose_control_font(char kind);

// The font handle stored in a font record (its two halves), 0 for none.
GdiHandle record_font_handle(const std::uint8_t* record);
// Creates the font of a font record, stores its handle in it and makes it current. 0.
int create_font_from_record(std::uint8_t* record);
// Deletes the record's font (its handle words are left for the caller). 0.
int release_font(const std::uint8_t* record);
// Deletes every created font: those of the font items (their handles cleared), of the
// control-font records (which are emptied) and the stock-font records' bold variant (all
// emptied); stock fonts are left alone. 0.
int release_all_fonts();
// Releases the fonts of the descriptor cache and empties it (terminate).
void release_descriptor_fonts();
// The stock-font record k (0 to 4) of the field font ids, empty (length 0) until built.
std::uint8_t* stock_font_record(int k);
// The bold variant the stock-font records keep (0 none); a new one replaces it.
GdiHandle& stock_bold_font();
// Deletes the bold variant and empties the stock-font records.
void release_stock_font_records();

}  // namespace wdx
