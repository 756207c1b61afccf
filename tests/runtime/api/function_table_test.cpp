/*
 * Walks the function table by code, checking that each entry carries its own index and that
 * exactly the listed codes share the handler for operations not offered, then samples a few names
 * and block kinds.
 */
#include "runtime/api/function_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace wdx {
namespace {

TEST(FunctionTable, TheCodesThatAreNotOfferedShareOneHandler) {
  const std::set<int> not_offered = {87,  90,  91,  98,  99,  100, 101, 102, 103, 104, 105, 107, 108, 109, 110,
                                     111, 112, 113, 114, 115, 116, 118, 119, 129, 130, 134, 136, 140, 148};
  // A set drops duplicates, so a code listed twice would show here as a smaller size.
  ASSERT_EQ(not_offered.size(), 29u);
  for (int code = 0; code < kFunctionCodeCount; ++code) {
    const FunctionCodeEntry& entry = function_code_entry(code);
    EXPECT_EQ(entry.code, code);
    EXPECT_EQ(entry.handler == &handle_not_offered, not_offered.count(code) == 1) << "code " << code;
  }
  EXPECT_NE(function_code_entry(44).handler, &handle_not_offered);
}

TEST(FunctionTable, NamesTheOperations) {
  EXPECT_STREQ(function_code_entry(0).name, "open-window");
  EXPECT_STREQ(function_code_entry(19).name, "converse-panel");
  EXPECT_STREQ(function_code_entry(147).name, "get-configuration-value");
  EXPECT_EQ(function_code_entry(145).kind, BlockKind::B);
  EXPECT_EQ(function_code_entry(13).kind, BlockKind::D);
}

}  // namespace
}  // namespace wdx
