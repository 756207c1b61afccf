// The flag bits of the panel options, the field attributes and the run-time area, as bit
// values, one name per flag. The layout headers (panel_image.h, field_record.h) include this, so
// the flags are read as panel_options::kContainerPanel, field_attributes::kNoTabStop and so on.
#pragma once

#include <cstdint>

namespace wdx {

// Panel record options part.
namespace panel_options {
// Byte 30.
inline constexpr std::uint8_t kIgnoreEdits = 0x02;
inline constexpr std::uint8_t kNoCurrentColour = 0x04;
inline constexpr std::uint8_t kTextModeIgnoresCellSize = 0x08;
inline constexpr std::uint8_t kTextModeNoTopBorder = 0x10;
inline constexpr std::uint8_t kSystemColourForCustoms = 0x20;
inline constexpr std::uint8_t kDoubleClickNotEnter = 0x40;
inline constexpr std::uint8_t kOverlaidIcons = 0x80;
// Byte 48 (text options).
inline constexpr std::uint8_t kAutosizeToScreen = 0x10;
inline constexpr std::uint8_t kNoWindowBorder = 0x20;
inline constexpr std::uint8_t kNoTitleBar = 0x40;
inline constexpr std::uint8_t kNoSystemMenu = 0x80;
// Byte 66.
inline constexpr std::uint8_t kSizeInHundredthsOfInch = 0x02;
inline constexpr std::uint8_t kOldHiddenFieldCheck = 0x20;
inline constexpr std::uint8_t kOldMnemonics = 0x40;
inline constexpr std::uint8_t kAlwaysPassData = 0x80;
// Byte 67.
inline constexpr std::uint8_t kMinimumWindowSize = 0x01;
inline constexpr std::uint8_t kNoDisplay = 0x02;
inline constexpr std::uint8_t kMessageInStatusBar = 0x04;
inline constexpr std::uint8_t kPopupMenu = 0x08;
inline constexpr std::uint8_t kWindowHelp = 0x10;
inline constexpr std::uint8_t kClipChildren = 0x20;
inline constexpr std::uint8_t kToolbarSunken = 0x40;
inline constexpr std::uint8_t kOldDataHandling = 0x80;
// Byte 68.
inline constexpr std::uint8_t kForceControlField = 0x01;
inline constexpr std::uint8_t kPixelPositions = 0x02;
inline constexpr std::uint8_t kStaticTextMnemonics = 0x04;
inline constexpr std::uint8_t kAnchorExistingWindow = 0x40;
inline constexpr std::uint8_t kContainerPanel = 0x80;
// Byte 69.
inline constexpr std::uint8_t kReturnOnWindowOpen = 0x01;
inline constexpr std::uint8_t kReturnOnWindowEntry = 0x02;
inline constexpr std::uint8_t kReturnOnWindowExit = 0x04;
inline constexpr std::uint8_t kReturnOnWindowClose = 0x08;
inline constexpr std::uint8_t kVerticalScrollRepeat = 0x10;
inline constexpr std::uint8_t kHidden = 0x40;
inline constexpr std::uint8_t kGridPanel = 0x80;
// Byte 71.
inline constexpr std::uint8_t kEntryMargins = 0x01;  // system entries get 2-pixel margins
inline constexpr std::uint8_t kSameOffsetForOneName = 0x04;
inline constexpr std::uint8_t kSameNumberForOneName = 0x08;
inline constexpr std::uint8_t kAllKeysControlKeys = 0x10;
}  // namespace panel_options

// FieldAttributes.
namespace field_attributes {
// Byte 30 (run time, over the field's type in the low seven bits).
inline constexpr std::uint8_t kHiddenForRepaint = 0x80;
// Byte 38.
inline constexpr std::uint8_t kOldAutoInput = 0x01;
inline constexpr std::uint8_t kKeepControl = 0x04;  // moved, not rebuilt
inline constexpr std::uint8_t kNotBroughtToTop = 0x08;
inline constexpr std::uint8_t kEscapeSequence = 0x40;
// Byte 48.
inline constexpr std::uint8_t kReturnOnRightClick = 0x02;
inline constexpr std::uint8_t kAllowColourChange = 0x04;
inline constexpr std::uint8_t kHoldMultiScroll = 0x10;  // an 's' entry keeps its first visible line
inline constexpr std::uint8_t kComboDropDownOnFocus = 0x20;
inline constexpr std::uint8_t kRefreshOnlyOnChange = 0x80;
// Byte 51.
inline constexpr std::uint8_t kNoTabStop = 0x04;
inline constexpr std::uint8_t kMessageAsHint = 0x08;
inline constexpr std::uint8_t kNoReturnInMultiLine = 0x20;
inline constexpr std::uint8_t kMultiLineSpecialText = 0x80;
// Byte 52.
inline constexpr std::uint8_t kDefaultValueIfBlank = 0x01;
inline constexpr std::uint8_t kReturnOnEntry = 0x02;
inline constexpr std::uint8_t kWindowedStatic = 0x08;  // stored display-only
inline constexpr std::uint8_t kPushButtonFieldsArea = 0x20;
// Byte 73 (program data).
inline constexpr std::uint8_t kOffsetGiven = 0x01;
inline constexpr std::uint8_t kProgramLengthGiven = 0x02;
inline constexpr std::uint8_t kNumberGiven = 0x04;
inline constexpr std::uint8_t kDecimalsGiven = 0x08;
inline constexpr std::uint8_t kOldStyleBar = 0x10;    // kept out of the field order
inline constexpr std::uint8_t kListFromIndex = 0x20;  // a list read from a start index
}  // namespace field_attributes

// PanelRuntimeArea.
namespace panel_runtime {
// The flags byte.
inline constexpr std::uint8_t kCursorRequestPending = 0x01;
inline constexpr std::uint8_t kFieldsFitted = 0x02;  // anchored to the window's size once
// The state byte of each field.
inline constexpr std::uint8_t kShown = 0x01;  // displayed (with its control)
inline constexpr std::uint8_t kValueItems = 0x02;
inline constexpr std::uint8_t kFlagItems = 0x04;
inline constexpr std::uint8_t kMarked = 0x08;
}  // namespace panel_runtime

}  // namespace wdx
