// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tests' one search view: records every call, in order, and keeps the
// state a window would show: the caption, both lists, the progress bar and
// the message boxes. Asked to, its runs sort solutions into classes, and it
// keeps the first line of each class.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tavimo/search_presenter.h"

namespace tavimo::testing {

enum class HostOp {
  SetStatusText,
  ClearTrace,
  AddTraceLine,
  ClearSolutions,
  AddSolutionLine,
  SetProgressMax,
  SetProgressPosition,
  ProcessPendingEvents,
  ShowMessage,
};

inline std::ostream& operator<<(std::ostream& out, HostOp op) {
  static const char* const names[] = {"SetStatusText",   "ClearTrace",          "AddTraceLine",
                                      "ClearSolutions",  "AddSolutionLine",     "SetProgressMax",
                                      "SetProgressPosition", "ProcessPendingEvents", "ShowMessage"};
  return out << names[static_cast<int>(op)];
}

struct HostCall {
  HostOp op;
  std::string text{};
  int number = 0;
  bool operator==(const HostCall&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const HostCall& call) {
    out << call.op;
    if (!call.text.empty()) out << "(\"" << call.text << "\")";
    if (call.op == HostOp::SetProgressMax || call.op == HostOp::SetProgressPosition) {
      out << "(" << call.number << ")";
    }
    return out;
  }
};

class RecordingHost : public SearchView {
 public:
  void SetStatusText(const std::string& text) override {
    Record(HostOp::SetStatusText, text);
    status = text;
    statusHistory.push_back(text);
  }
  void ClearTrace() override {
    Record(HostOp::ClearTrace);
    trace.clear();
  }
  void AddTraceLine(const std::string& text) override {
    Record(HostOp::AddTraceLine, text);
    trace.push_back(text);
  }
  void ClearSolutions() override {
    Record(HostOp::ClearSolutions);
    solutions.clear();
  }
  void AddSolutionLine(const std::string& text, bool opensClass) override {
    Record(HostOp::AddSolutionLine, text);
    solutions.push_back(text);
    if (wantsClasses && opensClass) representatives.push_back(text);
  }
  void SetProgressMax(int maximum) override {
    Record(HostOp::SetProgressMax, {}, maximum);
    progressMax = maximum;
  }
  void SetProgressPosition(int position) override {
    Record(HostOp::SetProgressPosition, {}, position);
    progressPosition = position;
  }
  void ProcessPendingEvents() override {
    Record(HostOp::ProcessPendingEvents);
    ++pendingEventsCalls;
    positionAtPendingEvents.push_back(progressPosition);
    if (onPendingEvents) onPendingEvents(pendingEventsCalls);
  }
  void ShowMessage(const std::string& text) override {
    Record(HostOp::ShowMessage, text);
    messages.push_back(text);
  }

  // Calls of one kind, in order.
  std::vector<HostCall> CallsOf(HostOp op) const {
    std::vector<HostCall> out;
    for (const HostCall& call : calls) {
      if (call.op == op) out.push_back(call);
    }
    return out;
  }

  std::vector<HostCall> calls;
  std::string status = "(previous caption)";
  std::vector<std::string> statusHistory;
  std::vector<std::string> trace;
  std::vector<std::string> solutions;
  std::vector<std::string> messages;
  int progressMax = -1;
  int progressPosition = -1;
  bool wantsClasses = false;
  std::vector<std::string> representatives;  // first line of each class
  int pendingEventsCalls = 0;
  std::vector<int> positionAtPendingEvents;
  // Runs inside ProcessPendingEvents, given how many calls there were so
  // far (this one included): the place where a window handles a click.
  std::function<void(int)> onPendingEvents;

 private:
  void Record(HostOp op, std::string text = {}, int number = 0) {
    calls.push_back(HostCall{op, std::move(text), number});
  }
};

// A run shown in the recording view, as the main window shows it; sorted
// into classes when the view asks for them.
inline SearchResult RecordRun(std::string_view number1, std::string_view number2, std::string_view number3,
                              std::string_view number4, std::string_view target, SearchOptions options,
                              RecordingHost& host) noexcept {
  options.Distinct = host.wantsClasses;
  return ShowSearch(number1, number2, number3, number4, target, options, host);
}

}  // namespace tavimo::testing
