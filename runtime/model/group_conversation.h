// What the model asks of the group conversation: the members of an occurrence of the current
// group shown in the group's current colour (mode 1), in their own colours again (mode 0), or
// mode 0 without redrawing them (mode 2). The converse engine installs it at start-up; without
// it no member changes its colour.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class GroupConversation {
 public:
  virtual ~GroupConversation() = default;
  virtual int show_group_members(int /*mode*/, std::int16_t /*occurrence*/) { return 0; }
};

inline GroupConversation& group_conversation() { return *installed<GroupConversation>(); }

inline int show_group_members(int mode, std::int16_t occurrence) {
  return group_conversation().show_group_members(mode, occurrence);
}

}  // namespace wdx
