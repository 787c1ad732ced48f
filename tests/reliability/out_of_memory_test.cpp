// SPDX-License-Identifier: GPL-3.0-or-later
// Out of memory during a run: a run that could not finish says so, and a
// run that says it finished has every solution. Memory is made to run out
// by an allocation hook that fails on demand: this program replaces the
// global operator new, so it is a test program of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "recording_host.h"
#include "tavimo/candidates.h"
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

}  // namespace
}  // namespace tavimo
