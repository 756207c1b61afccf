// The upper part of a parent window conversed for the window below it: a click into the
// toolbar while the lower panel converses runs one conversation on the frame with a block of
// its own, then hands the key and the field clicked back to the lower conversation, which
// resumes where it was.
//
// Decisions where the text leaves room:
// - No application key hook is offered, so key 21 comes back as -15 like any other key.
#include <cstdint>
#include <cstring>

#include "runtime/api/converse_requests.h"
#include "runtime/common/converse_block.h"
#include "runtime/converse/child_conversations.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_loop.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/converse_split.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

namespace cd = converse_data;
namespace cn = converse_names;
namespace cl = converse_list;

constexpr std::int16_t kEndedByTimeOut = -1;
constexpr std::int16_t kSwitchedWindow = -3;
constexpr std::int16_t kMenuClosed = -5;
constexpr std::int16_t kMenuCommand = -6;
constexpr std::int16_t kWindowMoved = -9;
constexpr std::int16_t kUpperPartKey = -15;
constexpr std::int16_t kHelpMenuValue = 998;
constexpr std::int16_t kHelpViewerValue = 999;
constexpr int kPanelHelp = 111;
constexpr int kFieldHelp = 112;

// converse's own block: length list 6, ConverseData and ConverseNames, all zero.
constexpr std::size_t kOwnBlockSize = 2 + cl::kConverseList + cd::kSize + cn::kSize;
static_assert(kOwnBlockSize == 170);

struct OwnConverseBlock {
  std::uint8_t bytes[kOwnBlockSize] = {};
  OwnConverseBlock() {
    cl::ListLength::put(bytes, cl::kConverseList);
    cl::DataLength::put(bytes, cd::kSize);
    cl::NamesLength::put(bytes, cn::kSize);
    names()[cn::WindowSwitchEnds::offset] = 'y';
  }
  std::uint8_t* data() { return bytes + 2 + cl::kConverseList; }
  std::uint8_t* names() { return data() + cd::kSize; }
  template <typename Word>
  std::int16_t get() {
    return Word::get(data());
  }
};

bool current_window_is(const std::uint8_t* name) {
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr && std::memcmp(window.options + window_options::Name::offset, name, kWindowNameSize) == 0;
}

bool in_cursor_mode() {
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr && window.options_length >= window_options::NoField::end &&
         window_options::NoField::get(window.options) != 0;
}

int activate_named(const std::uint8_t* name) {
  std::uint8_t copy[kWindowNameSize];
  std::memcpy(copy, name, kWindowNameSize);
  return activate_window_by_name(copy);
}

// The help the key of the upper part asks for, on the lower panel's field w1: 112 for the
// field's help key, 111 for the panel's; 0 when the help viewer took 999; else ok unchanged.
int help_asked(int ok, std::int16_t key, std::int16_t field, std::int16_t value) {
  if (ok == 0) return ok;
  if (key == kMenuCommand) return value == kHelpMenuValue ? kPanelHelp : ok;
  if (key != kUpperPartKey) return ok;
  const FieldPlace former = current_field_place();
  bool field_help = false;
  if (field != 0 && select_field(field) == 0) {
    const FieldPlace place = current_field_place();
    field_help = place.own.at != 0 && get<field_attributes::ControlKind>(place.definition.s2) != field_kind::kPushButton &&
                 get<field_base::HelpKey>(place.own.s1) == value;
  }
  if (former.own.at != 0) {
    select_field_record(former.own.at);
  } else {
    clear_current_field();
  }
  if (field_help) return kFieldHelp;
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block != nullptr && panel.has_image && panel_fixed::HelpKey::get(panel.block + panel.fixed) == value) {
    return kPanelHelp;
  }
  if (value == kHelpViewerValue && show_help(1) != 0) return 0;
  return ok;
}

}  // namespace

int converse_parent_window(const std::uint8_t* window_name, std::uint8_t nested, std::uint8_t* block) {
  OwnConverseBlock own;
  split_converse_block(own.bytes);
  ConverseEngineState& engine = converse_layer_state().engine;
  engine.cursor_row = 0;
  engine.cursor_column = 0;
  prepare_converse_field(0, false);
  if (in_cursor_mode()) own.names()[cn::WaitMode::offset] = converse_wait_mode::kCheck;

  int ok = converse_loop(own.bytes) == 0 ? 1 : 0;
  split_converse_block(own.bytes);
  std::int16_t key = own.get<cd::EndingKey>();
  std::int16_t value = own.get<cd::EndingValue>();
  const bool switched_away = key == kSwitchedWindow && nested != 0 && !current_window_is(window_name);
  if (key == kEndedByTimeOut || (key == kSwitchedWindow && !switched_away)) {
    activate_named(window_name);
    ok = 0;
  } else if (key != kSwitchedWindow) {
    activate_named(window_name);
    if (key != kMenuClosed && key != kMenuCommand && key != kWindowMoved) {
      value = key;
      key = kUpperPartKey;
    }
  }

  split_converse_block(block);
  const RuntimeContext& context = runtime_context();
  const ConverseArea data = context.converse.data_area();
  const ConverseArea names = context.converse.names_area();
  if (key != kSwitchedWindow) {
    data.put<cd::StartField>(data.get<cd::EndField>());
    data.put<cd::StartFieldNumber>(data.get<cd::EndFieldNumber>());
    data.put<cd::StartTabPosition>(data.get<cd::EndTabPosition>());
    data.put<cd::StartOccurrence>(data.get<cd::EndOccurrence>());
    if (std::uint8_t* start = names.bytes<cn::StartFieldName>()) {
      if (const std::uint8_t* end = names.bytes<cn::EndFieldName>()) std::memcpy(start, end, cn::StartFieldName::size);
    }
    data.put<cd::EndField>(own.get<cd::StartField>());
    data.put<cd::EndFieldNumber>(own.get<cd::StartFieldNumber>());
    data.put<cd::EndTabPosition>(own.get<cd::StartTabPosition>());
    if (std::uint8_t* end = names.bytes<cn::EndFieldName>()) {
      std::memcpy(end, own.names() + cn::StartFieldName::offset, cn::EndFieldName::size);
    }
  }
  if (std::uint8_t* panel = names.bytes<cn::PanelName>()) {
    char name[kPanelNameSize];
    current_window_panel_name(name);
    std::memcpy(panel, name, kPanelNameSize);
  }
  data.put<cd::EndingKey>(key);
  data.put<cd::EndingValue>(value);
  return help_asked(ok, key, data.get<cd::StartField>(), value);
}

}  // namespace wdx
