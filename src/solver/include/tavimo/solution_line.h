// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How every list shows a candidate that evaluated: "expression=value".

#include <string>

#include "tavimo/extended.h"
#include "tavimo/number_text.h"

namespace tavimo {

// Completes a candidate's expression into its line.
inline void AppendValue(std::string& line, Extended value) {
  line.push_back('=');
  line.append(ValueText(value));
}

inline std::string SolutionLine(std::string expression, Extended value) {
  AppendValue(expression, value);
  return expression;
}

}  // namespace tavimo
