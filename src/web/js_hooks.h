// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a run hands to the page while it goes: lines in batches, the
// caption, the progress bar. Each goes to a function the worker sets on
// the module (onLines, onStatus, onProgress); none set, nothing happens.

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

namespace tavimo::web {

// The lists a line goes to.
inline constexpr int kSolutionList = 0;         // a solution, the first of its class (or unsorted)
inline constexpr int kSolutionInClassList = 1;  // a solution of a class already listed
inline constexpr int kTraceList = 2;            // a candidate of a traced run

void SendLines(int list, std::string_view text);
void SendStatus(const std::string& text);
void SendProgress(double position, double maximum);

// Collects lines for one list at a time and hands them over, joined by
// "\n", when the list changes, when a batch is big, or when asked.
class LineBatches {
 public:
  LineBatches() { text_.reserve(kBatchBytes + 256); }
  ~LineBatches() { Flush(); }
  LineBatches(const LineBatches&) = delete;
  LineBatches& operator=(const LineBatches&) = delete;

  void Add(int list, std::string_view line) {
    if (list != list_ || text_.size() >= kBatchBytes) Flush();
    list_ = list;
    text_.append(line);
    text_.push_back('\n');
  }
  void Flush() {
    if (text_.empty()) return;
    SendLines(list_, text_);
    text_.clear();
  }

 private:
  static constexpr std::size_t kBatchBytes = 1 << 16;
  std::string text_;
  int list_ = kSolutionList;
};

// Says when the page is due another picture: at most every 50 ms, as the
// main window's runs show themselves.
class Pace {
 public:
  bool Due() {
    const double now = emscripten_get_now();
    if (now - last_ < 50) return false;
    last_ = now;
    return true;
  }

 private:
  double last_ = -1e9;
};

}  // namespace tavimo::web
