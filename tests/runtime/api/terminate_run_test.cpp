// terminate ends a run so that the next one starts as a fresh process does: a run of the
// windowless function codes, terminate, and the same run again in the same process answer the
// same blocks and leave the same files.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "tests/runtime/model/panel_fixtures.h"
#include "tests/support/test_support.h"

namespace wdx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One call of a run. The block is kept as the runtime left it after the call; the step name is for
// the message when the two runs differ.
struct Answer {
  std::string step;
  int result = 0;
  Bytes block;
};

struct Run {
  std::vector<Answer> answers;
  std::map<std::string, std::string> files;  // what the run left in its folder, by name
};

// A block whose length list is `list` bytes long: the given words, then zeros; areas zeroed.
Bytes listed_block(std::uint16_t list, const std::vector<std::uint16_t>& words) {
  std::size_t areas = 0;
  for (std::uint16_t length : words) areas += length;
  // The areas start at offset 2 + list: listed_block(30, {48, 76, 200}) has 356 bytes, with areas
  // at 32, 80 and 156. The list must be at least 2 + 2 * words.size() bytes long, or the words
  // would run into the areas.
  Bytes block(2u + list + areas, 0);
  put_u16le(&block.at(2), list);
  for (std::size_t i = 0; i < words.size(); ++i) put_u16le(&block.at(4 + 2 * i), words[i]);
  return block;
}

// A block whose length list holds exactly the area lengths.
Bytes area_block(const std::vector<std::uint16_t>& lengths) {
  // The list counts its own length word: for {50, 38, 80, 0} it is 2 + 2 * 4 = 10 bytes, so the
  // areas begin at 12, 62 and 100.
  return listed_block(static_cast<std::uint16_t>(2 + 2 * lengths.size()), lengths);
}

Bytes name_block(const std::string& name) {
  Bytes block(10, 0);
  const auto bytes = name8(name);
  std::memcpy(block.data() + 2, bytes.data(), 8);
  return block;
}

Bytes text_block(const std::string& text, std::uint16_t room) {
  Bytes block(4 + room, ' ');
  // The fill above put spaces into the header as well, so the return code has to be zeroed
  // separately.
  put_u16le(block.data(), 0);
  put_u16le(block.data() + 2, room);
  std::memcpy(block.data() + 4, text.data(), std::min<std::size_t>(text.size(), room));
  return block;
}

Bytes library_block(const std::string& letters, const std::string& path) {
  // The list is 10 bytes, so the areas of 2, 260 and 260 bytes lie at 12, 14 and 274. Neither
  // letters nor path is cut: at most 2 and 260 characters fit.
  Bytes block = listed_block(10, {0, 2, 260, 260});
  std::memcpy(block.data() + 12, letters.data(), letters.size());
  std::memset(block.data() + 14, ' ', 260);
  std::memcpy(block.data() + 14, path.data(), path.size());
  return block;
}

Bytes window_block(const std::string& name) {
  Bytes block = area_block({50, 38, 80, 0});
  put_i16le(block.data() + 12 + 8, 80);
  put_i16le(block.data() + 12 + 10, 25);
  const auto bytes = name8(name);
  std::memcpy(block.data() + 62, bytes.data(), 8);
  block[62 + 29] = 'y';  // no Windows window
  return block;
}

// Works on its own copy: the first two bytes of the record become the return code of the request.
Bytes as_put_block(Bytes record) {
  put_u16le(record.data(), 0);
  return record;
}

Bytes panel_get_block(const std::string& name) {
  Bytes block = listed_block(30, {48, 76, 200});
  const auto bytes = name8(name);
  std::memcpy(block.data() + 2 + 30 + 48, bytes.data(), 8);
  return block;
}

// The help key of the current panel as a number: set-property and get-property.
Bytes property_block(const std::string& value) {
  Bytes block = area_block({6, 16, 8});
  // The areas lie at 10, 16 and 32. The text copied here must be exactly 16 bytes long, the size
  // of the second; the third holds the value, padded with blanks to 8 bytes.
  std::memcpy(block.data() + 10 + 6, "PN 0001400000N  ", 16);
  std::memset(block.data() + 10 + 22, ' ', 8);
  std::memcpy(block.data() + 10 + 22, value.data(), value.size());
  return block;
}

// A menu of three items: [return code][nine header words][count][name][items of 22 bytes].
Bytes menu_block(const std::string& name, bool with_items) {
  constexpr std::uint16_t kItem = 22;
  Bytes block(2 + 18 + 2 + 18 + 3 * kItem, 0);
  const std::uint16_t header[9] = {18, 2, 18, 3 * kItem, 6, 2, 14, 2, 12};
  for (std::size_t i = 0; i < 9; ++i) put_u16le(block.data() + 2 + 2 * i, header[i]);
  const auto bytes = name8(name);
  std::memcpy(block.data() + 22, bytes.data(), 8);
  // Without items the count stays 0, but the block keeps its full size, with zeroed room for three
  // items in the answer.
  if (!with_items) return block;
  put_u16le(block.data() + 20, 3);
  const char* texts[] = {"~File       ", "~Open       ", "E~xit       "};
  const std::int16_t ids[] = {1, 11, 12}, parents[] = {0, 1, 1};
  for (std::size_t i = 0; i < 3; ++i) {
    std::uint8_t* at = block.data() + 40 + i * kItem;
    put_i16le(at, ids[i]);
    put_i16le(at + 2, parents[i]);
    at[6] = i == 0 ? 's' : 'x';
    at[7] = ' ';
    // Each text has exactly 12 bytes, blanks included, and ends at byte 22 of its item, where the
    // next item begins.
    std::memcpy(at + 10, texts[i], 12);
  }
  return block;
}

Bytes font_block(std::int16_t id, const std::string& face) {
  Bytes block = area_block({20, 6, 30});
  put_i16le(block.data() + 10, id);
  put_i16le(block.data() + 14, 16);
  // Writes 5 of the second area's 6 bytes; the sixth stays zero. The face name starts at 36, in
  // the third area, and must fit in 30 bytes.
  std::memcpy(block.data() + 30, "vb   ", 5);
  std::memset(block.data() + 36, ' ', 30);
  std::memcpy(block.data() + 36, face.data(), face.size());
  return block;
}

Bytes colour_block(std::uint16_t id, std::uint8_t red) {
  Bytes block = area_block({2, 24, 8});
  put_u16le(block.data() + 10, id);
  block[12 + 1] = 'r';
  block[12 + 4] = red;
  block[12 + 9] = 'r';
  block[12 + 12] = 255;
  std::memcpy(block.data() + 36, "colour  ", 8);
  return block;
}

// A record for write-record: its u16 length, then its bytes.
Bytes small_record() {
  Bytes block(16, 0);
  put_u16le(block.data(), 16);
  std::memcpy(block.data() + 2, "loose record", 12);
  return block;
}

// get-next-field, get-next-static and get-next-group blocks; 0xFFFF in the return code
// starts the walk again.
Bytes restarted(Bytes block) {
  put_u16le(block.data(), 0xFFFF);
  return block;
}
// Without restarted() the return code of these blocks is 0, which continues a walk instead of
// starting it.
Bytes field_walk_block() { return listed_block(30, {52, 74, 256}); }
Bytes static_walk_block() { return listed_block(10, {12, 4, 64, 0}); }
Bytes group_walk_block() { return listed_block(12, {14, 48, 64, 0, 0}); }

// The caller's data area of set-data-pointer stays where it is for both runs.
std::array<std::uint8_t, 16> caller_data;

class Recorder {
 public:
  void call(const std::string& step, std::int16_t code, Bytes block) {
    // The answer is written into this function's own copy of the block, so a caller can pass the
    // same request again later, as windowless_run does with loaded_walk.
    const int result = call_wdxd(code, block.data());
    run_.answers.push_back({step, result, std::move(block)});
  }
  // For blocks the runtime keeps the address of: they stay where the caller has them.
  void call_in_place(const std::string& step, std::int16_t code, std::uint8_t* block, std::size_t size) {
    const int result = call_wdxd(code, block);
    run_.answers.push_back({step, result, Bytes(block, block + size)});
  }
  // Gives access to the latest answer, from which windowless_run builds some of its later
  // requests. A reference into answers may not survive the next call, since adding an answer can
  // reallocate the vector.
  Run& run() { return run_; }

 private:
  Run run_;
};

std::map<std::string, std::string> take_files() {
  std::map<std::string, std::string> files;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("*", &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    std::string contents;
    // Binary mode keeps the bytes as written. A file that cannot be opened is still listed, with
    // empty contents.
    if (FILE* file = std::fopen(found.cFileName, "rb")) {
      char buffer[4096];
      for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) contents.append(buffer, got);
      std::fclose(file);
    }
    files[found.cFileName] = contents;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  // The next run finds the folder as this one did.
  for (const auto& [name, contents] : files) DeleteFileA(name.c_str());
  return files;
}

// Every windowless kind of request, in an order that lets each walk and remembered name
// of the run before show: a continued walk, a write-record and a continued name walk come
// before anything of this run starts them.
Run windowless_run() {
  Recorder r;
  const PanelSpec every = every_kind_of_item("EVERY");
  r.call("get-version", 64, text_block("", 10));
  r.call("get-configuration-value", 147, text_block("WDXDEC", 8));
  r.call("create-file", 24, library_block("w", "first.pan"));
  r.call("write-record before any read-record", 125, small_record());
  r.call("open-window", 0, window_block("MAIN"));
  r.call("put-panel", 5, as_put_block(panel_record_bytes(every)));
  for (const FieldSpec& field : every.fields) r.call("put-field", 7, as_put_block(field_record_bytes(field)));
  for (const Bytes& item : every.statics) r.call("put-static", 9, as_put_block(item));
  for (const GroupSpec& group : every.groups) r.call("put-group", 28, as_put_block(group_record_bytes(group)));
  for (const RepeatGroupSpec& group : every.repeat_groups) {
    r.call("put-repeat-group", 20, as_put_block(repeat_group_record_bytes(group)));
  }
  // These three walks are continued before this run has started them. A position left over from
  // before terminate would change the answers in the second run.
  r.call("get-next-field continued", 67, field_walk_block());
  r.call("get-next-static continued", 68, static_walk_block());
  r.call("get-next-group continued", 69, group_walk_block());
  r.call("get-next-field restarted", 67, restarted(field_walk_block()));
  r.call("get-next-field", 67, field_walk_block());
  r.call("get-next-field", 67, field_walk_block());
  r.call("get-next-static restarted", 68, restarted(static_walk_block()));
  r.call("get-next-static", 68, static_walk_block());
  r.call("get-next-group restarted", 69, restarted(group_walk_block()));
  r.call("get-field-count", 138, Bytes(2, 0));
  r.call("get-panel", 6, panel_get_block("EVERY"));
  r.call("set-property", 93, property_block("123"));
  r.call("get-property", 121, property_block(""));
  r.call("get-window", 34, window_block("MAIN"));
  put_u64le(caller_data.data(), 0x1122334455667788ull);
  r.call_in_place("set-data-pointer", 13, caller_data.data(), caller_data.size());
  Bytes pointer(8, 0);
  r.call("get-data-pointer", 14, pointer);
  r.call("put-menu", 17, menu_block("MAINMENU", true));
  r.call("get-menu", 38, menu_block("", false));
  r.call("write-menu", 26, Bytes(2, 0));
  r.call("put-font", 30, font_block(3, "Arial"));
  r.call("put-font", 30, font_block(0, "Courier New"));
  r.call("get-font", 31, font_block(3, ""));
  r.call("put-colour", 40, colour_block(0, 10));
  r.call("put-colour", 40, colour_block(0, 20));
  r.call("get-colour", 45, colour_block(11, 0));
  r.call("save-fonts", 32, Bytes(2, 0));
  r.call("save-colours", 41, Bytes(2, 0));
  r.call("write-panel", 22, Bytes(2, 0));
  Bytes query(12, 0);
  const auto every_name = name8("EVERY");
  std::memcpy(query.data() + 4, every_name.data(), 8);
  // Asks for the record's size first: the name is at offset 4, and the length is read from the
  // first four bytes of the answer.
  r.call("read-record length", 124, query);
  const std::uint32_t length = get_u32le(r.run().answers.back().block.data());
  // At least 10 bytes, since the name goes to bytes 2 to 9 even when the length query answers
  // less.
  Bytes record(std::max<std::uint32_t>(length, 10), 0);
  std::memcpy(record.data() + 2, every_name.data(), 8);
  r.call("read-record", 124, record);
  Bytes memory_panel;
  memory_panel.insert(memory_panel.end(), {0, 0});
  const auto memory_name = name8("INMEMORY");
  memory_panel.insert(memory_panel.end(), memory_name.begin(), memory_name.end());
  const Bytes image = panel_image(every_kind_of_item("INMEMORY"));
  memory_panel.insert(memory_panel.end(), image.begin(), image.end());
  memory_panel.insert(memory_panel.end(), {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  memory_panel.resize(memory_panel.size() + 32, 0);
  static Bytes kept_memory_panel;  // the runtime keeps pointers into it while it is in use
  // The copy is static because the runtime is still using it when this function returns; terminate
  // comes later. The second run fills it again after that.
  kept_memory_panel = memory_panel;
  r.call_in_place("add-memory-panel", 128, kept_memory_panel.data(), kept_memory_panel.size());
  r.call("open-window", 0, window_block("SECOND"));
  r.call("load-panel", 2, name_block("EVERY"));
  r.call("next-record-name continued", 56, name_block("EVERY"));
  Bytes loaded_walk = name_block("");
  loaded_walk[2] = 0xFF;
  r.call("next-record-name over loaded panels", 56, loaded_walk);
  Bytes library_walk = name_block("");
  // Zero bytes in place of a name ask for the walk over the library, as 0xFF does for the loaded
  // panels.
  std::memset(library_walk.data() + 2, 0, 8);
  r.call("next-record-name over the library", 56, library_walk);
  // The last answer serves as the next request. It is copied into the parameter before the
  // recorder adds another answer, so the growing vector does not disturb it.
  r.call("next-record-name", 56, r.run().answers.back().block);
  // This walk is still open when terminate runs. If it survived, the continued next-record-name of
  // the second run would answer differently from that of the first.
  r.call("next-record-name over loaded panels, left running", 56, loaded_walk);
  r.call("set-library-base-name", 83, name_block("BASENAME"));
  r.call("set-file-request-callback", 126, Bytes(8, 0));
  r.call("write-trace", 135, text_block("nothing traced\n", 15));
  Bytes batch(4 + 2 + 14, 0);
  // 16 bytes follow this word: the function code 64 and a 14-byte get-version block. The block's
  // size, 14, stands where its return code would be, and 10 is the room for its text.
  put_u16le(batch.data() + 2, 16);
  put_u16le(batch.data() + 4, 64);
  put_u16le(batch.data() + 6, 14);
  put_u16le(batch.data() + 8, 10);
  r.call("call-batch of get-version", 145, batch);
  r.call("delete-font", 122, font_block(3, ""));
  r.call("delete-colour", 123, colour_block(11, 0));
  r.call("delete-record", 60, name_block("MAINMENU"));
  r.call("close-window", 12, Bytes(2, 0));
  r.call("close-file", 23, Bytes(2, 0));
  // Comes after close-window and close-file, so that the run is done with its library before the
  // files are read and deleted.
  r.run().files = take_files();
  return r.run();
}

// Exit code 0 means that both runs agree, 1 that terminate failed and 2 that something differs.
// The printed lines reach the test as the child's output.
WDX_CHILD_SCENARIO(run_terminate_run) {
  const Run first = windowless_run();
  Bytes none(2, 0);
  if (call_wdxd(16, none.data()) != 0) {
    std::printf("terminate did not answer 0\n");
    return 1;
  }
  const Run second = windowless_run();
  int differences = 0;
  for (std::size_t i = 0; i < first.answers.size() && i < second.answers.size(); ++i) {
    const Answer& a = first.answers[i];
    const Answer& b = second.answers[i];
    if (a.result != b.result || a.block != b.block) {
      std::printf("step %zu (%s) answers %d, after terminate %d%s\n", i, a.step.c_str(), a.result, b.result,
                  a.block != b.block ? " with another block" : "");
      ++differences;
    }
  }
  if (first.answers.size() != second.answers.size()) ++differences;
  for (const auto& [name, contents] : first.files) {
    const auto other = second.files.find(name);
    if (other == second.files.end() || other->second != contents) {
      std::printf("file %s differs after terminate\n", name.c_str());
      ++differences;
    }
  }
  // The loop above looks up the first run's files in the second, so it cannot see a file that only
  // the second run left; the count can.
  if (second.files.size() != first.files.size()) {
    std::printf("%zu files after terminate, %zu before\n", second.files.size(), first.files.size());
    ++differences;
  }
  std::printf("%zu steps, %zu files\n", first.answers.size(), first.files.size());
  return differences == 0 ? 0 : 2;
}

// A child process makes the scenario's first run the first of its process, whatever other tests
// ran here. It needs a folder of its own, because take_files deletes the files it finds in the
// current one.
TEST(Terminate, TheNextRunAnswersAndWritesAsTheFirstRunOfTheProcess) {
  TempDir folder;
  ChildOptions options;
  options.working_directory = folder.path();
  // Variables set on the machine that runs the tests would be inherited by the child and could
  // change its answers.
  options.unset_environment = {"WDXDBG", "WDXCFG", "WDXDIR", "WDXDEC", "WDXNUM", "WDXLNG"};
  const ChildResult child = run_child("run_terminate_run", options);
  EXPECT_EQ(child.exit_code, 0) << child.output;
}

}  // namespace
}  // namespace wdx::test
