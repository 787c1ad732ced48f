// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One player's game of 24点练习, whatever shows it: the hand in play and
// its card play, the round and its clock, hints and the answer, the day's
// counted attempt, the timed challenge and its end. A front end forwards
// the player's actions, each with the time it happened (seconds on any
// steady clock), and shows View(); the session keeps what outlasts it
// through a SessionStore. Texts are UTF-8, as the player reads them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavimo/practice/card_play.h"
#include "tavimo/practice/challenge.h"
#include "tavimo/practice/daily.h"
#include "tavimo/practice/dealing.h"
#include "tavimo/practice/hints.h"
#include "tavimo/practice/session_store.h"
#include "tavimo/practice/statistics.h"

namespace tavimo::practice {

// How the verdict reads: a right answer, a wrong one, or a word about the
// game (a refusal, a reminder, a question).
enum class VerdictKind { None, Right, Wrong, Notice };

struct CardView {
  std::string text;      // "12", "8/3"; "?" before the first hand
  bool present = true;   // false for the empty place a merge leaves
  bool chosen = false;
};

// The end of a challenge, shown until the next hand.
struct ChallengeEnd {
  int minutes = 0;
  int level = 0;
  int score = 0;
  std::optional<int> best;  // the best now, this score included
  bool newBest = false;
  std::string text;         // "时间到！得分 2，新纪录。"
};

struct SessionView {
  bool hasHand = false;
  bool playable = false;   // the hand can be played by pressing
  bool covered = false;    // paused: the cards are hidden
  bool closed = false;     // the hand is over and takes no more presses (a challenge ended)
  std::string handLine;    // "级别：一般    目标 24", after the day's or challenge's title
  std::array<CardView, 4> cards;
  std::optional<char> chosenOperator;  // + - * /
  bool canUndo = false;
  bool canRestart = false;
  // What the presses built so far: "(12−4)×" with the chosen card and
  // operator; empty at the start of a hand.
  std::string expression;
  std::string verdict;
  VerdictKind verdictKind = VerdictKind::None;
  // Grows each time a verdict is given, even the same text again: a front
  // end announces it to a screen reader then.
  std::uint64_t verdictSerial = 0;
  std::string time;        // "用时 12 秒", "用时 12.3 秒" once the hand ended
  std::vector<std::string> notes;  // hints, or the answers with their heading
  bool notesAreAnswers = false;    // the answers: read from the top; hints from the newest
  std::string summary;     // the statistics' line
  std::string means;       // each level's mean time
  std::string days;        // "今日一题连续解出 3 天"
  std::string challenge;   // the running challenge's line; its best scores when none runs
  bool challengeRunning = false;
  std::optional<ChallengeEnd> challengeEnd;
};

class Session {
 public:
  // The store must outlive the session. `seed` seeds the dealer.
  Session(SessionStore& store, std::uint64_t seed);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The state to show at `now`: the clock as it reads then.
  SessionView View(double now) const;

  // The calendar date for the day's hand and the days in a row; the
  // front end sets the local one before actions that read it.
  void SetToday(const Day& today) { today_ = today; }
  const Day& Today() const { return today_; }
  void Seed(std::uint64_t seed) { random_ = Random(seed); }

  // The choices the next deal and challenge use; kept in the store when a
  // hand is dealt with them.
  const Choices& CurrentChoices() const { return choices_; }
  void Choose(const Choices& choices);
  // The target as typed changed: a hand in play keeps its own, and the
  // player is told so.
  void TargetEdited(const std::string& target);

  // Deals a hand of the chosen level, range and target, or, in a
  // challenge, the next hand (an unsolved one is lost). Leaving a hand in
  // play while a streak runs asks first: the same action again goes on.
  // False when nothing was dealt; a bad target sets TargetRejected().
  bool Deal(double now);
  bool TargetRejected() const { return targetRejected_; }
  // The day's hand; it counts once per date, in whichever session
  // claims it first.
  bool DealDaily(double now);
  // Card play: slots 0..3, op one of + - * /.
  void PressCard(int slot, double now);
  void PressOperator(char op, double now);
  void Undo(double now);
  void Restart(double now);
  // A typed answer, UTF-8.
  void SubmitAnswer(const std::string& answer, double now);
  void Hint(double now);
  void ShowAnswer(double now);
  // The line to share for today's hand; nothing (with a verdict that says
  // so) before it was dealt.
  std::optional<std::string> DailyResult();

  // The timed challenge at the chosen length and level, hands of 1-13 for
  // 24 so that scores compare. Asks first like Deal.
  bool StartChallenge(double now);
  // Moves the challenge on to `now`; ends it when its time is up. True
  // when it ended in this call.
  bool Tick(double now);
  // The front end is hidden or minimised: the clocks stop and the cards
  // are covered until Resume.
  void Pause(double now);
  void Resume(double now);
  bool Paused() const { return paused_; }
  // The front end goes (the window closes): a hand in play is left, a
  // challenge ends without a score, the choices are kept.
  void Leave(double now);

  // For tests and a front end's own checks.
  const Hand* CurrentHand() const { return hand_ ? &hand_->hand : nullptr; }
  const CardPlay* Play() const { return play_ ? &*play_ : nullptr; }
  const Challenge* CurrentChallenge() const { return challenge_ ? &*challenge_ : nullptr; }
  const Statistics& CurrentStatistics() const { return statistics_; }
  // Seconds the hand in play has been played (the clock stopped while paused).
  double HandSeconds(double now) const;
  // Moves the challenge's clock on, for tests that do not wait minutes.
  void AdvanceChallengeClock(double seconds) { challengeShift_ += seconds; }

 private:
  // A clock that stops while the session is paused.
  struct Stopwatch {
    bool running = false;
    bool started = false;
    double startedAt = 0;  // when it last ran on
    double banked = 0;     // seconds before that
    void Start(double now) {
      started = running = true;
      startedAt = now;
      banked = 0;
    }
    void Stop(double now);
    void Go(double now);
    double Read(double now) const { return banked + (running ? now - startedAt : 0); }
  };

  // The player must confirm before the hand in play is left: true when
  // this action may go on.
  bool MayLeave(int action);
  void LeaveHand(double now);
  void StartHand(DealtHand dealt, std::string title, bool counted, double now);
  void DealChallengeHand(double now);
  void Solved(const std::string& praise, double now);
  void Record(const StatisticsChange& change, double now);
  void EndChallenge(double now);
  void SetVerdict(std::string text, VerdictKind kind);
  double ChallengeSeconds(double now) const;
  // The closed or missing hand refuses an action: true when it did.
  bool Refused();
  // The start of a press on a card or an operator: the clock ticks and a
  // pending leave is forgotten; false when there are no cards to press.
  bool CardsTakePress(double now);

  SessionStore& store_;
  Random random_;
  Dealer dealer_;
  Day today_;
  Choices choices_;
  Statistics statistics_;
  std::optional<DealtHand> hand_;
  std::string handTitle_;
  std::optional<CardPlay> play_;
  std::unique_ptr<HandHelp> help_;
  std::optional<Round> round_;
  std::optional<Day> daily_;  // the hand in play is this day's counted hand
  Stopwatch clock_;
  std::optional<double> endedSeconds_;  // the hand's time once it ended
  std::vector<std::string> notes_;
  bool notesAreAnswers_ = false;
  std::optional<Challenge> challenge_;
  Stopwatch challengeClock_;
  double challengeShift_ = 0;
  std::optional<ChallengeEnd> challengeEnd_;
  bool closed_ = false;
  bool paused_ = false;
  bool targetRejected_ = false;
  int pendingLeave_ = 0;  // the action that asked to leave a streak, 0 for none
  std::string verdict_;
  VerdictKind verdictKind_ = VerdictKind::None;
  std::uint64_t verdictSerial_ = 0;
};

}  // namespace tavimo::practice
