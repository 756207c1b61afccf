// What the panel model remembers for the process, one member per concern: the runtime context,
// the loaded-panel store, the window pool's slots, the converse requests' state, the caches of
// put-field, the tab-order resume points and the data-layout tables, the drawing fonts, the
// picture cell of panel display, the paged window, the long-value tokens, the data file of virtual
// repeat-group rows, and the walks and small marks of the requests. Every member starts as a fresh process has it and is reset by assigning a
// default-constructed value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/model/converse_state.h"
#include "runtime/model/data_layout_state.h"
#include "runtime/model/field_clipboard.h"
#include "runtime/model/font_cache_state.h"
#include "runtime/model/mask_facts.h"
#include "runtime/model/mask_layout_cache.h"
#include "runtime/model/paged_window.h"
#include "runtime/model/panel_display.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/property_token_state.h"
#include "runtime/model/put_field_caches.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/tab_order_state.h"
#include "runtime/model/virtual_rows.h"
#include "runtime/model/window_pool.h"

namespace wdx {

// The converse engine's mark of an entry field, and the numeric edit mask with its sign moved
// to where the locale puts it (valid until the next call).
struct FieldDefinitionState {
  int entry_flag = 0;
  char numeric_mask[100] = {};
  bool operator==(const FieldDefinitionState&) const = default;
};

// The edit masks' answer of today's date in a date field's data (valid until the next call), and
// what they keep of recent masks and fields.
inline constexpr std::size_t kTodaySize = 512;
struct EditMaskState {
  char today[kTodaySize] = {};
  MaskLayoutCache layouts;
  MaskFactsCache facts;
  bool operator==(const EditMaskState&) const = default;
};

struct FontsColoursStoreState {
  bool loading_suppressed = false;  // while terminate releases the fonts: no list is loaded again
  bool operator==(const FontsColoursStoreState&) const = default;
};

// The walk of next-record-name that a name other than 0xFF or 0 continues.
enum class PanelNameWalk : std::uint8_t { none, loaded_panels, library };

// A walk of get-next-field, get-next-static or get-next-group over one area of the current panel.
struct ItemWalk {
  std::uint32_t position = 0;
  std::uint32_t returned = 0;  // the length of the record the last call returned
  bool operator==(const ItemWalk&) const = default;
};

struct ItemWalks {
  ItemWalk fields, statics, groups;
  bool operator==(const ItemWalks&) const = default;
};

struct RunTimeMenuState {
  std::int16_t remembered_window = 0;  // of switch_to_owner_window
  bool operator==(const RunTimeMenuState&) const = default;
};

struct ModelState {
  RuntimeContext context;
  PanelStoreState panel_store;
  WindowPoolState window_pool;
  FontCacheState font_cache;
  TokenState property_tokens;
  FieldDefinitionState field_definitions;
  EditMaskState edit_masks;
  FontsColoursStoreState fonts_colours;
  PanelNameWalk name_walk = PanelNameWalk::none;
  ItemWalks item_walks;
  RunTimeMenuState run_time_menus;
  ConverseState converse;  // what converse requests leave for the next
  PutFieldCaches put_field;
  TabOrderState tab_order;
  DataLayoutState data_layout;
  PanelDisplayState panel_display;
  FieldClipboardState field_clipboard;
  PagedWindowState paged_window;
  VirtualRowsState virtual_rows;
  bool operator==(const ModelState&) const = default;
};

ModelState& model_state();

// The caches built for a panel are dropped when another panel block is selected (or none), and
// all of them when the current image was changed behind them.
void panel_selected(const std::uint8_t* block);
void drop_panel_caches();
// The current panel block moved: its caches follow it.
void panel_block_moved(const std::uint8_t* from, const std::uint8_t* to);

}  // namespace wdx
