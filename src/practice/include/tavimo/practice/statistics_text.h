// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The statistics as the window shows them: the lines of totals and of
// mean times, in the program's texts.

#include <string>

namespace tavimo::practice {

struct Statistics;

// Seconds with one decimal and the program's separator: "12.3".
std::string SecondsText(double seconds);
// "已解 12 手  提示后解出 2 手  跳过 1 手  成功率 70%  当前连对 3  最佳连对 5
// 提示 4 次  看答案 2 次".
std::string SummaryText(const Statistics& statistics);
// "平均用时 简单 8.2 秒  一般 —  ...": each level's mean, a dash before its first.
std::string MeanTimesText(const Statistics& statistics);

}  // namespace tavimo::practice
