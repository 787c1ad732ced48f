// SPDX-License-Identifier: GPL-3.0-or-later
// Out of memory during a run: a run that could not finish says so, and a
// run that says it finished has every solution. Memory is made to run out
// by an allocation hook that fails on demand: this program replaces the
// global operator new, so it is a test program of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "recording_host.h"
#include "tavimo/candidates.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"
#include "tavimo/search_run.h"
#include "tavimo/texts.h"

namespace {

// Allocations counted from arming; from number `failFrom` on, every one
// fails (or only that one, with `failOnce`).
long gAllocations = 0;
long gFailFrom = -1;
bool gFailOnce = false;

void* Allocate(std::size_t size) {
  if (gFailFrom >= 0) {
    const long number = gAllocations++;
    if (number == gFailFrom || (!gFailOnce && number > gFailFrom)) throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// Arms the hook for one scope.
class FailingAllocations {
 public:
  FailingAllocations(long failFrom, bool once) {
    gAllocations = 0;
    gFailOnce = once;
    gFailFrom = failFrom;
  }
  ~FailingAllocations() { gFailFrom = -1; }
  static long Count() { return gAllocations; }
};

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace tavimo {
namespace {

using testing::RecordingHost;

struct Hand {
  const char* name;
  const char* numbers[5];
  bool fast;
  bool classes;
  friend void PrintTo(const Hand& hand, std::ostream* out) { *out << hand.name; }
};

const Hand kHands[] = {
    {"FastManySolutions", {"1", "2", "3", "4", "24"}, true, false},
    {"FastWithClasses", {"2", "4", "8", "10", "24"}, true, true},
    {"SlowDefault", {"7", "-7", "3", "-3", "24"}, false, false},
};

class OutOfMemory : public ::testing::TestWithParam<Hand> {
 protected:
  SearchResult Run(RecordingHost& host) {
    const Hand& hand = GetParam();
    host.wantsClasses = hand.classes;
    return RecordRun(hand.numbers[0], hand.numbers[1], hand.numbers[2], hand.numbers[3],
                     hand.numbers[4], {.FirstSolutionOnly = false, .FastMode = hand.fast}, host);
  }
};

// Memory runs out at allocation n, once or for good, for n across the
// whole run: the run either finishes with the true counts and lines, or
// ends as out of memory without a closing text.
TEST_P(OutOfMemory, NeverReportedAsAFinishedWalk) {
  RecordingHost reference;
  long allocations = 0;
  SearchResult expected;
  {
    FailingAllocations counting(1L << 60, true);
    expected = Run(reference);
    allocations = FailingAllocations::Count();
  }
  ASSERT_EQ(expected.end, SearchEnd::Finished);
  // Every allocation of a short run; a spread of 250 of a long one.
  const long step = allocations > 250 ? allocations / 250 : 1;

  int outOfMemory = 0;
  for (const bool once : {true, false}) {
    for (long n = 0; n <= allocations; n += step) {
      RecordingHost host;
      SearchResult result;
      {
        FailingAllocations failing(n, once);
        result = Run(host);
      }
      if (result.end == SearchEnd::Finished) {
        EXPECT_EQ(result.solutionCount, expected.solutionCount) << "failing at " << n;
        EXPECT_EQ(result.distinctCount, expected.distinctCount) << "failing at " << n;
        EXPECT_EQ(host.solutions, reference.solutions) << "failing at " << n;
        EXPECT_EQ(host.messages, reference.messages) << "failing at " << n;
        continue;
      }
      ++outOfMemory;
      ASSERT_EQ(result.end, SearchEnd::OutOfMemory) << "failing at " << n;
      EXPECT_LE(result.solutionCount, expected.solutionCount);
      // Nothing claims a walk finished but the true closing status, when
      // only the closing message ran out of memory.
      // "找解结束!找了": how a caption or message that says the walk ended opens.
      const std::string_view finished = texts::kClosingCaption.substr(0, texts::kClosingCaption.find("{1}"));
      for (const std::string& message : host.messages) {
        EXPECT_NE(message.rfind(finished, 0), 0u) << message;
        EXPECT_NE(message, texts::kNoSolution);
      }
      if (host.status.rfind(finished, 0) == 0) {
        EXPECT_EQ(host.status, reference.status) << "failing at " << n;
        EXPECT_EQ(result.triedCount, kCandidateCount);
        EXPECT_EQ(result.solutionCount, expected.solutionCount);
      }
      // When there was memory to say it, the user is told.
      if (once) {
        EXPECT_EQ(host.status, texts::kOutOfMemory) << "failing at " << n;
        ASSERT_FALSE(host.messages.empty()) << "failing at " << n;
        EXPECT_EQ(host.messages.back(), texts::kOutOfMemory);
      }
    }
  }
  EXPECT_GT(outOfMemory, 0) << "the hook never hit the run";
}

INSTANTIATE_TEST_SUITE_P(Runs, OutOfMemory, ::testing::ValuesIn(kHands),
                         [](const auto& info) { return std::string(info.param.name); });

// A number too long for the quick conversion is read with big integers.
// Memory running out there leaves as std::bad_alloc, which callers report as
// out of memory: never a number that does not convert, never the end of the
// program.
struct LongNumber {
  const char* name;
  std::string text;
  friend void PrintTo(const LongNumber& number, std::ostream* out) { *out << number.name; }
};

class OutOfMemoryInALongNumber : public ::testing::TestWithParam<LongNumber> {
 protected:
  // Runs `read` with memory running out at each allocation it makes, once
  // and for good: it either gives what it gives with memory to spare, or
  // throws std::bad_alloc. Returns how many runs threw.
  template <typename Read>
  int FailEachAllocation(Read read) {
    long allocations = 0;
    const auto expected = [&] {
      FailingAllocations counting(1L << 60, true);
      auto value = read();
      allocations = FailingAllocations::Count();
      return value;
    }();
    int thrown = 0;
    for (const bool once : {true, false}) {
      for (long n = 0; n < allocations; ++n) {
        std::optional<std::remove_const_t<decltype(expected)>> value;
        try {
          FailingAllocations failing(n, once);
          value = read();
        } catch (const std::bad_alloc&) {
          ++thrown;
          continue;
        }
        EXPECT_EQ(*value, expected) << "failing at " << n;
      }
    }
    return thrown;
  }
};

TEST_P(OutOfMemoryInALongNumber, ConversionThrowsBadAlloc) {
  const std::string& text = GetParam().text;
  const int thrown = FailEachAllocation([&] {
    const std::optional<Extended> value = ConvertNumberText(text);
    return value ? std::optional<ExtendedBits>(BitsOf(*value)) : std::nullopt;
  });
  EXPECT_GT(thrown, 0);
}

TEST_P(OutOfMemoryInALongNumber, EvaluationThrowsBadAlloc) {
  const std::string expression = "(1+" + GetParam().text + ")*2";
  const int thrown = FailEachAllocation([&] {
    const EvaluationOutcome outcome = TryEvaluate(expression);
    return std::make_pair(outcome.ok, BitsOf(outcome.value));
  });
  EXPECT_GT(thrown, 0);
}

// The way a hand's cards are read, as the batch and the windows read them.
TEST_P(OutOfMemoryInALongNumber, ReadingACardThrowsBadAlloc) {
  const std::string& text = GetParam().text;
  const int thrown = FailEachAllocation([&] {
    const PuzzleInput input = ReadPuzzleInput("1", "2", "3", text, "24");
    return BitsOf(input.NumberValues[3]);
  });
  EXPECT_GT(thrown, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, OutOfMemoryInALongNumber,
    ::testing::Values(LongNumber{"TwentySevenDigits", "4.00000000000000000000000001"},
                      LongNumber{"Subnormal", "0." + std::string(4939, '0') + "3"},
                      LongNumber{"ThousandsOfDigits", std::string(3000, '7') + "." + std::string(3000, '1')}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavimo
