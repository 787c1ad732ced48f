// SPDX-License-Identifier: GPL-3.0-or-later
// The captions and closing texts, as the window and the command line show
// them for four cards and for other counts.

#include "tavimo/search_presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tavimo/texts.h"

namespace {

using namespace tavimo;

// Checks the caption and message functions against exact texts, one call per case. A case holds
// its call as a callable, so the function runs inside the test body and not while the cases are
// being built. The counts are plain arguments, and no search runs here.
struct TextCase {
  const char* name;
  std::function<std::string()> make;
  std::string expected;
};

class PresenterText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PresenterText, IsExact) { EXPECT_EQ(GetParam().make(), GetParam().expected); }

// The progress cases include the last candidate, 430080 of 430080, and the closing box is tried
// both ways: with 0 solutions and an empty first line it must be the bare no-solution text,
// without the count.
INSTANTIATE_TEST_SUITE_P(
    Texts, PresenterText,
    ::testing::Values(
        TextCase{"FourCardProgress", [] { return ProgressCaption(5, 16896, 2); },
                 "请稍候...正在计算第 5 个！共16896个!现有解2个"},
        TextCase{"FiveCardProgress", [] { return ProgressCaption(430080, 430080, 0); },
                 "请稍候...正在计算第 430080 个！共430080个!现有解0个"},
        TextCase{"FirstSolution", [] { return FirstSolutionCaption(12); }, "找解结束!找了12种可能。"},
        TextCase{"FirstSolutionBox", [] { return FirstSolutionMessage("3*8=24"); }, "找到一个解3*8=24"},
        TextCase{"Closing", [] { return ClosingCaption(7680, 3); }, "找解结束!找了7680种可能。有可能解3个!"},
        TextCase{"ClosingBox", [] { return ClosingMessage(7680, 3, "1+2=3"); },
                 "找解结束!找了7680种可能。有可能解3个!如文本框所示!第一个解为1+2=3"},
        TextCase{"ClosingBoxWithoutSolution", [] { return ClosingMessage(16896, 0, ""); },
                 std::string(texts::kNoSolution)}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
