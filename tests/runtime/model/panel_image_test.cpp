// The panel image: the two header forms, the checks of a stored image, the widening of the
// program length and count, and the current-panel offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::FreshRuntime;
using test::ImageForm;
using test::PanelSpec;

// A block holding an image, made current.
std::uint8_t* make_current_block(const std::vector<std::uint8_t>& image) {
  // The image starts kImageOffset bytes into the block, so the allocation covers that lead and the
  // image together. The length is stored before select_panel runs, because select_panel is handed
  // nothing but the block.
  std::uint8_t* block = alloc_block(panel_block::kImageOffset + static_cast<std::uint32_t>(image.size()));
  std::memcpy(block + panel_block::kImageOffset, image.data(), image.size());
  panel_block::ImageLength::put(block, static_cast<std::uint32_t>(image.size()));
  select_panel(block);
  return block;
}

class PanelImage : public FreshRuntime {};

// Builds one spec in both header forms and expects the widened old image to equal the current one
// in every byte. Both images pass the check first, so a later mismatch points at the widening and
// not at the fixture.
TEST_F(PanelImage, AnOldImageWidensToItsCurrentTwinByteForByte) {
  const PanelSpec spec = test::every_kind_of_item("TWIN");
  const std::vector<std::uint8_t> old_image = test::panel_image(spec, ImageForm::old);
  const std::vector<std::uint8_t> current = test::panel_image(spec, ImageForm::current);
  ASSERT_EQ(check_panel_image(old_image.data(), static_cast<std::uint32_t>(old_image.size())), nullptr);
  ASSERT_EQ(check_panel_image(current.data(), static_cast<std::uint32_t>(current.size())), nullptr);

  std::uint8_t* block = make_current_block(old_image);
  // Widening may hand back another block, so the result replaces the pointer passed in.
  block = extend_panel_header(block);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(test::current_image(), current);
  // The 16-bit value at offset 10 of the old header is the byte size of the offset table. Turning
  // 2-byte entries into 4-byte ones adds that size once more, and going from 8 to 12 header words
  // adds 8 bytes. With fields numbered 1 to 10 the growth would be 20 + 8 = 28.
  const std::uint32_t growth = get_u16le(old_image.data() + 10) + 8;
  EXPECT_EQ(get_u32le(test::current_image().data() + 20), old_image.size() + growth);
  EXPECT_EQ(runtime_context().panel.offset_table_size, 4u * spec.fields.size());

  // A current image is left as it is.
  EXPECT_EQ(extend_panel_header(block), block);
}

// Each case breaks one thing and expects the message of one check. A case must leave intact
// whatever the earlier checks look at, or it would get their message instead of its own.
TEST_F(PanelImage, ChecksNameTheBrokenInvariant) {
  const PanelSpec spec = test::every_kind_of_item("BROKEN");
  const std::vector<std::uint8_t> sound = test::panel_image(spec);
  // The header takes 4 bytes and 12 words, 4 + 2 * 12 = 28. The panel record, statics, fields and
  // offset table follow in that order, so each start is the previous one plus the size the header
  // states.
  const std::uint32_t record = 28;
  const std::uint32_t statics = record + get_u16le(sound.data() + 4);
  const std::uint32_t fields = statics + get_u16le(sound.data() + 6);
  const std::uint32_t table = fields + get_u32le(sound.data() + 24);
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* problem;
  };
  // A count of 0xFFFF must fail as a header too long for the image, so it is taken as 65535 words,
  // or 131074 bytes, and not as a negative number. The fields size 0xFFFFFFF0 would let a 32-bit
  // sum wrap round. The odd-list case moves one byte between two sizes, which keeps the sum right
  // and lets the whole-words check be reached.
  const Case cases[] = {
      {"all zero", [](auto& b) { std::fill(b.begin(), b.end(), 0); }, "the header word count is neither 8 nor 12 or more"},
      {"k = 10", [](auto& b) { put_u16le(b.data() + 2, 10); }, "the header word count is neither 8 nor 12 or more"},
      {"k = -1", [](auto& b) { put_u16le(b.data() + 2, 0xFFFF); }, "the image is shorter than its header"},
      {"total too long", [](auto& b) { put_u32le(b.data() + 20, static_cast<std::uint32_t>(b.size() + 2)); },
       "the stated image length differs from the image"},
      {"areas beyond the image", [](auto& b) { put_u16le(b.data() + 6, static_cast<std::uint16_t>(get_u16le(b.data() + 6) + 2)); },
       "the areas and the header do not sum to the image length"},
      {"fields area of 4 GB", [](auto& b) { put_u32le(b.data() + 24, 0xFFFFFFF0u); },
       "the areas and the header do not sum to the image length"},
      {"a field record of length 0", [=](auto& b) { put_u16le(b.data() + fields, 0); },
       "a record of the fields area does not hold together"},
      {"a static record past its area", [=](auto& b) { put_u16le(b.data() + statics, 0x7000); },
       "a record of the statics area does not hold together"},
      {"sections past the record", [=](auto& b) { put_u16le(b.data() + fields + 4, 400); },
       "a record of the fields area does not hold together"},
      {"a table entry inside a record", [=](auto& b) { put_u32le(b.data() + table, 3); },
       "an offset table entry points at no field record"},
      {"a table entry past the area", [=](auto& b) { put_u32le(b.data() + table, 0x10000); },
       "an offset table entry points at no field record"},
      {"the panel record header too short", [=](auto& b) { put_u16le(b.data() + record + 2, 10); },
       "the panel record header is too short"},
      {"the panel record shorter than its sections", [=](auto& b) { put_u16le(b.data() + record, static_cast<std::uint16_t>(get_u16le(b.data() + record) - 2)); },
       "the panel record does not hold together"},
      {"the panel record shorter than its area",
       [](auto& b) {
         // Two bytes move from the statics size to the record size. The sum of the areas stays
         // right, so the sum check passes and the record is found to be shorter than its area.
         put_u16le(b.data() + 4, static_cast<std::uint16_t>(get_u16le(b.data() + 4) + 2));
         put_u16le(b.data() + 6, static_cast<std::uint16_t>(get_u16le(b.data() + 6) - 2));
       },
       "the panel record does not fill its area"},
      {"texts past the panel record texts", [=](auto& b) { put_u16le(b.data() + record + 10, 500); },
       "the panel record texts reach past their part"},
      {"an odd tab-order list", [](auto& b) { put_u16le(b.data() + 14, static_cast<std::uint16_t>(get_u16le(b.data() + 14) - 1)); put_u16le(b.data() + 16, static_cast<std::uint16_t>(get_u16le(b.data() + 16) + 1)); },
       "a field list is not whole words"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one damage from hiding the next.
    std::vector<std::uint8_t> image = sound;
    c.damage(image);
    const char* problem = check_panel_image(image.data(), static_cast<std::uint32_t>(image.size()));
    EXPECT_STREQ(problem, c.problem) << c.what;
  }
  EXPECT_EQ(check_panel_image(sound.data(), static_cast<std::uint32_t>(sound.size())), nullptr);
  // Three bytes end in the middle of the word count at bytes 2 and 3, so the length has to be
  // tested before the count is read.
  EXPECT_STREQ(check_panel_image(sound.data(), 3), "the image is shorter than its header");
}

// One field is enough, because the table needs entries up to the highest field number. 20000
// entries of 2 bytes are 40000 and fit a 16-bit size; at 4 bytes each they are 80000 and do not.
TEST_F(PanelImage, AnOldOffsetTableTooLargeToWidenIsRefused) {
  PanelSpec spec;
  test::FieldSpec last;
  last.number = 20000;
  last.name = "LAST";
  last.program_length = 2;
  spec.fields.push_back(last);
  const std::vector<std::uint8_t> image = test::panel_image(spec, ImageForm::old);
  EXPECT_STREQ(check_panel_image(image.data(), static_cast<std::uint32_t>(image.size())),
               "the old offset table cannot be widened");
}

TEST_F(PanelImage, TheProgramLengthAndCountWidenFrom32768) {
  PanelSpec spec;
  spec.header_length = 20;
  spec.fixed_length = 40;
  spec.texts = {"D", "T", "", "", "", "message", "", ""};
  make_current_block(test::panel_image(spec));
  // The view is built anew on each call, since widening moves the sections of the record and a
  // view kept from before would point at old places.
  const auto record = [] { return view_panel_record(runtime_context().panel.block + runtime_context().panel.record); };

  ASSERT_EQ(set_program_length(32767), 0);
  EXPECT_EQ(record().fixed_length, 40);
  EXPECT_EQ(record().header_length, 20);
  EXPECT_EQ(get_program_length(), 32767u);

  const std::size_t before = test::current_image().size();
  // 32767 is the last value a signed 16-bit word holds. One more makes the record grow: the header
  // from 20 to 30 bytes and the fixed part from 40 to 44.
  ASSERT_EQ(set_program_length(32768), 0);
  EXPECT_EQ(record().header_length, 30);
  EXPECT_EQ(record().fixed_length, 44);
  // The header begins 2 bytes into the record, so these are its words 13 and 14: the marker -1 and
  // the fixed length from before the widening.
  EXPECT_EQ(get_i16le(record().base + 28), -1);
  EXPECT_EQ(get_u16le(record().base + 30), 40);
  // The old 16-bit word now holds -1, and the real length is read from the four bytes added to the
  // fixed part.
  EXPECT_EQ(panel_fixed::ProgramLength::get(record().fixed), -1);
  EXPECT_EQ(get_program_length(), 32768u);
  EXPECT_EQ(record().text_length(5), 7u);
  std::vector<std::uint8_t> image = test::current_image();
  // 10 header bytes and 4 fixed bytes make 14. The count below needs 4 more, as the header is
  // already wide, which gives 18.
  EXPECT_EQ(image.size(), before + 14);
  EXPECT_EQ(check_panel_image(image.data(), static_cast<std::uint32_t>(image.size())), nullptr);

  ASSERT_EQ(set_program_count(40000), 0);
  EXPECT_EQ(record().fixed_length, 48);
  EXPECT_EQ(get_program_count(), 40000u);
  EXPECT_EQ(get_program_length(), 32768u);
  image = test::current_image();
  EXPECT_EQ(image.size(), before + 18);
  EXPECT_EQ(check_panel_image(image.data(), static_cast<std::uint32_t>(image.size())), nullptr);
}

// Text lengths start at header byte 8, two bytes each. Text 6 is at bytes 20 and 21, inside a
// header of 22; text 7 would be at byte 22, which already belongs to the fixed part and must not
// be read as a length.
TEST_F(PanelImage, ATextTheHeaderDoesNotReachHasLengthZero) {
  PanelSpec spec;
  spec.header_length = 22;
  spec.texts = {"D", "T", "", "", "", "five", "six", "seven"};
  make_current_block(test::panel_image(spec));
  const PanelRecordView view = view_panel_record(runtime_context().panel.block + runtime_context().panel.record);
  EXPECT_EQ(view.text_length(6), 3u);
  EXPECT_EQ(view.text_length(7), 0u);
}

TEST_F(PanelImage, APanelWithoutFieldsHasAnEmptyTableAndNoFieldStateBytes) {
  PanelSpec spec;
  spec.name = "EMPTY";
  std::vector<std::uint8_t> list = test::memory_list({{"EMPTY", test::panel_image(spec)}});
  ASSERT_EQ(add_memory_panel(list.data(), 0), 0);
  ASSERT_EQ(get_or_load_panel(test::name8("EMPTY").data()), 0);
  const CurrentPanel& panel = runtime_context().panel;
  EXPECT_EQ(panel.offset_table_size, 0u);
  EXPECT_EQ(current_tab_order_count(), 0);
  // The runtime area holds its fixed portion and nothing per field, so its end is exactly
  // kFixedSize past its start.
  EXPECT_EQ(panel_block::RuntimeSize::get(panel.block), panel_runtime::kFixedSize);
  EXPECT_EQ(panel.runtime_end, panel.runtime_area + panel_runtime::kFixedSize);
}

TEST_F(PanelImage, APutFieldThatWidensThePanelRecordRaisesTheCountOfTheSamePut) {
  PanelSpec spec;
  spec.header_length = 20;
  spec.fixed_length = 40;
  std::uint8_t* block = make_current_block(test::panel_image(spec));
  test::FieldDef first;
  first.base_words = {{20, 1}};
  std::vector<std::uint8_t> put_first = test::field_put_block(first);
  ASSERT_EQ(set_field_definition(put_first.data()), 0);
  // Program offset 32000 and length 768 reach 32768: the record widens in the same put.
  test::FieldDef wide;
  wide.row = 1;
  wide.program_length = 768;
  wide.base_words = {{14, 32000}, {20, 2}};
  std::vector<std::uint8_t> put_wide = test::field_put_block(wide);
  ASSERT_EQ(set_field_definition(put_wide.data()), 0);
  const CurrentPanel& panel = runtime_context().panel;
  const PanelRecordView view = view_panel_record(panel.block + panel.record);
  EXPECT_EQ(view.header_length, 30);
  EXPECT_EQ(view.fixed_length, 44);
  // Both puts are counted. The widening shifts the fixed part within the record, so the count has
  // to be written through an address found after it.
  EXPECT_EQ(panel_fixed::ProgramCount::get(view.fixed), 2);
  EXPECT_EQ(get_program_length(), 32768u);
  EXPECT_EQ(check_panel_image(panel.block + panel_block::kImageOffset, panel_block::ImageLength::get(panel.block)),
            nullptr);
  // The block comes from the context, because the address in `block` dates from before the puts
  // made the image grow.
  free_block(runtime_context().panel.block);
  (void)block;
}

TEST_F(PanelImage, WideningAnOddHeaderMakesNoTextOfItsHalfWord) {
  // A header of 21 bytes reaches text 5 (word 9) whole and word 10 by its low byte only.
  PanelSpec spec;
  spec.header_length = 22;
  std::vector<std::uint8_t> image = test::panel_image(spec);
  const std::size_t record = 28;
  const std::size_t length = get_u16le(image.data() + record);
  put_u16le(image.data() + record + 2, 21);
  // Removes the high byte of word 10, at header byte 21, so the fixed part now starts at an odd
  // distance from the header.
  image.erase(image.begin() + static_cast<std::ptrdiff_t>(record + 2 + 21));
  image[record + 2 + 20] = 7;  // the half word: as a text length it would be 7
  // The record keeps its length: its texts take the byte.
  image.insert(image.begin() + static_cast<std::ptrdiff_t>(record + length - 1), 0);
  // The texts length goes from 16 to 17 to cover the byte put at the end of the record. Without
  // this the sections would no longer add up to the record length.
  put_u16le(image.data() + record + 2 + 6, static_cast<std::uint16_t>(get_u16le(image.data() + record + 2 + 6) + 1));
  ASSERT_EQ(check_panel_image(image.data(), static_cast<std::uint32_t>(image.size())), nullptr);
  make_current_block(image);
  ASSERT_EQ(set_program_length(40000), 0);
  const CurrentPanel& panel = runtime_context().panel;
  const PanelRecordView view = view_panel_record(panel.block + panel.record);
  EXPECT_EQ(view.header_length, 30);
  // The leftover byte 7 must be cleared when the header grows over it, or text 6 would suddenly
  // claim seven bytes.
  EXPECT_EQ(view.text_length(6), 0u);
  EXPECT_EQ(get_program_length(), 40000u);
  EXPECT_EQ(check_panel_image(panel.block + panel_block::kImageOffset, panel_block::ImageLength::get(panel.block)),
            nullptr);
  free_block(runtime_context().panel.block);
}

}  // namespace
}  // namespace wdx
