#pragma once

// The program's own texts, exactly as the user sees them. Blanks and
// full-width characters inside them belong to them.

#include <string_view>

namespace tavimo::texts {

// Evaluator failures. Nobody shows these to the user; they travel with
// EvaluationFailure for logs and tests.
inline constexpr std::string_view kSyntaxError = "错误的表达式!";
inline constexpr std::string_view kConversionBefore = "'";
inline constexpr std::string_view kConversionAfter = "' is not a valid floating point value";
inline constexpr std::string_view kDivisionByZero = "Floating point division by zero";
inline constexpr std::string_view kInvalidOperation = "Invalid floating point operation";
inline constexpr std::string_view kOverflow = "Floating point overflow";
inline constexpr std::string_view kTooDeep = "括号嵌套太深!";

// Search run.
inline constexpr std::string_view kInputFailure =
    "你的输入的四个数或要求的解不合法！可能原因是没有关闭中文输入法，小数点不正确等";
inline constexpr std::string_view kFastModeTrace = "快速方法只显示解!";
inline constexpr std::string_view kComputing = "正在计算请稍候！";
inline constexpr std::string_view kProgressBefore = "请稍候...正在计算第 ";
inline constexpr std::string_view kProgressAfterCount = " 个！";
inline constexpr std::string_view kProgressTotal = "共16896个!";
inline constexpr std::string_view kProgressSolutions = "现有解";
inline constexpr std::string_view kProgressEnd = "个";
inline constexpr std::string_view kFinishedTried = "找解结束!找了";
inline constexpr std::string_view kFirstSolutionEnd = "种可能。";
inline constexpr std::string_view kClosingPossible = "种可能。有可能解";
inline constexpr std::string_view kClosingEnd = "个!";
inline constexpr std::string_view kFoundOne = "找到一个解";
inline constexpr std::string_view kClosingFirstSolution = "如文本框所示!第一个解为";
inline constexpr std::string_view kNoSolution = "找解结束!无解！！！！！";
inline constexpr std::string_view kErrorSuffix = "=error";

// Calculator.
inline constexpr std::string_view kCalculatorFailure = "输入有问题，或导致除以０";

}  // namespace tavimo::texts
