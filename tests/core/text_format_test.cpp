// SPDX-License-Identifier: GPL-3.0-or-later
// Whole sentences with numbered places: each place takes its value, in
// whatever order the sentence names them; what is no place stays.

#include <gtest/gtest.h>

#include <string>

#include "tavimo/texts.h"

namespace tavimo::texts {
namespace {

struct FormatCase {
  const char* sentence;
  const char* expected;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, FillsThePlaces) {
  EXPECT_EQ(Format(GetParam().sentence, {"12.3", "0", "x"}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, FormatTest,
    ::testing::Values(
        FormatCase{"已解，用时 {1} 秒，提示 {2} 次", "已解，用时 12.3 秒，提示 0 次"},
        // A translation may name the places in another order, or twice.
        FormatCase{"{2} hints, {1} s ({1})", "0 hints, 12.3 s (12.3)"},
        // Places without a value, and braces that are no place, stay.
        FormatCase{"{4} {0} {} {1", "{4} {0} {} {1"},
        FormatCase{"{{1}}", "{12.3}"},
        FormatCase{"", ""},
        FormatCase{"{3}", "x"}));

TEST(FormatTest, AValueIsNeverReadAsAPlace) {
  // A value that looks like a place (a player's typed "{2}") stays as typed.
  EXPECT_EQ(Format("“{1}”不是这手牌里的数。{2}", {"{2}", "!"}), "“{2}”不是这手牌里的数。!");
}

TEST(FormatTest, AppendsToABufferItReuses) {
  std::string out = "kept ";
  AppendFormat(out, kProgressCaption, {"120", "16896", "3"});
  EXPECT_EQ(out, "kept 请稍候...正在计算第 120 个！共16896个!现有解3个");
}

}  // namespace
}  // namespace tavimo::texts
