// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A same-hands challenge: a few hands named by a seed and the dealing's
// choices, so that everyone who opens one link plays the same hands, on
// any machine and without a server. Its text form sits in a link's
// fragment ("#challenge=v1.2k5f9.2.0.5.24").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tavimo/practice/dealing.h"

namespace tavimo::practice {

inline constexpr int kLinkMinHands = 1;
inline constexpr int kLinkMaxHands = 50;
// The longest text of a link that is read at all, and of its target.
inline constexpr std::size_t kLinkMaxLength = 64;
inline constexpr std::size_t kLinkMaxTargetLength = 24;

struct ChallengeLink {
  std::uint32_t seed = 0;  // 32 bits: a number every binding carries as it is
  int level = 2;           // 1..kLevelCount
  CardRange range = CardRange::OneToThirteen;
  std::string target = "24";
  int count = 5;           // kLinkMinHands..kLinkMaxHands
  bool operator==(const ChallengeLink&) const = default;
};

// What is wrong with a link's text.
enum class LinkProblem { None, Form, Version, Seed, Level, Range, Count, Target };

struct LinkReading {
  bool ok = false;
  ChallengeLink link;            // when ok
  LinkProblem problem = LinkProblem::None;
  std::string message;           // the player's sentence, when not ok
};

// "v1.<seed>.<level>.<range>.<count>.<target>".
std::string LinkText(const ChallengeLink& link);
LinkReading ReadLink(std::string_view text);

// The link's hands in order: the core's generator seeded with the link's
// seed, through its dealer, so every machine deals the same. Empty when
// its choices deal nothing (a target that no hand reaches).
std::vector<DealtHand> DealLinkHands(const ChallengeLink& link);

}  // namespace tavimo::practice
