// SPDX-License-Identifier: GPL-3.0-or-later
// A same-hands challenge's text from a link anyone may have edited: any
// bytes are read without harm, each refusal names its problem, and a text
// that reads is the one text of its link (written back, it is the same
// bytes, and read again, the same link).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "tavimo/practice/challenge_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavimo::practice;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LinkReading reading = ReadLink(text);
  if (!reading.ok) {
    FUZZ_CHECK(reading.problem != LinkProblem::None);
    FUZZ_CHECK(!reading.message.empty());
    return 0;
  }
  FUZZ_CHECK(text.size() <= kLinkMaxLength);
  FUZZ_CHECK(reading.link.count >= kLinkMinHands && reading.link.count <= kLinkMaxHands);
  FUZZ_CHECK(LinkText(reading.link) == text);
  const LinkReading again = ReadLink(LinkText(reading.link));
  FUZZ_CHECK(again.ok && again.link == reading.link);
  return 0;
}
