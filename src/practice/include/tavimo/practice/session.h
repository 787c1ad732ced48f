// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One player's game of 24点练习, whatever shows it: the hand in play and
// its card play, the round and its clock, hints and the answer, the day's
// counted attempt, the timed challenge and its end. A front end turns the
// player's input into an Action, passes it to Act with the time it
// happened (seconds on any steady clock), and shows View(); the session
// keeps what outlasts it through a SessionStore. Texts are UTF-8, as the
// player reads them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tavimo/practice/card_play.h"
#include "tavimo/practice/challenge.h"
#include "tavimo/practice/challenge_link.h"
#include "tavimo/practice/daily.h"
#include "tavimo/practice/dealing.h"
#include "tavimo/practice/hints.h"
#include "tavimo/practice/session_store.h"
#include "tavimo/practice/statistics.h"
#include "tavimo/practice/statistics_text.h"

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

// The end of a same-hands challenge, shown until the next hand.
struct LinkChallengeEnd {
  int count = 0;        // the link's hands
  int solved = 0;
  double seconds = 0;   // all its hands' time
  int hints = 0;
  std::string text;     // "挑战结束：5 手全部解出，用时 42.3 秒，提示 1 次。…"
  // "24点练习 挑战：5 手全部解出，用时 42.3 秒，提示 1 次 {1}": the page
  // puts the link where {1} stands.
  std::string shareLine;
};

struct SessionView {
  bool hasHand = false;
  bool playable = false;   // the hand can be played by pressing: it is on and not over
  bool ended = false;      // the hand is over (solved, answer shown, challenge ended): F2 deals
  bool covered = false;    // paused: the cards are hidden
  bool closed = false;     // the hand is over and takes no more presses (a challenge ended)
  std::string handLine;    // "级别：一般    目标 24", after the day's or challenge's title
  int dayNumber = 0;       // the day's hand in play: its number (第 N 期); 0 for any other hand
  bool pastDay = false;    // that day is a past one, played outside the statistics
  std::array<CardView, 4> cards;
  std::optional<char> chosenOperator;  // + - * /
  bool canUndo = false;
  bool canRestart = false;
  bool canHint = false;    // a hint may be asked for: a hand in play outside a challenge
  // What the presses built so far: "(12−4)×" with the chosen card and
  // operator, else the card the last step made ("(12−4)"), else the
  // expression that finished the hand; empty at the start of a hand.
  std::string expression;
  std::string verdict;
  VerdictKind verdictKind = VerdictKind::None;
  // Grows each time a verdict is given, even the same text again: a front
  // end announces it to a screen reader then. A cleared verdict is an
  // empty text with kind None and leaves the serial as it was.
  std::uint64_t verdictSerial = 0;
  // Grows with each new hint, for the same announcement.
  std::uint64_t notesSerial = 0;
  std::string time;        // "用时 12 秒", "用时 12.3 秒" once the hand ended
  std::vector<std::string> notes;  // hints, or the answers with their heading
  bool notesAreAnswers = false;    // the answers: read from the top; hints from the newest
  std::string summary;     // the statistics' line
  std::string means;       // each level's mean time
  std::string days;        // "今日一题连续解出 3 天"
  // The same statistics and days as labelled figures, for a grid.
  std::vector<Figure> figures;
  std::string challenge;   // the running challenge's line; its best scores when none runs
  bool challengeRunning = false;
  std::optional<ChallengeEnd> challengeEnd;
  bool linkRunning = false;     // a same-hands challenge is in play
  int linkHand = 0;             // its hand in play, from 1
  int linkCount = 0;            // its hands
  std::optional<LinkChallengeEnd> linkEnd;
  Choices choices;         // what the next deal and challenge use
};

// The player's actions. Plain structs, so that a binding can name each
// one; KindOf and MakeAction give the same actions as a kind and two
// fields for a binding that takes one struct.
namespace act {
struct Deal {};           // the next hand (in a challenge: skip to the next one)
struct DealDaily {};      // the day's hand
struct PressCard { int slot = 0; };     // 0..3
struct PressOperator { char op = '+'; };  // + - * /
struct Undo {};
struct Restart {};
struct Submit { std::string text; };    // a typed answer
struct Hint {};
struct ShowAnswer {};
struct StartChallenge {};
struct Tick {};           // the clock moved on: a challenge may end
struct Pause {};          // the front end is hidden or minimised
struct Resume {};
// The player leaves the game for good: a hand in play is skipped, a
// challenge ends without a score.
struct Leave {};
// The front end closes: a hand in play is kept in the store for the next
// start (no skip, the streak stands); a challenge ends without a score.
struct Close {};
struct EditTarget { std::string target; };  // the target box as typed
struct Choose { Choices choices; };         // the boxes' choices
struct CopyResult {};     // the line to share for today's hand
// A past day's hand (Session::PastDays lists them): played as the day's
// hand but outside the days in a row, the statistics and the day's record.
struct DealPastDay { Day day; };
// A same-hands challenge: its hands one after another, each Deal the next;
// outside the statistics.
struct StartLinkChallenge { ChallengeLink link; };
}  // namespace act

using Action = std::variant<act::Deal, act::DealDaily, act::PressCard, act::PressOperator, act::Undo,
                            act::Restart, act::Submit, act::Hint, act::ShowAnswer, act::StartChallenge,
                            act::Tick, act::Pause, act::Resume, act::Leave, act::Close, act::EditTarget,
                            act::Choose, act::CopyResult, act::DealPastDay, act::StartLinkChallenge>;

// The actions by kind, in the variant's order; Help is the front end's
// own (the rules, shown by it) and makes no action.
enum class ActionKind {
  Deal, DealDaily, PressCard, PressOperator, Undo, Restart, Submit, Hint, ShowAnswer, StartChallenge,
  Tick, Pause, Resume, Leave, Close, EditTarget, Choose, CopyResult, DealPastDay, StartLinkChallenge, Help
};
ActionKind KindOf(const Action& action);
// The action of a kind: `slot` for PressCard, `text` for PressOperator (its
// first character), Submit and EditTarget, the link's text for
// StartLinkChallenge. Nothing for Help, Choose and DealPastDay, for a
// PressOperator without an operator, and for a link that does not read.
std::optional<Action> MakeAction(ActionKind kind, int slot, std::string_view text);

// What an action changed, for the front end to follow.
struct Outcome {
  bool dealt = false;             // a new hand is on the table
  bool challengeStarted = false;
  bool challengeEnded = false;    // its time ran out: the end panel shows
  bool verdictGiven = false;      // a verdict to announce (the same text again too)
  bool hintAdded = false;         // a new hint to announce
  bool targetRejected = false;    // the target does not deal: its box wants the focus
  bool resumed = false;           // the hand kept at the last close is back
  bool linkEnded = false;         // a same-hands challenge's last hand ended: its end shows
  std::optional<std::string> copied;  // the line to share
  std::vector<StoreEdit> edits;   // what the action wrote to the store, in order
};

// The keys, for every front end: a key by its name as a browser's
// KeyboardEvent.key gives it ("1", "+", "−", "×", "Backspace", "F2",
// "Enter"). `global` keys act wherever the focus is; the others only where
// no box takes the keys (Enter: in the typed box). A browser keeps F6
// for its address bar, so the page starts a challenge with C instead.
enum class KeyFront { Both, Desktop, Browser };
struct KeyBinding {
  std::string_view key;
  ActionKind kind;
  int slot = 0;      // PressCard
  char op = 0;       // PressOperator
  bool global = false;
  KeyFront front = KeyFront::Both;
};
const std::vector<KeyBinding>& KeyBindings();
// The binding of a key name for `front` (Desktop or Browser), if any.
const KeyBinding* FindKey(std::string_view key, KeyFront front);

// A same-hands challenge in play, as the session keeps it (out of the
// class: clang takes a nested struct's member initialisers as incomplete
// inside the class, and std::optional could not make one).
struct LinkRun {
  ChallengeLink link;
  std::vector<DealtHand> hands;
  int next = 0;           // the next hand to deal
  bool handDone = false;  // the hand in play is counted in the totals
  int solved = 0;
  double seconds = 0;
  int hints = 0;
};

class Session {
 public:
  // The store must outlive the session. `seed` seeds the dealer. A hand
  // kept in the store at the last close is taken back by the first Act.
  Session(SessionStore& store, std::uint64_t seed);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one action at `now`: a challenge whose time ran out is ended
  // first, and any action but a deal, the day's hand or a challenge
  // forgets a question about leaving a streak.
  Outcome Act(const Action& action, double now);

  // The state to show at `now`: the clock as it reads then.
  SessionView View(double now) const;

  // The calendar date for the day's hand and the days in a row; the
  // front end sets the local one before actions that read it.
  void SetToday(const Day& today) { today_ = today; }
  const Day& Today() const { return today_; }
  void Seed(std::uint64_t seed) { random_ = Random(seed); }

  const Choices& CurrentChoices() const { return choices_; }
  bool Paused() const { return paused_; }
  // The line to share for today's hand; nothing before it was dealt.
  std::optional<std::string> DailyResult() const;
  // The past days that DealPastDay plays, the newest first, with what the
  // store holds of each.
  std::vector<PastDay> PastDays() const;

  // For tests and a front end's own checks.
  const Hand* CurrentHand() const { return hand_ ? &hand_->hand : nullptr; }
  const CardPlay* Play() const { return play_ ? &*play_ : nullptr; }
  const Challenge* CurrentChallenge() const { return challenge_ ? &*challenge_ : nullptr; }
  // As stored now: the view reads the same.
  Statistics CurrentStatistics() const { return store_.StoredStatistics(); }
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

  void Run(const act::Deal&, double now);
  void Run(const act::DealDaily&, double now);
  void Run(const act::PressCard& press, double now);
  void Run(const act::PressOperator& press, double now);
  void Run(const act::Undo&, double now);
  void Run(const act::Restart&, double now);
  void Run(const act::Submit& submit, double now);
  void Run(const act::Hint&, double now);
  void Run(const act::ShowAnswer&, double now);
  void Run(const act::StartChallenge&, double now);
  void Run(const act::Tick&, double) {}
  void Run(const act::Pause&, double now);
  void Run(const act::Resume&, double now);
  void Run(const act::Leave&, double now);
  void Run(const act::Close&, double now);
  void Run(const act::EditTarget& edit, double now);
  void Run(const act::Choose& choose, double now);
  void Run(const act::CopyResult&, double now);
  void Run(const act::DealPastDay& deal, double now);
  void Run(const act::StartLinkChallenge& start, double now);

  // Ends a challenge whose time ran out: true when it did.
  bool TickChallenge(double now);
  // The player must confirm before the hand in play is left: true when
  // this action may go on.
  bool MayLeave(ActionKind action);
  void LeaveHand(double now);
  void StartHand(DealtHand dealt, std::string title, bool counted, double now);
  void DealChallengeHand(double now);
  // The title of a day's hand: today's, or a past one's.
  std::string DayTitle(const Day& day, bool today) const;
  void DealLinkHand(double now);
  // The link's hand in play ended (solved or not) or was skipped.
  void LinkHandEnded(bool solved, double seconds);
  void EndLink();
  void Solved(const std::string& praise, double now);
  void Record(const StatisticsChange& change, double now);
  void EndChallenge(double now);
  void SetVerdict(std::string text, VerdictKind kind);
  double ChallengeSeconds(double now) const;
  // The missing, ended or closed hand refuses a press: true when it did.
  bool Refused();
  bool HandOver() const;
  void SaveChoices();
  // The hand in play written to the store, or the kept one cleared.
  void KeepHand(double now);
  void ForgetKeptHand();
  void TakeKeptHand(double now);

  SessionStore& store_;
  Random random_;
  Dealer dealer_;
  Day today_;
  Choices choices_;
  std::optional<DealtHand> hand_;
  std::string handTitle_;
  std::optional<CardPlay> play_;
  std::string presses_;  // the card play since the deal, as KeptHand stores it
  std::unique_ptr<HandHelp> help_;
  std::optional<Round> round_;
  std::optional<Day> daily_;  // the hand in play is this day's counted hand
  std::optional<Day> handDay_;  // the hand in play is this day's hand, counted or not
  std::string handTarget_;       // the target of the hand in play as it was typed
  Stopwatch clock_;
  std::optional<double> endedSeconds_;  // the hand's time once it ended
  std::vector<std::string> notes_;
  bool notesAreAnswers_ = false;
  std::uint64_t notesSerial_ = 0;
  std::optional<Challenge> challenge_;
  Stopwatch challengeClock_;
  double challengeShift_ = 0;
  std::optional<ChallengeEnd> challengeEnd_;
  std::optional<LinkRun> link_;
  std::optional<LinkChallengeEnd> linkEnd_;
  bool closed_ = false;
  bool paused_ = false;
  bool keptChecked_ = false;  // the store's kept hand was looked for
  std::optional<ActionKind> pendingLeave_;  // the action that asked to leave a streak
  std::string verdict_;
  VerdictKind verdictKind_ = VerdictKind::None;
  std::uint64_t verdictSerial_ = 0;
  Outcome* outcome_ = nullptr;  // the running action's
};

}  // namespace tavimo::practice
