// The font, colour and file dialogs and the folder browser as the user sees them, worked from a
// watcher thread through their standard controls, and the block afterwards; the time-out
// watchdog closing a dialog left open, and only a dialog of this process.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/common/byte_layout.h"
#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/window/key_buffer.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

constexpr std::int16_t kMessageBox = 48, kChooseFont = 61, kChooseColour = 62, kFileDialog = 63;
constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 16;

// The standard control ids of the common dialogs.
constexpr int kFaceList = 0x470, kFilterList = 0x470, kSizeList = 0x472, kStrikeOut = 0x410, kUnderline = 0x411;
// The name field is a combo box in some dialogs and a plain edit field in others, so both ids are
// needed.
constexpr int kFileNameCombo = 0x47c, kFileNameEdit = 0x480;
constexpr int kRed = 706, kGreen = 707, kBlue = 708;

std::vector<std::uint8_t> block_of(const std::vector<std::uint16_t>& words, const std::string& areas) {
  // A block is the answer word, L, the list words, the areas and then the guards. L counts itself,
  // so three words give L = 8 and areas from byte 10, four words L = 10 and areas from byte 12.
  const std::size_t list = 2 * words.size();
  std::vector<std::uint8_t> block(4 + list + areas.size() + kGuardBytes, kGuard);
  put_u16le(block.data(), 0);
  put_u16le(block.data() + 2, static_cast<std::uint16_t>(2 + list));
  for (std::size_t k = 0; k < words.size(); ++k) put_u16le(block.data() + 4 + 2 * k, words[k]);
  std::copy(areas.begin(), areas.end(), block.begin() + 4 + static_cast<std::ptrdiff_t>(list));
  return block;
}

bool guards_intact(const std::vector<std::uint8_t>& block) {
  return std::all_of(block.end() - kGuardBytes, block.end(), [](std::uint8_t b) { return b == kGuard; });
}

std::vector<std::uint8_t> file_block(char mode, std::uint8_t options, const std::string& buffer, std::size_t capacity) {
  std::string areas{mode, static_cast<char>(options)};
  // Exactly K bytes go in, filled with blanks or cut, to match the two lengths announced in the
  // list.
  areas += (buffer + std::string(capacity, ' ')).substr(0, capacity);
  const auto k = static_cast<std::uint16_t>(capacity);
  return block_of({0, 2, k, k}, areas);
}

std::string file_buffer(const std::vector<std::uint8_t>& block, std::size_t capacity) {
  // The buffer follows 4 bytes of head, 8 of list words and the mode and options bytes, hence 14.
  return std::string(block.begin() + 14, block.begin() + 14 + static_cast<std::ptrdiff_t>(capacity));
}

// Works in both directions: a shorter text is filled with blanks and a longer one is cut to the
// length.
std::string padded(const std::string& text, std::size_t length) { return (text + std::string(length, ' ')).substr(0, length); }

HWND file_name_control(HWND dialog) {
  // GetDlgItem gives null for an id the dialog does not have, which leads to the edit field.
  HWND control = GetDlgItem(dialog, kFileNameCombo);
  return control != nullptr ? control : GetDlgItem(dialog, kFileNameEdit);
}

void select_in_combo(HWND dialog, int id, const std::string& text) {
  HWND combo = GetDlgItem(dialog, id);
  // A start index of -1 makes the search cover the list from its first item.
  const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand; without it
  // the dialog would keep working with its old choice.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

class CommonDialogs : public test::FreshRuntime {
 protected:
  void configure(const std::string& options) {
    std::string text;
    // Each part between semicolons becomes a line of its own with the prefix in front. For the
    // last part find returns npos, which min turns into the text's size; at then passes the size
    // and the loop ends. With "TMO=1" end is 5, at becomes 6 and one line is made.
    for (std::size_t at = 0; at < options.size();) {
      const std::size_t end = std::min(options.find(';', at), options.size());
      text += std::string(runtime_prefix()) + options.substr(at, end - at) + "\n";
      at = end + 1;
    }
    set_configuration_text(text.c_str(), text.size());
  }
  void TearDown() override {
    set_configuration_text("", 0);
    // Options, queued keys and the length of the watchdog's minute outlive a test, so each is put
    // back here: a leftover -1 or a minute of 200 ms would change what the next test sees.
    key_buffer_state() = KeyBufferState{};
    test::set_watchdog_minute(60000);
    test::FreshRuntime::TearDown();
  }
};

// ---------------------------------------------------------------------------------------
// The file dialog.

struct SeenFileDialog {
  // What the watcher's callback reads from the open dialog is kept here and compared after the
  // dialog has closed.
  std::string title;
  std::vector<std::string> filters;
  std::string name;
};

TEST_F(CommonDialogs, ASaveDialogShowsTheFilterAndTitleOfItsHalvesAndStoresTheName) {
  const test::TempDir folder;
  const std::string chosen = folder.file("order.txt");
  std::vector<std::uint8_t> block = file_block('s', 0x02, padded("*.txt", 40) + "Save the order", 80);
  SeenFileDialog seen;
  {
    // The watcher has to exist before the dispatch, because the dispatch does not return until the
    // dialog is closed and the callback is what closes it.
    test::DialogWatcher watcher([&](HWND dialog) {
      seen.title = test::window_text_of(dialog);
      seen.filters = test::combo_items(GetDlgItem(dialog, kFilterList));
      SetWindowTextA(file_name_control(dialog), chosen.c_str());
      test::WindowPicture(dialog).save("save_dialog");
      test::press_dialog_button(dialog, IDOK);
    });
    EXPECT_EQ(test::dispatch(kFileDialog, block), 0);
    EXPECT_TRUE(watcher.handled());
  }
  EXPECT_EQ(seen.title, "Save the order");
  EXPECT_EQ(seen.filters, (std::vector<std::string>{"Select files (*.txt)", "All files (*.*)"}));
  // A temporary path longer than K would be stored as a cancel, so this is checked before the name
  // itself is compared.
  ASSERT_LE(chosen.size(), 80u);
  EXPECT_EQ(file_buffer(block, 80), padded(chosen, 80));
  EXPECT_TRUE(guards_intact(block));
}

TEST_F(CommonDialogs, ACancelledOpenDialogClearsTheKBytes) {
  // Mode 'n' does not split the buffer: all 60 bytes are the pattern and the title is fixed.
  std::vector<std::uint8_t> block = file_block('n', 0, "*.dat", 60);
  SeenFileDialog seen;
  {
    test::DialogWatcher watcher([&](HWND dialog) {
      seen.title = test::window_text_of(dialog);
      seen.filters = test::combo_items(GetDlgItem(dialog, kFilterList));
      test::press_dialog_button(dialog, IDCANCEL);
    });
    EXPECT_EQ(test::dispatch(kFileDialog, block), 0);
    EXPECT_TRUE(watcher.handled());
  }
  EXPECT_EQ(seen.title, "New");
  EXPECT_EQ(seen.filters, (std::vector<std::string>{"Select files (*.dat)", "All files (*.*)"}));
  EXPECT_EQ(file_buffer(block, 60), std::string(60, '\0'));
}

// The pattern fills the whole first part: ".\" and the pattern are longer than K, and the name
// chosen is longer than K; neither reaches past the caller's bytes, and the long name is a cancel.
TEST_F(CommonDialogs, ANameLongerThanTheBufferIsACancelAndNothingPastItIsWritten) {
  const test::TempDir folder;
  folder.write("ABCDEFGHIJKL.txt", "x");
  // Option 0x10 puts ".\" in front of the pattern, so the initial name takes 10 characters where K
  // is 8.
  std::vector<std::uint8_t> block = file_block(' ', 0x10, "ABCDEFGH", 8);
  std::string initial;
  {
    test::DialogWatcher watcher([&](HWND dialog) {
      initial = test::window_text_of(file_name_control(dialog));
      SetWindowTextA(file_name_control(dialog), folder.file("ABCDEFGHIJKL.txt").c_str());
      test::press_dialog_button(dialog, IDOK);
    });
    EXPECT_EQ(test::dispatch(kFileDialog, block), 0);
    // A dialog that refuses the name for its buffer is left to the rescue below.
    if (!watcher.handled()) ADD_FAILURE() << "no dialog";
  }
  // Whatever the dialog did with the long name, a window of this process may still be open.
  {
    test::DialogWatcher rescue([](HWND dialog) { test::press_dialog_button(dialog, IDCANCEL); }, 500, 0);
  }
  // The dialog takes ".\\" as its folder and shows the name alone.
  EXPECT_EQ(initial, "ABCDEFGH");
  // The chosen path does not fit into 8 bytes, so the buffer holds NULs and not the first part of
  // the path.
  EXPECT_EQ(file_buffer(block, 8), std::string(8, '\0'));
  EXPECT_TRUE(guards_intact(block));
}

TEST_F(CommonDialogs, AFolderBrowserStartsInTheGivenFolderAndStoresIt) {
  const test::TempDir folder;
  // The first 100 of the 200 bytes hold the start folder, the second 100 the title. Option 0x04 is
  // what makes the browser use the first half.
  std::vector<std::uint8_t> block = file_block('d', 0x04, padded(folder.path(), 100) + "Pick a folder", 200);
  std::vector<std::string> texts;
  {
    test::DialogWatcher watcher([&](HWND dialog) {
      texts = test::static_texts(dialog);
      // OK is pressed without selecting anything, so the folder stored afterwards can only be the
      // one the browser started in.
      test::press_dialog_button(dialog, IDOK);
    });
    EXPECT_EQ(test::dispatch(kFileDialog, block), 0);
    EXPECT_TRUE(watcher.handled());
  }
  // The browser shows the title as a text inside the dialog, so it is looked for among the static
  // texts and not in the caption.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Pick a folder"), texts.end());
  std::string stored = file_buffer(block, 200);
  std::string expected = padded(folder.path(), 200);
  // Windows paths do not depend on letter case and the browser may return another spelling, so
  // both sides are lowered before comparing.
  std::transform(stored.begin(), stored.end(), stored.begin(), ::tolower);
  std::transform(expected.begin(), expected.end(), expected.begin(), ::tolower);
  EXPECT_EQ(stored, expected);
}

// ---------------------------------------------------------------------------------------
// The font dialog.

std::vector<std::uint8_t> font_block(const std::string& face, std::uint8_t character_set) {
  std::string areas(20, '\0');
  // The first five style bytes are NUL and the sixth is the character set. The explicit length
  // keeps the NULs, at which the literal would otherwise end.
  areas += std::string("\0\0\0\0\0", 5) + static_cast<char>(character_set);
  areas += padded(face, 32);
  return block_of({20, 6, 32}, areas);
}

TEST_F(CommonDialogs, AChosenFontIsMeasuredIntoTheBlock) {
  std::vector<std::uint8_t> block = font_block("Old face", 0);
  std::string face;
  bool effects = false;
  {
    test::DialogWatcher watcher([&](HWND dialog) {
      // The strike-out and underline boxes are visible only when the dialog was opened with its
      // effects, without which no underline could be chosen.
      effects = IsWindowVisible(GetDlgItem(dialog, kStrikeOut)) && IsWindowVisible(GetDlgItem(dialog, kUnderline));
      const std::vector<std::string> faces = test::combo_items(GetDlgItem(dialog, kFaceList));
      // The installed fonts differ between machines, so the test takes the first face on offer and
      // expects that one back.
      if (!faces.empty()) face = faces.front();
      select_in_combo(dialog, kFaceList, face);
      select_in_combo(dialog, kSizeList, "12");
      SendDlgItemMessageA(dialog, kUnderline, BM_SETCHECK, BST_CHECKED, 0);
      // BM_SETCHECK changes the mark without telling the dialog, so the click is sent as well.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kUnderline, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, kUnderline)));
      test::WindowPicture(dialog).save("font_dialog");
      test::press_dialog_button(dialog, IDOK);
    });
    EXPECT_EQ(test::dispatch(kChooseFont, block), 0);
    EXPECT_TRUE(watcher.handled());
  }
  EXPECT_TRUE(effects);
  ASSERT_FALSE(face.empty());
  // Three list words put section 1 at byte 10; the style follows at fixed + 20 and the face at
  // fixed + 26.
  const std::uint8_t* fixed = block.data() + 10;
  EXPECT_GT(get_i16le(fixed + 2), 0);    // average width
  EXPECT_GT(get_i16le(fixed + 4), 0);    // height
  // Size "12" comes back as 120 tenths of a point. Width and height depend on the face and the
  // screen, so they are only required to be positive.
  EXPECT_EQ(get_i16le(fixed + 10), 120);  // points in tenths
  EXPECT_EQ(fixed[20 + 4], 'y');          // underline
  EXPECT_EQ(std::string(fixed + 26, fixed + 58), padded(face, 32));
  EXPECT_TRUE(guards_intact(block));
}

TEST_F(CommonDialogs, ACancelledFontDialogLeavesTheBlock) {
  std::vector<std::uint8_t> block = font_block("Old face", 0);
  {
    test::DialogWatcher watcher([](HWND dialog) { test::press_dialog_button(dialog, IDCANCEL); });
    EXPECT_EQ(test::dispatch(kChooseFont, block), 0);
    EXPECT_TRUE(watcher.handled());
  }
  // A fresh block is the expected value, which also covers the answer word and the guards. Unlike
  // the file dialog, a cancel here clears nothing.
  EXPECT_EQ(block, font_block("Old face", 0));
}

// ---------------------------------------------------------------------------------------
// The colour dialog.

std::vector<std::uint8_t> colour_block(const std::string& kinds) {
  std::string set(24, '\0');
  // Byte 1 of each 8-byte half is its kind; halves that kinds does not reach keep a NUL there and
  // ask for nothing.
  for (std::size_t half = 0; half < kinds.size(); ++half) set[8 * half + 1] = kinds[half];
  return block_of({2, 24, 0}, std::string(2, '\0') + set);
}

void set_colour_values(HWND dialog, int red, int green, int blue) {
  SetDlgItemInt(dialog, kRed, static_cast<UINT>(red), FALSE);
  SetDlgItemInt(dialog, kGreen, static_cast<UINT>(green), FALSE);
  SetDlgItemInt(dialog, kBlue, static_cast<UINT>(blue), FALSE);
}

TEST_F(CommonDialogs, AChosenColourGoesIntoTheAskedHalf) {
  // The first half already has its colour, so the '?' of the second is the one to be answered.
  std::vector<std::uint8_t> block = colour_block("r?");
  {
    test::DialogWatcher watcher([](HWND dialog) {
      set_colour_values(dialog, 10, 20, 30);
      test::WindowPicture(dialog).save("colour_dialog");
      test::press_dialog_button(dialog, IDOK);
    });
    EXPECT_EQ(test::dispatch(kChooseColour, block), 0);
    EXPECT_TRUE(watcher.handled());
  }
  std::vector<std::uint8_t> expected = colour_block("rr");
  // The set starts at byte 12, the second half 8 bytes later, and red, green and blue are its
  // bytes 4 to 6. Its kind has changed from '?' to 'r', which colour_block("rr") supplies.
  expected[12 + 8 + 4] = 10;
  expected[12 + 8 + 5] = 20;
  expected[12 + 8 + 6] = 30;
  EXPECT_EQ(block, expected);
}

TEST_F(CommonDialogs, ACancelledColourDialogLeavesTheAskedHalf) {
  std::vector<std::uint8_t> block = colour_block("??");
  {
    test::DialogWatcher watcher([](HWND dialog) { test::press_dialog_button(dialog, IDCANCEL); });
    EXPECT_EQ(test::dispatch(kChooseColour, block), 0);
    EXPECT_TRUE(watcher.handled());
  }
  // Both marks are still '?', so the caller can tell a cancel from a chosen colour.
  EXPECT_EQ(block, colour_block("??"));
}

// ---------------------------------------------------------------------------------------
// The watchdog: "?TMO" minutes, shortened for the tests.

constexpr unsigned kShortMinuteMs = 200;
// A dialog still open this long after the short minute was left open by the watchdog.
constexpr unsigned kRescueAfterMs = 1500;

// A message box (48) with OK and Cancel; the answer byte.
std::vector<std::uint8_t> ok_cancel_box() {
  // Two texts of 7 and 9 characters stand side by side without a separator; their lengths go into
  // the list so that they can be told apart.
  const std::string variable = "Waiting" "Left open";
  // The answer word takes 2 bytes, L and its five words 12, then come areas of 2 and 4 bytes and
  // the 16 characters, 36 in all. The areas therefore start at bytes 14, 16 and 20.
  std::vector<std::uint8_t> block(2 + 12 + 2 + 4 + variable.size(), 0);
  put_u16le(block.data() + 2, 12);
  put_u16le(block.data() + 4, 2);
  put_u16le(block.data() + 6, 4);
  put_u16le(block.data() + 8, static_cast<std::uint16_t>(variable.size()));
  put_u16le(block.data() + 10, 7);
  put_u16le(block.data() + 12, 9);
  put_u16le(block.data() + 14, 1);
  // The last of these four bytes, at 19, is a '?' that the message box replaces with its answer.
  std::memcpy(block.data() + 16, "i y?", 4);
  std::memcpy(block.data() + 20, variable.data(), variable.size());
  return block;
}

TEST_F(CommonDialogs, TheWatchdogClosesADialogLeftOpenAndTheNextWaitEnds) {
  configure("TMO=1");
  // TMO=1 asks for one minute, which now lasts 200 ms, so the watchdog is due long before the
  // rescue at 1500 ms.
  test::set_watchdog_minute(kShortMinuteMs);
  std::vector<std::uint8_t> colour = colour_block("??");
  std::vector<std::uint8_t> box = ok_cancel_box();
  bool rescued = false;
  {
    // Only a dialog the watchdog left open is answered, long after the short minute.
    test::DialogWatcher rescue([&](HWND dialog) {
      rescued = true;
      // The rescue presses OK and not Cancel, so a rescued dialog would also leave a different
      // answer from one the watchdog closed.
      test::press_dialog_button(dialog, IDOK);
    }, 20000, kRescueAfterMs);
    EXPECT_EQ(test::dispatch(kChooseColour, colour), 0);
  }
  if (kLibraryBuild) {
    // "?TMO" is not read in the library build: no watchdog runs.
    EXPECT_TRUE(rescued);
    EXPECT_TRUE(key_buffer_state().keys.empty());
    return;
  }
  EXPECT_FALSE(rescued);
  EXPECT_EQ(colour, colour_block("??"));  // closed as Escape closes it: a cancel
  // On closing the dialog the watchdog also queues the key -1, which ends the next wait for a key.
  EXPECT_EQ(key_buffer_state().keys, (std::vector<std::int16_t>{-1}));
  // The queue is emptied between the phases so that each -1 found later belongs to the dialog just
  // closed.
  key_buffer_state() = KeyBufferState{};
  {
    test::DialogWatcher rescue([&](HWND dialog) {
      rescued = true;
      test::press_dialog_button(dialog, IDOK);
    }, 20000, kRescueAfterMs);
    EXPECT_EQ(test::dispatch(kMessageBox, box), 0);
  }
  EXPECT_FALSE(rescued);
  // The '?' at byte 19 has become 'c': the box was cancelled, while the rescue's OK would have
  // chosen the other button.
  EXPECT_EQ(box[19], 'c');
  EXPECT_EQ(key_buffer_state().keys, (std::vector<std::int16_t>{-1}));
  key_buffer_state() = KeyBufferState{};
  {
    // A failure box has only OK, which Escape presses.
    test::DialogWatcher rescue([&](HWND dialog) {
      rescued = true;
      test::press_dialog_button(dialog, IDOK);
    }, 20000, kRescueAfterMs);
    show_message_box("Left open", "Failure");
  }
  EXPECT_FALSE(rescued);
  EXPECT_EQ(key_buffer_state().keys, (std::vector<std::int16_t>{-1}));
}

// A modeless dialog of this thread that counts the closing commands it is sent.
std::atomic<int> closings_seen{0};

// Answering TRUE marks a closing command as handled, so the dialog counts it and stays open. A
// second command would therefore be counted too, and the tests can still check the window
// afterwards.
INT_PTR CALLBACK counting_dialog(HWND, UINT message, WPARAM wparam, LPARAM) {
  if ((message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) || message == WM_CLOSE) {
    ++closings_seen;
    return TRUE;
  }
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

HWND open_counting_dialog() {
  // The template is read as raw words: style, extended style, no controls, position, a size of 80
  // by 40, then empty menu, class and title. Windows wants it aligned on 4 bytes, which an array
  // of WORD alone does not promise.
  alignas(4) static const WORD dialog_template[] = {
      LOWORD(WS_POPUP | WS_VISIBLE), HIWORD(WS_POPUP | WS_VISIBLE), 0, 0, 0, 0, 0, 80, 40, 0, 0, 0};
  // The counter is shared by the dialogs opened here, so it starts again from zero before each
  // window exists.
  closings_seen = 0;
  return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(dialog_template),
                                    nullptr, counting_dialog, 0);
}

void pump_for(unsigned milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  // The signed difference stays right when the tick count wraps round to zero, where comparing the
  // two counts directly would end the loop at once or far too late.
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    // The short sleep keeps the loop from using a whole processor while it waits.
    Sleep(5);
  }
}

TEST_F(CommonDialogs, ADialogOpenBeforeTheWatchIsNotClosedByIt) {
  if (kLibraryBuild) GTEST_SKIP() << "no watchdog in the library build";
  configure("TMO=1");
  test::set_watchdog_minute(kShortMinuteMs);
  // This dialog has to be open before the dispatch starts the watch; it belongs to the same
  // process and thread, so only its age tells it apart from the colour dialog.
  HWND before = open_counting_dialog();
  ASSERT_NE(before, nullptr);
  std::vector<std::uint8_t> colour = colour_block("??");
  bool rescued = false;
  {
    test::DialogWatcher rescue([&](HWND dialog) {
      rescued = true;
      test::press_dialog_button(dialog, IDOK);
    }, 20000, kRescueAfterMs, before);
    EXPECT_EQ(test::dispatch(kChooseColour, colour), 0);
  }
  // A closing command that was posted reaches the window only when messages are dispatched, so the
  // counter means nothing until this has run.
  pump_for(50);
  EXPECT_FALSE(rescued);
  EXPECT_EQ(closings_seen.load(), 0);
  EXPECT_TRUE(IsWindowVisible(before));
  // The -1 shows that the watchdog did fire, so the untouched dialog is not just the result of a
  // watch that never ran out.
  EXPECT_EQ(key_buffer_state().keys, (std::vector<std::int16_t>{-1}));
  DestroyWindow(before);
}

// The dialog is answered by the user at about the moment the time-out fires: whichever comes
// first closes it, and once the dialog has returned nothing more is posted.
TEST_F(CommonDialogs, ADialogAnsweredAsTheTimeOutFiresGetsNothingAfterItReturns) {
  configure("TMO=1");
  // With a minute of 40 ms and answers delayed by 0, 5, 10 up to 75 ms, the rounds fall on both
  // sides of the time-out and close to it.
  test::set_watchdog_minute(40);
  for (unsigned round = 0; round < 16; ++round) {
    std::vector<std::uint8_t> colour = colour_block("??");
    {
      test::DialogWatcher user([](HWND dialog) { test::press_dialog_button(dialog, IDOK); }, 20000, round * 5);
      EXPECT_EQ(test::dispatch(kChooseColour, colour), 0) << round;
    }
    // Byte 13 is the kind of the first half: 'r' after OK, still '?' after a cancel.
    const bool answered_ok = colour[12 + 1] == 'r';
    const std::vector<std::int16_t> keys = key_buffer_state().keys;
    // Either side may win, so both outcomes are accepted. More than one -1, or another key, is
    // not.
    EXPECT_TRUE(keys.empty() || keys == std::vector<std::int16_t>{-1}) << round;
    if (kLibraryBuild) {
      EXPECT_TRUE(answered_ok) << round;
      EXPECT_TRUE(keys.empty()) << round;
    }
    if (!answered_ok) {
      EXPECT_EQ(keys, std::vector<std::int16_t>{-1}) << round;  // only the watchdog cancels
    }
    key_buffer_state() = KeyBufferState{};
    // The new dialog stands where a late closing command could hit it. It is watched for 60 ms,
    // longer than the 40 ms minute, so a watch still running would have fired by then.
    HWND after = open_counting_dialog();
    ASSERT_NE(after, nullptr);
    pump_for(60);
    EXPECT_EQ(closings_seen.load(), 0) << round;
    DestroyWindow(after);
  }
}

WDX_CHILD_SCENARIO(other_program_box) {
  const int answer = MessageBoxA(nullptr, "Stay open", "Other program", MB_OKCANCEL | MB_TASKMODAL);
  // The answer is printed because the parent process can learn it only from the child's output; OK
  // is 1 and Cancel is 2.
  std::printf("answer %d\n", answer);
  return 0;
}

TEST_F(CommonDialogs, TheWatchdogLeavesTheDialogOfAnotherProgram) {
  if (kLibraryBuild) GTEST_SKIP() << "no watchdog in the library build";
  configure("TMO=1");
  test::set_watchdog_minute(kShortMinuteMs);
  test::ChildResult child;
  // The child runs on a thread of its own, since its box stays open until this test answers it
  // further down.
  std::thread other([&] {
    test::ChildOptions options;
    options.timeout_ms = 30000;
    child = test::run_child("other_program_box", options);
  });
  HWND other_box = nullptr;
  // Up to 750 tries of 20 ms give the child about 15 seconds to show its box, half of its own time
  // limit. "#32770" is the window class Windows uses for dialogs.
  for (int tries = 0; tries < 750 && other_box == nullptr; ++tries) {
    other_box = FindWindowA("#32770", "Other program");
    if (other_box == nullptr) Sleep(20);
  }
  ASSERT_NE(other_box, nullptr);
  // The other program's box is what the desktop last had in front.
  SetForegroundWindow(other_box);
  std::vector<std::uint8_t> colour = colour_block("??");
  bool rescued = false;
  {
    test::DialogWatcher rescue([&](HWND dialog) {
      rescued = true;
      test::press_dialog_button(dialog, IDOK);
    }, 20000, kRescueAfterMs);
    // The watchdog has to pick the colour dialog of this process although the other program's box
    // was put in front.
    EXPECT_EQ(test::dispatch(kChooseColour, colour), 0);
  }
  EXPECT_FALSE(rescued);
  EXPECT_TRUE(IsWindow(other_box));
  // Posting does not wait for the other process, so this thread goes straight on to the join.
  PostMessageA(other_box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(other_box, IDOK)));
  // The thread writes the child's result, so it must have ended before the output is read.
  other.join();
  // Answer 1 is the OK posted above; a box closed by the watchdog would have reported 2 for
  // Cancel.
  EXPECT_NE(child.output.find("answer 1"), std::string::npos) << child.output;
}

}  // namespace
}  // namespace wdx
