// ConverseBlock: the caller's block of converse and converse-panel, a ParameterBlock whose
// binary area is ConverseData (twenty words) and whose character area is ConverseNames. The
// areas are found through the length list, never at fixed offsets, and every read of an area
// stays inside the length the list gives it: a byte the area does not reach reads as 0 and a
// write to it is dropped.
//
//   0        u16  return code
//   2        u16  L: 6 for converse, 38 for converse-panel
//   4        u16  binary length (40)
//   6        u16  character length (122)
//   8 ..     u16  converse-panel: the position part, the options part, user areas 1 to 3, a
//                 skipped area, and whether a fourth area follows
//   2 + L         ConverseData, then ConverseNames, then (converse-panel) the position part
//                 and the options part, then the user areas
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

// The length list (offsets from the block's start).
namespace converse_list {
using ListLength = LeField<std::uint16_t, 2>;
using DataLength = LeField<std::uint16_t, 4>;
using NamesLength = LeField<std::uint16_t, 6>;
using PositionLength = LeField<std::uint16_t, 8>;   // converse-panel from here on
using OptionsLength = LeField<std::uint16_t, 10>;
using UserArea1Length = LeField<std::uint16_t, 12>;  // 0: UserArea1Length32
using UserArea2Length = LeField<std::uint16_t, 14>;
using UserArea3Length = LeField<std::uint16_t, 16>;
using SkippedLength = LeField<std::uint16_t, 18>;
using FourthArea = LeField<std::uint16_t, 20>;      // non-zero: slot 7 takes the address reached
using UserArea1Length32 = LeField<std::uint32_t, 28>;
using UserArea2Length32 = LeField<std::uint32_t, 32>;
using UserArea3Length32 = LeField<std::uint32_t, 36>;
static_assert(fields_are_contiguous<ListLength, DataLength, NamesLength, PositionLength, OptionsLength,
                                    UserArea1Length, UserArea2Length, UserArea3Length, SkippedLength, FourthArea>());
static_assert(fields_are_contiguous<UserArea1Length32, UserArea2Length32, UserArea3Length32>());

inline constexpr std::size_t kListOffset = ListLength::offset;
inline constexpr std::uint16_t kConverseList = 6;
inline constexpr std::uint16_t kConversePanelList = 38;

// Whether a list of length L holds a field of it (the list starts at block offset 2).
template <typename Field>
constexpr bool list_reaches(std::uint16_t list_length) {
  return Field::end <= kListOffset + list_length;
}
static_assert(list_reaches<NamesLength>(kConverseList) && !list_reaches<PositionLength>(kConverseList));
static_assert(list_reaches<UserArea3Length32>(kConversePanelList) &&
              !list_reaches<UserArea3Length32>(kConversePanelList - 2));
}  // namespace converse_list

// ConverseData: twenty signed words. Words 1 to 4 name the field to go to on the way in and the
// field the next conversation starts on on the way out; words 5 to 8 the field it ended in.
namespace converse_data {
using EndingKey = LeField<std::int16_t, 0>;
using StartField = LeField<std::int16_t, 2>;
using StartFieldNumber = LeField<std::int16_t, 4>;
using StartTabPosition = LeField<std::int16_t, 6>;
using StartOccurrence = LeField<std::int16_t, 8>;
using EndField = LeField<std::int16_t, 10>;
using EndFieldNumber = LeField<std::int16_t, 12>;
using EndTabPosition = LeField<std::int16_t, 14>;
using EndOccurrence = LeField<std::int16_t, 16>;
using EndingValue = LeField<std::int16_t, 18>;
using ModeFlags = LeField<std::int16_t, 20>;
using CursorRow = LeField<std::int16_t, 22>;
using CursorColumn = LeField<std::int16_t, 24>;
using FieldRow = LeField<std::int16_t, 26>;
using FieldColumn = LeField<std::int16_t, 28>;
using ScrollRequest = LeField<std::int16_t, 30>;
using FirstVisible = LeField<std::int16_t, 32>;        // or the selection start
using InputFirstVisible = LeField<std::int16_t, 34>;
using HorizontalPosition = LeField<std::int16_t, 36>;  // or the selection end
using InputHorizontalPosition = LeField<std::int16_t, 38>;
inline constexpr std::uint16_t kSize = static_cast<std::uint16_t>(InputHorizontalPosition::end);
static_assert(fields_are_contiguous<EndingKey, StartField, StartFieldNumber, StartTabPosition, StartOccurrence,
                                    EndField, EndFieldNumber, EndTabPosition, EndOccurrence, EndingValue, ModeFlags,
                                    CursorRow, CursorColumn, FieldRow, FieldColumn, ScrollRequest, FirstVisible,
                                    InputFirstVisible, HorizontalPosition, InputHorizontalPosition>());
static_assert(kSize == 40);

// ModeFlags.
inline constexpr std::int16_t kStartAtCursorCell = 0x01;
inline constexpr std::int16_t kColumnInField = 2;  // exactly 2
inline constexpr std::int16_t kStartInCursorMode = 0x04;
inline constexpr std::int16_t kReportClickCell = 0x08;
// ScrollRequest.
inline constexpr std::int16_t kSetScrollPosition = 1;
inline constexpr std::int16_t kSelectCharacters = 2;
}  // namespace converse_data

// ConverseNames: the character area.
namespace converse_names {
using PanelName = ByteField<0, 8>;
using StartFieldName = ByteField<8, 30>;
using EndFieldName = ByteField<38, 30>;
using ControlValue = ByteField<68, 30>;
using WindowSwitchEnds = LeField<std::uint8_t, 98>;  // also the child-converse flag
using ResizeEnds = LeField<std::uint8_t, 99>;
using ClickEnds = LeField<std::uint8_t, 100>;       // 'y' left, 'r' right, 'o' both
using MouseRequest = LeField<std::uint8_t, 101>;
using WaitMode = LeField<std::uint8_t, 102>;        // converse_wait_mode
using CursorShow = LeField<std::uint8_t, 103>;
using Modified = LeField<std::uint8_t, 104>;
using TimeOutSeconds = LeField<std::uint8_t, 105>;
using ChildPanel = ByteField<106, 8>;
using LastChildPanel = ByteField<114, 8>;
inline constexpr std::uint16_t kSize = static_cast<std::uint16_t>(LastChildPanel::end);
static_assert(fields_are_contiguous<PanelName, StartFieldName, EndFieldName, ControlValue, WindowSwitchEnds,
                                    ResizeEnds, ClickEnds, MouseRequest, WaitMode, CursorShow, Modified,
                                    TimeOutSeconds, ChildPanel, LastChildPanel>());
static_assert(kSize == 122);
}  // namespace converse_names

// The wait-mode letters of ConverseNames byte 102.
namespace converse_wait_mode {
inline constexpr std::uint8_t kNormal = 0;
inline constexpr std::uint8_t kPositionOnly = 'n';
inline constexpr std::uint8_t kEveryKeyEnds = '1';
inline constexpr std::uint8_t kEveryChangeEnds = '2';
inline constexpr std::uint8_t kKeepFocus = 's';
inline constexpr std::uint8_t kCheckFirst = 'c';  // becomes kCheck
inline constexpr std::uint8_t kCheck = 'k';
inline constexpr std::uint8_t kTimeOutEachWait = 'a';
inline constexpr std::uint8_t kTimeOutRunning = 't';
inline constexpr std::uint8_t kTimeOutEachWaitKeepFocus = 'b';  // becomes 'a'
inline constexpr std::uint8_t kTimeOutRunningKeepFocus = 'u';   // becomes 't'
}  // namespace converse_wait_mode

// The window-position part and the options part of converse-panel.
namespace converse_position {
using Flag = LeField<std::int16_t, 0>;  // non-zero: the position is given
using Row = LeField<std::int16_t, 2>;
using Column = LeField<std::int16_t, 4>;
inline constexpr std::uint16_t kSize = static_cast<std::uint16_t>(Column::end);
static_assert(fields_are_contiguous<Flag, Row, Column>() && kSize == 6);
}  // namespace converse_position

namespace converse_options {
using Open = LeField<std::uint8_t, 0>;     // 'y' open a window first, 'x' reset origin and title
using Display = LeField<std::uint8_t, 1>;  // 'o' open only, 't' rebuild, 'n' no redisplay
inline constexpr std::uint16_t kSize = static_cast<std::uint16_t>(Display::end);
static_assert(fields_are_contiguous<Open, Display>() && kSize == 2);
}  // namespace converse_options

// An area of a converse block and the length the list gives it. Reads beyond the length answer
// 0; writes beyond it are dropped.
struct ConverseArea {
  std::uint8_t* at = nullptr;
  std::uint16_t length = 0;

  bool reaches(std::size_t end) const { return at != nullptr && end <= length; }
  template <typename Field>
  typename Field::value_type get() const {
    return reaches(Field::end) ? Field::get(at) : typename Field::value_type{0};
  }
  template <typename Field>
  void put(typename Field::value_type value) const {
    if (reaches(Field::end)) Field::put(at, value);
  }
  // A run of bytes (a name) when the area holds all of it, else null.
  template <typename Field>
  std::uint8_t* bytes() const {
    return reaches(Field::end) ? Field::at(at) : nullptr;
  }
};

}  // namespace wdx
