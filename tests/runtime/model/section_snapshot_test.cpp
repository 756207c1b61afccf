// A section read once into a snapshot answers every field as get<> on the section does, also
// for sections that end before a field or inside a two-byte field.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/model/field_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"

namespace wdx::test {
namespace {

namespace fa = field_attributes;
namespace fb = field_base;

template <typename Field, std::size_t N>
void expect_field_as_get(const SectionSnapshot<N>& snapshot, const SectionPlace& section) {
  EXPECT_EQ(snapshot.template get<Field>(), get<Field>(section)) << "section length " << section.length;
}

template <std::size_t N, typename... Fields>
void expect_as_get(const SectionPlace& section) {
  const SectionSnapshot<N> snapshot(section);
  (expect_field_as_get<Fields>(snapshot, section), ...);
}

TEST(SectionSnapshot, AnswersAsGetForEverySectionLength) {
  std::vector<std::uint8_t> block(400);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7 + 3);
  std::uint8_t* const saved = runtime_context().panel.block;
  runtime_context().panel.block = block.data();
  for (const int length : {0, 1, 27, 29, 30, 31, 32, 69, 70, 74, 120}) {
    const SectionPlace section{100, static_cast<std::uint16_t>(length)};
    expect_as_get<fb::ItemLength::end, fb::MaximumLength, fb::ProgramLength, fb::ItemLength>(section);
    expect_as_get<fa::DataFlags::end, fa::DataType, fa::Decimals, fa::Justify, fa::Usage, fa::ControlKind,
                  fa::DataFlags>(section);
  }
  runtime_context().panel.block = saved;
}

}  // namespace
}  // namespace wdx::test
