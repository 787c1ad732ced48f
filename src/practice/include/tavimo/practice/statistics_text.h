// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The statistics as the window shows them: the lines of totals and of
// mean times, in the program's texts.

#include <cstdint>
#include <string>
#include <vector>

namespace tavimo::practice {

struct Statistics;

// Seconds with one decimal and the program's separator: "12.3".
std::string SecondsText(double seconds);
// "已解 12 手  提示后解出 2 手  跳过 1 手  成功率 70%  当前连对 3  最佳连对 5
// 提示 4 次  看答案 2 次".
std::string SummaryText(const Statistics& statistics);
// "平均用时 简单 8.2 秒  一般 —  ...": each level's mean, a dash before its first.
std::string MeanTimesText(const Statistics& statistics);

// One statistic with its label: {"已解", "12 手"}, {"简单", "8.2 秒"}.
struct Figure {
  std::string label;
  std::string value;
  bool operator==(const Figure&) const = default;
};
// The same totals as SummaryText, then each level's mean as in
// MeanTimesText, then the days in a row: one figure each, in that order.
std::vector<Figure> StatisticsFigures(const Statistics& statistics, std::int64_t daysInARow);

}  // namespace tavimo::practice
