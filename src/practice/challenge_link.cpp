// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/challenge_link.h"

#include <array>

#include "tavimo/rating.h"
#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

constexpr std::string_view kDigits36 = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string Base36(std::uint32_t value) {
  std::string text;
  do {
    text.insert(text.begin(), kDigits36[value % 36]);
    value /= 36;
  } while (value != 0);
  return text;
}

// Splits at '.' into at most `fields` parts; the last takes the rest.
std::vector<std::string_view> Fields(std::string_view text, std::size_t fields) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < fields) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) break;
    parts.push_back(text.substr(0, dot));
    text.remove_prefix(dot + 1);
  }
  parts.push_back(text);
  return parts;
}

// A small decimal number without sign or leading zeros: 1 to 3 digits.
std::optional<int> SmallNumber(std::string_view text) {
  if (text.empty() || text.size() > 3 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

LinkReading Problem(LinkProblem problem) {
  LinkReading reading;
  reading.problem = problem;
  reading.message = std::string(problem == LinkProblem::Form      ? texts::kPracticeLinkBadForm
                                : problem == LinkProblem::Version ? texts::kPracticeLinkBadVersion
                                                                  : texts::kPracticeLinkBadField);
  return reading;
}

}  // namespace

std::string LinkText(const ChallengeLink& link) {
  return "v1." + Base36(link.seed) + "." + std::to_string(link.level) + "." +
         std::to_string(static_cast<int>(link.range)) + "." + std::to_string(link.count) + "." + link.target;
}

LinkReading ReadLink(std::string_view text) {
  // link    = "v1" "." seed "." level "." range "." count "." target
  // seed    = 1*7 base36 digit (0-9 a-z, lower case), at most 2^32 - 1,
  //           no leading zero but "0" itself
  // level   = "1" .. "5"
  // range   = "0" (1-13) / "1" (1-10) / "2" (0-9)
  // count   = decimal 1 .. 50, no leading zero
  // target  = 1*24 of 0-9 . / - +, the rest of the text (it may hold dots),
  //           a number the dealer takes as a target
  // The whole text is at most 64 characters; anything longer is not read.
  if (text.empty() || text.size() > kLinkMaxLength) return Problem(LinkProblem::Form);
  const std::vector<std::string_view> fields = Fields(text, 6);
  if (fields[0] != "v1") {
    // A "v" and digits is a later version's; anything else is no link.
    const bool version = fields[0].size() >= 2 && fields[0][0] == 'v' &&
                         fields[0].find_first_not_of("0123456789", 1) == std::string_view::npos;
    return Problem(version ? LinkProblem::Version : LinkProblem::Form);
  }
  if (fields.size() != 6) return Problem(LinkProblem::Form);

  ChallengeLink link;
  const std::string_view seed = fields[1];
  if (seed.empty() || seed.size() > 7 || (seed.size() > 1 && seed[0] == '0')) return Problem(LinkProblem::Seed);
  std::uint64_t value = 0;
  for (const char c : seed) {
    const std::size_t digit = kDigits36.find(c);
    if (digit == std::string_view::npos) return Problem(LinkProblem::Seed);
    value = value * 36 + digit;
  }
  if (value > 0xFFFFFFFFu) return Problem(LinkProblem::Seed);
  link.seed = static_cast<std::uint32_t>(value);

  const std::optional<int> level = SmallNumber(fields[2]);
  if (!level || *level < 1 || *level > kLevelCount) return Problem(LinkProblem::Level);
  link.level = *level;
  const std::optional<int> range = SmallNumber(fields[3]);
  if (!range || *range >= kCardRangeCount) return Problem(LinkProblem::Range);
  link.range = static_cast<CardRange>(*range);
  const std::optional<int> count = SmallNumber(fields[4]);
  if (!count || *count < kLinkMinHands || *count > kLinkMaxHands) return Problem(LinkProblem::Count);
  link.count = *count;

  const std::string_view target = fields[5];
  if (target.empty() || target.size() > kLinkMaxTargetLength ||
      target.find_first_not_of("0123456789./-+") != std::string_view::npos) {
    return Problem(LinkProblem::Target);
  }
  try {
    (void)MakeHand("1", "1", "1", "1", target);
  } catch (const InputFailure&) {
    return Problem(LinkProblem::Target);
  }
  link.target = std::string(target);

  LinkReading reading;
  reading.ok = true;
  reading.link = std::move(link);
  return reading;
}

std::vector<DealtHand> DealLinkHands(const ChallengeLink& link) {
  std::vector<DealtHand> hands;
  if (link.count < kLinkMinHands || link.count > kLinkMaxHands) return hands;
  Random random(link.seed);
  Dealer dealer;
  try {
    for (int n = 0; n < link.count; ++n) {
      std::optional<DealtHand> dealt = dealer.Deal(link.level, link.range, link.target, random);
      if (!dealt) return {};
      hands.push_back(std::move(*dealt));
    }
  } catch (const InputFailure&) {
    return {};
  }
  return hands;
}

}  // namespace tavimo::practice
