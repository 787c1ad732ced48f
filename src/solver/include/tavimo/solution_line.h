// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How every list shows a candidate that evaluated: "expression=value".

#include <string>
#include <string_view>

#include "tavimo/extended.h"
#include "tavimo/number_text.h"

namespace tavimo {

// Completes a candidate's expression into its line, given its value's text
// (ValueText, or a copy kept of it).
inline void AppendValueText(std::string& line, std::string_view valueText) {
  line.push_back('=');
  line.append(valueText);
}
inline void AppendValue(std::string& line, Extended value) { AppendValueText(line, ValueText(value)); }

inline std::string SolutionLine(std::string expression, Extended value) {
  AppendValue(expression, value);
  return expression;
}

}  // namespace tavimo
