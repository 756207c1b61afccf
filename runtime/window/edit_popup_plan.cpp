// The items of the edit popup menu and the facts of a field that choose them.
#include "runtime/window/edit_popup_menu.h"

#include "runtime/config/option_cache.h"
#include "runtime/model/field_clipboard.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

// Indexed by item id minus one, so the order must follow ItemId: kCopy (1) gives 'c',
// kCopyRepeatAll (6) gives 'y' and kCut (8) gives 't'.
constexpr char kCommandLetters[] = "cpoaryst";
constexpr std::int16_t kCusBits = 0x03;
constexpr std::uint8_t kCopiesGroup = 'c';

enum ItemId : int { kCopy = 1, kPaste, kCopyGroup, kPasteGroup, kCopyRepeat, kCopyRepeatAll, kPasteRepeat, kCut };

// Copies the whole context but puts back only the field, group and repeat group when the scope
// ends; a change to another member, such as the window, stays.
class KeptContext {
 public:
  KeptContext() : context_(runtime_context()) {}
  ~KeptContext() {
    runtime_context().field = context_.field;
    runtime_context().group = context_.group;
    runtime_context().repeat_group = context_.repeat_group;
  }
  KeptContext(const KeptContext&) = delete;
  KeptContext& operator=(const KeptContext&) = delete;

 private:
  RuntimeContext context_;
};

// Field n + 1 is an entry field on n's row that begins at or before n's end.
bool touches_next_field(std::int16_t n) {
  // Read before select_field moves the current field. The width is in tenths of a column and the
  // division drops the remainder: column 10 with width 85 ends at 18, so a next field at column 18
  // touches and one at 19 does not. On success field n + 1 stays selected.
  const FieldPlace place = current_field_place();
  const std::int16_t row = get<fb::Row>(place.own.s1);
  const int end = get<fb::Column>(place.own.s1) + get<fb::Width>(place.definition.s1) / 10;
  if (select_field(static_cast<std::int16_t>(n + 1)) != 0) return false;
  const FieldPlace next = current_field_place();
  return get<fa::ControlKind>(next.definition.s2) == 0 && get<fb::Row>(next.own.s1) == row &&
         get<fb::Column>(next.own.s1) <= end;
}

}  // namespace

// At most seven of the eight slots fill: Copy and Paste, two for a group, and either Cut with two
// repeat items or three repeat items without Cut. add relies on that bound, so a new item has to
// keep within it.
EditPopupItems edit_popup_items(const EditPopupFacts& facts) {
  EditPopupItems menu;
  const bool greyed = !facts.editable;
  const auto add = [&menu](int id, const char* caption, bool grey) { menu.items[menu.count++] = {id, caption, grey}; };
  if (facts.cut_offered) add(kCut, "Cu&t", greyed || facts.secret);
  add(kCopy, "&Copy", facts.secret);
  add(kPaste, "&Paste", greyed);
  if (facts.group) {
    add(kCopyGroup, "C&opy group", false);
    add(kPasteGroup, "P&aste group", greyed);
  }
  if (facts.repeat_group) {
    if (facts.cut_offered) {
      add(kCopyRepeat, "Copy &repeat", false);
      add(kPasteRepeat, "Pa&ste repeat", greyed);
    } else {
      add(kCopyRepeat, "Copy &repeat column", false);
      if (facts.single_member) {
        add(kCopyRepeatAll, "Cop&y repeat", false);
        add(kPasteRepeat, "Pa&ste repeat", greyed);
      }
    }
  }
  return menu;
}

char edit_popup_command(int id) {
  // sizeof counts the terminating zero, hence the minus one: ids 1 to 8 pass, while 0 and 9 give
  // 0.
  if (id < 1 || id > static_cast<int>(sizeof kCommandLetters - 1)) return 0;
  return kCommandLetters[id - 1];
}

EditPopupFacts edit_popup_facts(std::int16_t field) {
  EditPopupFacts facts;
  KeptContext kept;
  // A field that cannot be selected keeps the default facts, which make a menu of Copy and a
  // greyed Paste.
  if (field < 1 || select_field(field) != 0) return facts;
  const std::int16_t cus = option_cus();
  facts.cut_offered = (cus & kCusBits) != 0;
  facts.secret = current_field_is_secret();
  facts.editable = edited_field_number() == field && !current_field_refuses_paste();
  const FieldPlace place = current_field_place();
  const std::int16_t group = get<fb::GroupId>(place.definition.s1);
  const std::int16_t repeat = get<fb::RepeatGroupId>(place.definition.s1);
  if (group != 0) {
    facts.group = find_group(group) == 0 &&
                  get<group_attributes::SelectType>(record_place(runtime_context().group.record).s2) == kCopiesGroup;
  } else if (!facts.cut_offered) {
    facts.group = touches_next_field(field);
  }
  // Field n is selected again because touches_next_field may have left field n + 1 current.
  if (repeat != 0 && select_field(field) == 0 && select_repeat_group(repeat) == 0) {
    facts.repeat_group = true;
    facts.single_member = get<repeat_fixed::MemberCount>(record_place(runtime_context().repeat_group.record).s1) == 1;
  }
  return facts;
}

}  // namespace wdx
