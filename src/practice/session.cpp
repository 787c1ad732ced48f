// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "tavimo/candidates.h"
#include "tavimo/number_text.h"
#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

// Runs a practice game as one state machine: Act takes an action and a time, routes it to the
// matching Run overload and returns what happened, while View turns the present state into texts
// and flags without changing it. A hand enters play through StartHand, which rebuilds the round,
// the card play, the help and the clock together; it ends through Solved, LeaveHand, ShowAnswer or
// EndChallenge. Timed challenges and link runs deal their own uncounted hands over the same state.
// Statistics, day records, best scores, choices and an interrupted hand live in the store, and the
// first Act looks there for a hand to resume before it does anything else.
std::string Number(std::int64_t value) { return std::to_string(value); }

// The operators as a player reads them: × and ÷ for * and /. Only for
// expressions and steps, whose numbers are cards and decimals: a value
// shown as a fraction ("80/63") keeps its slash.
std::string PlayerOperators(std::string_view text) {
  std::string shown;
  // Each replaced operator grows by one byte, since × and ÷ take two in UTF-8: "8*3/1" goes from 5
  // bytes to 7. The spare 8 bytes avoid a second allocation for ordinary expressions.
  shown.reserve(text.size() + 8);
  for (const char c : text) {
    if (c == '*') {
      shown.append("×");
    } else if (c == '/') {
      shown.append("÷");
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

// "expression=value": the operators of the expression only.
std::string PlayerLine(std::string_view line) {
  // The last '=' splits the line, so a fraction after it keeps its slash: "8/3=8/3" becomes
  // "8÷3=8/3". A line without '=' is converted whole.
  const std::size_t equals = line.rfind('=');
  if (equals == std::string_view::npos) return PlayerOperators(line);
  return PlayerOperators(line.substr(0, equals)).append(line.substr(equals));
}

// The names are matched to kChallengeMinutes by position, so both arrays must keep the same order
// and length. A length that is not in the list gives an empty name.
std::string_view LengthName(int minutes) {
  for (std::size_t n = 0; n < std::size(kChallengeMinutes); ++n) {
    if (kChallengeMinutes[n] == minutes) return texts::kPracticeChallengeLengths[n];
  }
  return {};
}

// An index outside the list is clamped to its ends: -1 gives the first length, a too large one the
// last. A stale or odd stored choice thus still yields a usable length.
int MinutesOf(int lengthIndex) {
  const int last = static_cast<int>(std::size(kChallengeMinutes)) - 1;
  return kChallengeMinutes[static_cast<std::size_t>(std::clamp(lengthIndex, 0, last))];
}

}  // namespace

void Session::Stopwatch::Stop(double now) {
  if (!running) return;
  // Only the span since startedAt is added, and a time earlier than startedAt adds nothing, so
  // banked cannot shrink. The early return above keeps a second Stop from banking the same span
  // twice.
  banked += std::max(0.0, now - startedAt);
  running = false;
}

void Session::Stopwatch::Go(double now) {
  // Go only continues a watch that has been started before; on a running one it does nothing,
  // because moving startedAt would lose the time not yet banked.
  if (!started || running) return;
  startedAt = now;
  running = true;
}


// The cast relies on ActionKind listing its values in the same order as the alternatives of
// Action. Adding or moving one means changing both.
ActionKind KindOf(const Action& action) { return static_cast<ActionKind>(action.index()); }

// Builds an action from plain values. It gives nothing for kinds that slot and text cannot
// describe (a chosen day, a set of choices, help) and for text that does not yield the action.
std::optional<Action> MakeAction(ActionKind kind, int slot, std::string_view text) {
  switch (kind) {
    case ActionKind::Deal: return act::Deal{};
    case ActionKind::DealDaily: return act::DealDaily{};
    case ActionKind::PressCard: return act::PressCard{slot};
    case ActionKind::PressOperator:
      if (text.empty()) return std::nullopt;
      // Only the first byte counts, so the operator must come as its plain ASCII sign; KeyBindings
      // maps × and ÷ to '*' and '/' for this reason.
      return act::PressOperator{text.front()};
    case ActionKind::Undo: return act::Undo{};
    case ActionKind::Restart: return act::Restart{};
    case ActionKind::Submit: return act::Submit{std::string(text)};
    case ActionKind::Hint: return act::Hint{};
    case ActionKind::ShowAnswer: return act::ShowAnswer{};
    case ActionKind::StartChallenge: return act::StartChallenge{};
    case ActionKind::Tick: return act::Tick{};
    case ActionKind::Pause: return act::Pause{};
    case ActionKind::Resume: return act::Resume{};
    case ActionKind::Leave: return act::Leave{};
    case ActionKind::Close: return act::Close{};
    case ActionKind::EditTarget: return act::EditTarget{std::string(text)};
    case ActionKind::CopyResult: return act::CopyResult{};
    case ActionKind::StartLinkChallenge: {
      LinkReading reading = ReadLink(text);
      if (!reading.ok) return std::nullopt;
      return act::StartLinkChallenge{std::move(reading.link)};
    }
    case ActionKind::DealPastDay:
    case ActionKind::Choose:
    case ActionKind::Help: break;
  }
  return std::nullopt;
}

// Built once on first use and kept for the life of the program, so the pointers FindKey returns
// into it stay valid.
const std::vector<KeyBinding>& KeyBindings() {
  static const std::vector<KeyBinding> keys = {
      {"1", ActionKind::PressCard, 0},
      {"2", ActionKind::PressCard, 1},
      {"3", ActionKind::PressCard, 2},
      {"4", ActionKind::PressCard, 3},
      {"+", ActionKind::PressOperator, 0, '+'},
      {"-", ActionKind::PressOperator, 0, '-'},
      {"−", ActionKind::PressOperator, 0, '-'},  // U+2212, as the button shows it
      {"*", ActionKind::PressOperator, 0, '*'},
      {"×", ActionKind::PressOperator, 0, '*'},
      {"/", ActionKind::PressOperator, 0, '/'},
      {"÷", ActionKind::PressOperator, 0, '/'},
      {"Backspace", ActionKind::Undo},
      {"Enter", ActionKind::Submit},
      {"F1", ActionKind::Help, 0, 0, true},
      {"F2", ActionKind::Deal, 0, 0, true},
      {"F3", ActionKind::Hint, 0, 0, true},
      {"F4", ActionKind::ShowAnswer, 0, 0, true},
      {"F5", ActionKind::DealDaily, 0, 0, true},
      {"F6", ActionKind::StartChallenge, 0, 0, true, KeyFront::Desktop},
      {"c", ActionKind::StartChallenge, 0, 0, false, KeyFront::Browser},
      {"C", ActionKind::StartChallenge, 0, 0, false, KeyFront::Browser},
      // The archive: the window lists the past days, and the day chosen
      // makes the DealPastDay (the page has no list of them yet).
      {"F7", ActionKind::DealPastDay, 0, 0, true, KeyFront::Desktop},
  };
  return keys;
}

// The first binding whose text matches exactly and that serves this front wins. Case matters,
// hence the separate "c" and "C" entries: "c" finds StartChallenge for Browser and nothing for
// Desktop.
const KeyBinding* FindKey(std::string_view key, KeyFront front) {
  for (const KeyBinding& binding : KeyBindings()) {
    if (binding.key == key && (binding.front == KeyFront::Both || binding.front == front)) return &binding;
  }
  return nullptr;
}

// Only the choices are loaded here. The kept hand waits for the first Act, which brings the time
// its clock needs.
Session::Session(SessionStore& store, std::uint64_t seed)
    : store_(store), random_(seed), choices_(store.StoredChoices()) {}

Session::~Session() = default;

double Session::HandSeconds(double now) const { return clock_.Read(now); }

// The shift is added to the stopwatch's time and is zeroed whenever a challenge starts. Every
// check of the time limit goes through here, so that the countdown shown and the end of the
// challenge agree.
double Session::ChallengeSeconds(double now) const { return challengeClock_.Read(now) + challengeShift_; }

Outcome Session::Act(const Action& action, double now) {
  Outcome outcome;
  // For the length of this call, the Run methods and their helpers report through outcome_, and
  // the store lists its edits in the same object. Both links are taken down before returning,
  // because the object is local.
  outcome_ = &outcome;
  store_.RecordEdits(&outcome.edits);
  const ActionKind kind = KindOf(action);
  // Done once, and before the action itself, so that a first action such as Deal already meets the
  // resumed hand and the question about the streak can apply to it.
  if (!keptChecked_) {
    keptChecked_ = true;
    TakeKeptHand(now);
  }
  // A challenge whose time ran out is scored first, and its end shown; a
  // move of the game made after it is dropped.
  const bool ended = TickChallenge(now);
  // These kinds are the ones that still run in the call that finds the challenge over. Anything
  // else was aimed at a hand that has just been closed, such as a card press arriving a moment
  // late.
  const bool game = kind != ActionKind::Tick && kind != ActionKind::Pause && kind != ActionKind::Resume &&
                    kind != ActionKind::Leave && kind != ActionKind::Close && kind != ActionKind::EditTarget &&
                    kind != ActionKind::Choose && kind != ActionKind::CopyResult;
  if (!(ended && game)) {
    // The question about leaving a streak stands only for the same action
    // next; the clock, the boxes and the window's own comings and goings
    // do not answer it.
    const bool asks = kind == ActionKind::Deal || kind == ActionKind::DealDaily ||
                      kind == ActionKind::StartChallenge || kind == ActionKind::DealPastDay ||
                      kind == ActionKind::StartLinkChallenge;
    const bool passive = kind == ActionKind::Tick || kind == ActionKind::Pause || kind == ActionKind::Resume ||
                         kind == ActionKind::EditTarget || kind == ActionKind::Choose;
    // Playing on, for instance by pressing a card, withdraws the question. The asking kinds are
    // left out because MayLeave must still see the earlier answer in order to compare it.
    if (!asks && !passive) pendingLeave_.reset();
    std::visit([&](const auto& a) { Run(a, now); }, action);
  }
  store_.RecordEdits(nullptr);
  outcome_ = nullptr;
  return outcome;
}

// An empty text clears the verdict and forces its kind to None, without counting as a new one. The
// serial rises for each non-empty verdict, so the same words given twice can still be told apart.
void Session::SetVerdict(std::string text, VerdictKind kind) {
  verdictKind_ = text.empty() ? VerdictKind::None : kind;
  verdict_ = std::move(text);
  if (!verdict_.empty()) {
    ++verdictSerial_;
    if (outcome_) outcome_->verdictGiven = true;
  }
}

// A hand is over when its round ended or when its challenge closed it. Unlike Refused, this sets
// no verdict, so callers can ignore an action and leave the last message standing.
bool Session::HandOver() const { return closed_ || (round_ && round_->Ended()); }

bool Session::MayLeave(ActionKind action) {
  // The pending question is taken out at once, so a yes is good for one use. With a streak of 5, a
  // first Deal stores Deal and returns false, and a second Deal passes; a DealDaily in between
  // asks anew and stores DealDaily instead.
  const std::optional<ActionKind> pending = std::exchange(pendingLeave_, std::nullopt);
  const int streak = store_.StoredStatistics().currentStreak;
  // Only a counted hand in play with a streak to lose needs the question.
  if (!round_ || round_->Ended() || !round_->Counted() || challenge_ || closed_ || streak == 0) return true;
  if (pending == action) return true;
  pendingLeave_ = action;
  SetVerdict(texts::Format(texts::kPracticeLeaveStreak, {Number(streak)}), VerdictKind::Notice);
  return false;
}

// Tells whether there is no hand or a closed one, and sets the verdict that says so. A merely
// solved hand is not refused, which is why callers that must stop there test HandOver as well.
bool Session::Refused() {
  if (!hand_) {
    SetVerdict(std::string(texts::kPracticeNoHand), VerdictKind::Notice);
    return true;
  }
  if (closed_) {
    SetVerdict(std::string(texts::kPracticeChallengeClosed), VerdictKind::Notice);
    return true;
  }
  return false;
}

void Session::SaveChoices() { store_.SaveChoices(choices_); }

// The choices change in memory only; they reach the store when a hand is dealt from them, a
// challenge starts, or the session is left or closed.
void Session::Run(const act::Choose& choose, double) { choices_ = choose.choices; }

void Session::Run(const act::EditTarget& edit, double) {
  // The hand on the table keeps its own target; the new text is read, and possibly rejected, at
  // the next ordinary deal.
  choices_.target = edit.target;
  if (hand_) SetVerdict(std::string(texts::kPracticeTargetNext), VerdictKind::Notice);
}

void Session::Run(const act::Deal&, double now) {
  if (challenge_) {
    // This branch never reaches MayLeave, so an old question has to be dropped here.
    pendingLeave_.reset();
    // In a challenge the next hand follows at once; one left unsolved is lost.
    const bool skipped = round_ && !round_->Ended();
    if (skipped) challenge_->Skip();
    DealChallengeHand(now);
    if (skipped) SetVerdict(std::string(texts::kPracticeChallengeSkip), VerdictKind::Notice);
    return;
  }
  if (link_) {
    // The link's next hand; one left unsolved counts as not solved, and
    // leaving the last one ends the challenge.
    if (round_ && !round_->Ended()) {
      const double seconds = clock_.Read(now);
      round_->Leave();
      clock_.Stop(now);
      LinkHandEnded(false, seconds);
    }
    // LinkHandEnded may just have finished the run and reset link_, so it is tested again before
    // dealing. The closing summary then stays as the verdict.
    if (link_) DealLinkHand(now);
    return;
  }
  if (!MayLeave(ActionKind::Deal)) return;
  std::optional<DealtHand> dealt;
  try {
    // The new hand is dealt before the old one is left. An invalid target or a fruitless search
    // returns with the present hand, its clock and the saved choices as they were.
    dealt = dealer_.Deal(choices_.level, choices_.range, choices_.target, random_);
  } catch (const InputFailure&) {
    outcome_->targetRejected = true;
    SetVerdict(std::string(texts::kPracticeTargetInvalid), VerdictKind::Notice);
    return;
  }
  if (!dealt) {
    SetVerdict(std::string(texts::kPracticeNoHandFound), VerdictKind::Notice);
    return;
  }
  // The note is made while dealt still holds its rating, and shown only after StartHand, which
  // would wipe it. When the level matched, it stays empty and leaves no verdict.
  std::string note;
  if (!dealt->levelMatched) {
    note = texts::Format(texts::kPracticeNoSuchLevel,
                         {LevelName(choices_.level), LevelName(dealt->rating.level)});
  }
  LeaveHand(now);
  SaveChoices();
  StartHand(std::move(*dealt), std::string(), true, now);
  // Has to follow StartHand, which sets the target back to "24".
  handTarget_ = choices_.target;
  SetVerdict(std::move(note), VerdictKind::Notice);
}

void Session::Run(const act::DealDaily&, double now) {
  if (!MayLeave(ActionKind::DealDaily)) return;
  // The day's hand ends a challenge without a score.
  challenge_.reset();
  challengeEnd_.reset();
  link_.reset();
  LeaveHand(now);
  const Day day = today_;
  // The first deal of the date claims its counted attempt in the store, so
  // a second window or a restart plays it again without counting it.
  const bool claimed = store_.ClaimDay(day);
  // A day already claimed is dealt uncounted. The handDay_ and daily_ fields are set afterwards
  // because StartHand clears both; daily_ is set only for the claimed attempt, which keeps a
  // replay from writing over the day's record.
  StartHand(DailyHand(day.year, day.month, day.day), DayTitle(day, true), claimed, now);
  handDay_ = day;
  if (claimed) {
    daily_ = day;
  } else {
    SetVerdict(std::string(texts::kPracticeDailyReplay), VerdictKind::Notice);
  }
}

// Puts a new hand in play and resets everything tied to the old one. It does not record the old
// hand, so callers that owe it a record call LeaveHand first; callers also set their own day,
// target or verdict afterwards, since these are reset here.
void Session::StartHand(DealtHand dealt, std::string title, bool counted, double now) {
  // The help and the round read dealt here, before it is moved into hand_ below.
  help_ = std::make_unique<HandHelp>(dealt.hand);
  round_.emplace(dealt.rating.level, counted);
  daily_.reset();
  handDay_.reset();
  handTarget_ = "24";  // the day's and the challenge's
  hand_ = std::move(dealt);
  handTitle_ = std::move(title);
  play_.reset();
  presses_.clear();
  // Without a card play, the hand can still be solved by a typed answer; presses then only give a
  // notice.
  if (CardPlay::Playable(hand_->hand)) play_.emplace(hand_->hand);
  notes_.clear();
  notesAreAnswers_ = false;
  closed_ = false;
  challengeEnd_.reset();
  linkEnd_.reset();
  endedSeconds_.reset();
  SetVerdict(std::string(), VerdictKind::None);
  clock_.Start(now);
  // Started and then stopped, not left unstarted: Go ignores a watch that was never started, so
  // Resume could not set this one running.
  if (paused_) clock_.Stop(now);
  if (outcome_) outcome_->dealt = true;
}

// Records an unfinished hand as left and stops its clock. With no hand, or an ended one, it does
// nothing, so the same hand is not recorded a second time.
void Session::LeaveHand(double now) {
  if (!round_ || round_->Ended()) return;
  Record(round_->Leave(), now);
  clock_.Stop(now);
}

// Passes a change in the statistics to the store, with the day's record beside it when the counted
// daily hand is in play. Callers make the change in the argument itself, so round_ has already
// moved on when its state is read here.
void Session::Record(const StatisticsChange& change, double now) {
  std::optional<DayRecordWrite> record;
  if (daily_ && round_ && round_->Counted()) {
    record.emplace();
    record->day = *daily_;
    DailyRecord& day = record->record;
    day.ended = round_->Ended();
    // Either way of solving counts for the day. A solve without help takes its seconds from the
    // change; one with help has change.solved at 0 and reads the clock below instead.
    day.solved = change.solved + change.solvedWithHelp > 0;
    day.answerShown = round_->AnswerShown();
    day.seconds = change.solved > 0 ? change.seconds : 0;
    // Solved with help: the time is kept for the day's line all the same.
    if (day.solved && change.solved == 0) day.seconds = clock_.Read(now);
    day.hints = round_->HintsShown();
  }
  // The day's record is written even when the statistics do not change, so that hints and an
  // unsolved end are kept too.
  if (change.Empty() && !record) return;
  store_.ApplyChange(change, record);
}

void Session::Run(const act::PressCard& press, double now) {
  if (!play_) {
    SetVerdict(std::string(texts::kPracticeNoHand), VerdictKind::Notice);
    return;
  }
  // A finished hand takes no more presses, and its verdict stays.
  if (Refused() || HandOver()) return;
  const PlayOutcome outcome = play_->PressCard(press.slot);
  // The slot is kept as '1' to '4', which TakeKeptHand turns back by subtracting '1'. A refused
  // press is logged as well; only an ignored one is not.
  if (outcome.kind != PlayKind::Ignored) presses_.push_back(static_cast<char>('1' + press.slot));
  if (outcome.kind == PlayKind::Finished) {
    // The value as the card shows it, exactly: "80/63", not 1.269841.
    const auto last = std::find_if(play_->Cards().begin(), play_->Cards().end(),
                                   [](const CardPlay::Card& card) { return card.present; });
    const std::string expression = PlayerOperators(play_->Expression());
    const std::string value = FractionText(last->value);
    if (outcome.check.kind == AnswerKind::Right) {
      Solved(expression + " = " + value, now);
    } else if (outcome.check.kind == AnswerKind::WrongValue) {
      SetVerdict(texts::Format(texts::kPracticePlayedValue,
                               {expression, value, ValueText(hand_->hand.input.TargetValue)}),
                 VerdictKind::Wrong);
    } else {
      SetVerdict(outcome.message, VerdictKind::Wrong);
    }
    return;
  }
  if (outcome.kind == PlayKind::Refused) {
    SetVerdict(outcome.message, VerdictKind::Wrong);
  } else if (outcome.kind != PlayKind::Ignored) {
    SetVerdict(outcome.message, VerdictKind::Notice);
  }
}

void Session::Run(const act::PressOperator& press, double now) {
  (void)now;
  if (!play_) {
    SetVerdict(std::string(texts::kPracticeNoHand), VerdictKind::Notice);
    return;
  }
  if (Refused() || HandOver()) return;
  const PlayOutcome outcome = play_->PressOperator(press.op);
  // The operator is logged as its own sign. The signs cannot be confused with the digits, 'u' and
  // 'r' that share the log.
  if (outcome.kind == PlayKind::OperatorChosen) presses_.push_back(press.op);
  if (outcome.kind != PlayKind::Ignored) SetVerdict(outcome.message, VerdictKind::Notice);
}

void Session::Run(const act::Undo&, double) {
  // HandOver is tested before Undo is called, so a finished hand's cards are not touched. If there
  // was nothing to undo, the log and the verdict stay as they are.
  if (play_ && !HandOver() && play_->Undo()) {
    presses_.push_back('u');
    SetVerdict(std::string(), VerdictKind::None);
  }
}

void Session::Run(const act::Restart&, double) {
  if (!play_ || HandOver()) return;
  play_->Restart();
  // The log grows even on a restart: it is a list of presses to repeat, not a picture of the
  // cards.
  presses_.push_back('r');
  SetVerdict(std::string(), VerdictKind::None);
}

void Session::Run(const act::Submit& submit, double now) {
  // An ended hand is let through on purpose: a right answer typed after the end reaches Solved,
  // which says so without recording it again.
  if (Refused()) return;
  const AnswerCheck check = CheckAnswer(submit.text, hand_->hand);
  if (check.kind != AnswerKind::Right) {
    SetVerdict(check.message, check.kind == AnswerKind::Empty ? VerdictKind::Notice : VerdictKind::Wrong);
    return;
  }
  // The answer as typed, blanks at its ends dropped, with the operators
  // the buttons show.
  const std::string& typed = submit.text;
  // A right answer holds more than blanks, so both searches find something. For "  8*3 " first is
  // 2 and last is 4, and the 3 characters from 2 on give "8*3".
  const std::size_t first = typed.find_first_not_of(" \t\r\n");
  const std::size_t last = typed.find_last_not_of(" \t\r\n");
  const std::string expression = PlayerOperators(typed.substr(first, last - first + 1));
  Solved(expression + " = " + ValueText(check.value), now);
}

// The common end of both ways to answer, by cards and by typing. It decides between a hand already
// over, a challenge hand and an ordinary or link hand, and only the last sort reaches Record.
void Session::Solved(const std::string& equation, double now) {
  if (round_->Ended()) {
    SetVerdict(texts::Format(texts::kPracticeSolvedAgain, {std::string(texts::kCheckRight)}), VerdictKind::Notice);
    return;
  }
  if (challenge_) {
    round_->Solve(0);  // outside the statistics
    // The challenge itself says whether it goes on after this solve. If it does, the next hand is
    // dealt before the verdict is set, since dealing clears the verdict; if not, EndChallenge
    // gives the final one.
    if (challenge_->Solve(ChallengeSeconds(now))) {
      DealChallengeHand(now);
      SetVerdict(texts::Format(texts::kPracticeChallengeRightScore, {Number(challenge_->Score())}),
                 VerdictKind::Right);
    } else {
      EndChallenge(now);
    }
    return;
  }
  // Read once, so that the round, the frozen time and the verdict all show the same number.
  const double seconds = clock_.Read(now);
  const bool hinted = round_->Hinted();
  Record(round_->Solve(seconds), now);
  clock_.Stop(now);
  endedSeconds_ = seconds;
  const std::string time = SecondsText(seconds);
  if (!round_->Counted()) {
    SetVerdict(texts::Format(texts::kPracticeSolvedNotCounted, {equation, time}), VerdictKind::Right);
  } else if (hinted) {
    SetVerdict(texts::Format(texts::kPracticeSolvedAfterHint, {equation, time}), VerdictKind::Right);
  } else {
    SetVerdict(texts::Format(texts::kPracticeSolvedIn, {equation, time}), VerdictKind::Right);
  }
  // Comes last because the run's final hand makes EndLink replace the verdict with the summary of
  // the whole run.
  if (link_) LinkHandEnded(true, seconds);
}

void Session::Run(const act::Hint&, double now) {
  if (challenge_) {
    SetVerdict(std::string(texts::kPracticeChallengeNoHelp), VerdictKind::Notice);
    return;
  }
  // Over, the hand needs no hint: its verdict stays.
  if (Refused() || HandOver()) return;
  // The hint is drawn before it is recorded, so asking when none is left costs the player nothing.
  if (!help_->NextHint()) {
    SetVerdict(std::string(texts::kPracticeNoMoreHints), VerdictKind::Notice);
    return;
  }
  Record(round_->Hint(), now);
  // The notes are rebuilt from the full list of hints, because they may be holding something else,
  // such as the answers.
  notes_.clear();
  notesAreAnswers_ = false;
  for (const std::string& line : help_->Hints()) notes_.push_back(PlayerOperators(line));
  ++notesSerial_;
  outcome_->hintAdded = true;
}

void Session::Run(const act::ShowAnswer&, double now) {
  if (challenge_) {
    SetVerdict(std::string(texts::kPracticeChallengeNoHelp), VerdictKind::Notice);
    return;
  }
  if (Refused()) return;
  // Only a hand still in play is ended and recorded by this. On a hand already over, the answers
  // are listed without changing its result, its time or its verdict.
  if (!round_->Ended()) {
    const double seconds = clock_.Read(now);
    Record(round_->ShowAnswer(), now);
    clock_.Stop(now);
    endedSeconds_ = seconds;
    SetVerdict(std::string(texts::kPracticeAnswerShown), VerdictKind::Notice);
    if (link_) LinkHandEnded(false, seconds);
  }
  const std::vector<std::string> answers = help_->Answers();
  notes_.clear();
  notesAreAnswers_ = true;
  notes_.push_back(texts::Format(texts::kPracticeAnswersHeading, {Number(static_cast<std::int64_t>(answers.size()))}));
  for (const std::string& line : answers) notes_.push_back(PlayerLine(line));
}

// Reads today's record from the store and not from the hand in play, so the result is there after
// a restart or while another hand is on the table.
std::optional<std::string> Session::DailyResult() const {
  const std::optional<DailyRecord> record = store_.DayRecord(today_);
  if (!record) return std::nullopt;
  return DailyResultLine(today_, *record);
}

void Session::Run(const act::CopyResult&, double) {
  // The line is handed to the caller in the outcome; with no record for today, the field stays
  // empty and the verdict says why.
  outcome_->copied = DailyResult();
  if (!outcome_->copied) {
    SetVerdict(std::string(texts::kPracticeNoDailyYet), VerdictKind::Notice);
    return;
  }
  SetVerdict(texts::Format(texts::kPracticeCopiedLine, {*outcome_->copied}), VerdictKind::Notice);
}

std::vector<PastDay> Session::PastDays() const {
  // The namespace is needed: inside the class, the plain name would find this method and not the
  // free function.
  return practice::PastDays(today_, [this](const Day& day) { return store_.DayRecord(day); });
}

std::string Session::DayTitle(const Day& day, bool today) const {
  return texts::Format(today ? texts::kPracticeDailyHandTitle : texts::kPracticePastHandTitle,
                       {Number(DayNumber(day)), DayText(day)});
}

void Session::Run(const act::DealPastDay& deal, double now) {
  const Day& day = deal.day;
  // Only a real date from the first numbered day to yesterday: no hand of
  // a day to come, and today's is the counted one.
  const bool plausible = day.year >= kFirstNumberedDay.year && day.year <= 9999;
  // An implausible year is replaced by 2000 so that std::chrono::year gets a value it can hold.
  // The test below still turns the day down because plausible comes first.
  const std::chrono::year_month_day date{std::chrono::year{plausible ? day.year : 2000} /
                                         std::chrono::month{day.month} / std::chrono::day{day.day}};
  // The order matters: DayNumber is asked only about a date known to exist. The 30th of February
  // fails at date.ok(), and today fails at the last comparison.
  if (!plausible || !date.ok() || DayNumber(day) < 1 || DayNumber(day) >= DayNumber(today_)) {
    SetVerdict(std::string(texts::kPracticePastOutOfRange), VerdictKind::Notice);
    return;
  }
  if (!MayLeave(ActionKind::DealPastDay)) return;
  challenge_.reset();
  challengeEnd_.reset();
  link_.reset();
  LeaveHand(now);
  // Not counted: no claim of the day, no record, no statistics.
  StartHand(DailyHand(day.year, day.month, day.day), DayTitle(day, false), false, now);
  handDay_ = day;
  SetVerdict(std::string(texts::kPracticePastNotCounted), VerdictKind::Notice);
}

void Session::Run(const act::StartLinkChallenge& start, double now) {
  if (!MayLeave(ActionKind::StartLinkChallenge)) return;
  // All the hands are dealt before anything is given up, so a link that yields none leaves the
  // present hand or challenge running.
  std::vector<DealtHand> hands = DealLinkHands(start.link);
  if (hands.empty()) {
    SetVerdict(std::string(texts::kPracticeLinkNoHands), VerdictKind::Notice);
    return;
  }
  challenge_.reset();
  challengeEnd_.reset();
  LeaveHand(now);
  link_.emplace();
  link_->link = start.link;
  link_->hands = std::move(hands);
  DealLinkHand(now);
}

void Session::DealLinkHand(double now) {
  LinkRun& run = *link_;
  if (run.next >= static_cast<int>(run.hands.size())) {
    EndLink();
    return;
  }
  // After the step, next is both the index of the following hand and the number of the one on the
  // table: for the first hand index is 0, next is 1 and the title says 1. View shows next as the
  // hand's number.
  const int index = run.next++;
  run.handDone = false;
  StartHand(run.hands[static_cast<std::size_t>(index)],
            texts::Format(texts::kPracticeLinkHandTitle, {Number(index + 1), Number(run.link.count)}), false, now);
  handTarget_ = run.link.target;
}

void Session::LinkHandEnded(bool solved, double seconds) {
  LinkRun& run = *link_;
  // Each hand adds to the totals once: a hand solved and then moved on from has handDone set, and
  // DealLinkHand clears the mark for the next one.
  if (run.handDone) return;
  run.handDone = true;
  if (solved) ++run.solved;
  run.seconds += seconds;
  run.hints += round_ ? round_->HintsShown() : 0;
  // Must stay the last step, since EndLink destroys the object that run refers to.
  if (run.next >= static_cast<int>(run.hands.size())) EndLink();
}

// Copies the totals out of the run before resetting it, then builds the verdict and the line to
// share from the copy. Nothing is stored as a score.
void Session::EndLink() {
  LinkChallengeEnd end;
  end.count = link_->link.count;
  end.solved = link_->solved;
  end.seconds = link_->seconds;
  end.hints = link_->hints;
  link_.reset();
  const bool all = end.solved == end.count;
  const std::string seconds = SecondsText(end.seconds);
  const std::string count = Number(end.count);
  const std::string hints = Number(end.hints);
  const std::string solved = Number(end.solved);
  end.text = texts::Format(all ? texts::kPracticeLinkEndAll : texts::kPracticeLinkEndSome, {count, seconds, hints, solved});
  // "{1}" stays for the page's link.
  end.shareLine =
      texts::Format(all ? texts::kPracticeLinkShareAll : texts::kPracticeLinkShareSome, {"{1}", count, seconds, hints, solved});
  SetVerdict(end.text, all ? VerdictKind::Right : VerdictKind::Notice);
  linkEnd_ = std::move(end);
  if (outcome_) outcome_->linkEnded = true;
}

void Session::Run(const act::StartChallenge&, double now) {
  if (!MayLeave(ActionKind::StartChallenge)) return;
  link_.reset();
  // The old hand is recorded here, before DealChallengeHand replaces its round. A challenge
  // already running is simply replaced, its score not kept.
  LeaveHand(now);
  SaveChoices();
  challenge_.emplace(MinutesOf(choices_.challengeLength), choices_.level);
  challengeClock_.Start(now);
  // As with the hand's clock, a challenge started while paused begins at a standstill, and Resume
  // lets it go.
  if (paused_) challengeClock_.Stop(now);
  challengeShift_ = 0;
  challengeEnd_.reset();
  DealChallengeHand(now);
  outcome_->challengeStarted = true;
}

// The chosen range and target play no part: challenge hands use cards from one to thirteen and the
// target "24", which makes scores of one length and level comparable. The hands are never counted.
void Session::DealChallengeHand(double now) {
  std::optional<DealtHand> dealt =
      dealer_.Deal(challenge_->Level(), CardRange::OneToThirteen, "24", random_);
  // Every level has hands of 1-13 for 24.
  if (!dealt) return;
  StartHand(std::move(*dealt), std::string(texts::kPracticeChallengeHandTitle), false, now);
}

// Returns true only in the call that finds the time used up. EndChallenge resets challenge_, so
// later calls return false.
bool Session::TickChallenge(double now) {
  if (!challenge_ || !challenge_->Over(ChallengeSeconds(now))) return false;
  EndChallenge(now);
  return true;
}

void Session::EndChallenge(double now) {
  // Time is up: the hand on the table is closed, the score kept if it is
  // the best of its length and level.
  if (round_) round_->Leave();
  clock_.Stop(now);
  challengeClock_.Stop(now);
  // From here HandOver is true and Refused answers with the closed notice, so the last hand can be
  // seen but no longer played.
  closed_ = true;
  ChallengeEnd end;
  end.minutes = challenge_->Minutes();
  end.level = challenge_->Level();
  end.score = challenge_->Score();
  // The score is offered before the best is read, so end.best already takes it into account. Both
  // need challenge_, which is reset further down.
  end.newBest = store_.KeepScore(end.minutes, end.level, end.score);
  end.best = store_.BestScoreOf(end.minutes, end.level);
  end.text = texts::Format(end.newBest ? texts::kPracticeChallengeOverBest : texts::kPracticeChallengeOverScore,
                           {Number(end.score)});
  challenge_.reset();
  SetVerdict(end.text, VerdictKind::Notice);
  challengeEnd_ = std::move(end);
  if (outcome_) outcome_->challengeEnded = true;
}

// Both clocks stop together, and paused_ also holds back the clock of a hand or challenge begun
// before Resume.
void Session::Run(const act::Pause&, double now) {
  if (paused_) return;
  paused_ = true;
  clock_.Stop(now);
  challengeClock_.Stop(now);
}

void Session::Run(const act::Resume&, double now) {
  if (!paused_) return;
  paused_ = false;
  // The clock of a hand that is over stays stopped, or its time would run on after the end.
  if (round_ && !round_->Ended() && !closed_) clock_.Go(now);
  if (challenge_) challengeClock_.Go(now);
}

// Giving up the hand, unlike Close: a hand in play is recorded as left and is not kept for the
// next session.
void Session::Run(const act::Leave&, double now) {
  // A challenge ends without a score.
  challenge_.reset();
  link_.reset();
  LeaveHand(now);
  SaveChoices();
}

void Session::Run(const act::Close&, double now) {
  // Read before the resets below, which would make it false and let a challenge's hand be kept as
  // an ordinary one.
  const bool inChallenge = challenge_.has_value() || link_.has_value();
  challenge_.reset();
  link_.reset();
  if (inChallenge) {
    // A challenge's hand is not kept: the challenge ends without a score
    // (a same-hands one is played again from its link).
    if (round_ && !round_->Ended()) round_->Leave();
    closed_ = true;
  } else {
    // The hand is put away without being recorded as left, so closing the program does not cost
    // the player the hand.
    KeepHand(now);
  }
  clock_.Stop(now);
  SaveChoices();
}

// Stores what is needed to rebuild the hand: cards and target as text, the log of presses, the
// time and the number of hints. With nothing worth keeping, an older kept hand is removed so that
// it is not resumed later.
void Session::KeepHand(double now) {
  if (!hand_ || !round_ || round_->Ended() || closed_) {
    ForgetKeptHand();
    return;
  }
  KeptHand kept;
  kept.cards = hand_->hand.cards;
  kept.target = handTarget_;
  kept.day = handDay_;
  kept.counted = round_->Counted();
  kept.presses = presses_;
  kept.seconds = clock_.Read(now);
  kept.hints = round_->HintsShown();
  store_.KeepHand(kept);
}

void Session::ForgetKeptHand() { store_.KeepHand(std::nullopt); }

void Session::TakeKeptHand(double now) {
  const std::optional<KeptHand> kept = store_.StoredKeptHand();
  if (!kept) return;
  // Taken at once, so that a second window does not resume it too.
  ForgetKeptHand();
  if (hand_) return;
  DealtHand dealt;
  try {
    // Cards and target are read again from their text. If that or the rating fails, the function
    // returns without a hand, and since the store was already cleared, the failure does not repeat
    // at the next start.
    dealt.hand = MakeHand(kept->cards[0], kept->cards[1], kept->cards[2], kept->cards[3], kept->target);
  } catch (const InputFailure&) {
    return;
  }
  const std::optional<HandRating> rating = RateHand(dealt.hand.input);
  if (!rating) return;
  dealt.rating = *rating;
  std::string title;
  // A day's hand kept uncounted from an earlier day was a past one.
  if (kept->day) title = DayTitle(*kept->day, kept->counted || *kept->day == today_);
  StartHand(std::move(dealt), std::move(title), kept->counted, now);
  handTarget_ = kept->target;
  handDay_ = kept->day;
  if (kept->day && kept->counted) daily_ = kept->day;
  // The hand as it was: its presses, its clock, its hints.
  for (const char press : kept->presses) {
    if (!play_) break;
    if (press >= '1' && press <= '4') {
      play_->PressCard(press - '1');
    } else if (press == 'u') {
      play_->Undo();
    } else if (press == 'r') {
      play_->Restart();
    } else {
      play_->PressOperator(press);
    }
    presses_.push_back(press);
  }
  // The hints are drawn again to bring help_ and round_ to the same count. The change Hint returns
  // is dropped, because the statistics took it when the hint was first given.
  for (int n = 0; n < kept->hints && help_->NextHint(); ++n) round_->Hint();
  for (const std::string& line : help_->Hints()) notes_.push_back(PlayerOperators(line));
  // Set after StartHand has started the clock, so the time played before closing counts on top of
  // the time from now.
  clock_.banked = kept->seconds;
  if (paused_) clock_.Stop(now);
  outcome_->resumed = true;
  SetVerdict(std::string(texts::kPracticeResumed), VerdictKind::Notice);
}

// Works out everything at the moment asked and changes nothing. A challenge whose time has run out
// still shows as running here until the next Act, for instance with a Tick, ends it.
SessionView Session::View(double now) const {
  SessionView view;
  view.hasHand = hand_.has_value();
  view.ended = hand_.has_value() && HandOver();
  view.playable = play_.has_value() && !HandOver();
  view.covered = paused_ && hand_.has_value();
  view.closed = closed_;
  if (handDay_) {
    view.dayNumber = DayNumber(*handDay_);
    // A counted daily hand is not called past even if midnight goes by during play, because daily_
    // is still set; nor is an uncounted replay of today's.
    view.pastDay = !daily_ && !(*handDay_ == today_);
  }
  if (hand_) {
    view.handLine = handTitle_ + texts::Format(texts::kPracticeHandLine,
                                               {LevelName(hand_->rating.level),
                                                ValueText(hand_->hand.input.TargetValue)});
  } else {
    view.handLine = std::string(texts::kPracticeNoHand);
  }
  for (std::size_t n = 0; n < 4; ++n) {
    CardView& card = view.cards[n];
    if (!play_) {
      // Without a card play, the cards show their dealt text, or "?" when there is no hand; the
      // other fields keep their defaults.
      card.text = hand_ ? hand_->hand.cards[n] : std::string("?");
      continue;
    }
    const CardPlay::Card& played = play_->Cards()[n];
    // A dealt card keeps its text as dealt ("3.50"); a result shows its
    // exact value ("8/3").
    card.text = play_->AtStart() ? hand_->hand.cards[n] : FractionText(played.value);
    card.present = played.present;
    card.chosen = view.playable && play_->Picked() == static_cast<int>(n);
  }
  if (play_) {
    if (view.playable) view.chosenOperator = play_->Operator();
    // A picked card can be undone even before the first step, while a restart needs at least one
    // step to take back.
    view.canUndo = view.playable && (!play_->AtStart() || play_->Picked());
    view.canRestart = view.playable && !play_->AtStart();
    // What the presses built stays in sight: the choice in progress, else
    // the card the last step made, else the whole expression.
    if (const std::optional<int> picked = play_->Picked(); picked && view.playable) {
      view.expression = PlayerOperators(play_->Cards()[static_cast<std::size_t>(*picked)].expression);
      if (const std::optional<char> op = play_->Operator()) view.expression += PlayerOperators(std::string(1, *op));
    } else if (play_->CardsLeft() == 1) {
      view.expression = PlayerOperators(play_->Expression());
    } else if (const std::optional<int> made = play_->LastMade()) {
      view.expression = PlayerOperators(play_->Cards()[static_cast<std::size_t>(*made)].expression);
    }
  }
  view.canHint = hand_.has_value() && !challenge_ && !HandOver();
  view.verdict = verdict_;
  view.verdictKind = verdictKind_;
  view.verdictSerial = verdictSerial_;
  if (hand_) {
    // An ended hand shows the time frozen when it was solved or its answer shown. A running one
    // shows whole seconds rounded down, so 59.9 reads 59.
    view.time = endedSeconds_
                    ? texts::Format(texts::kPracticeTimeShown, {SecondsText(*endedSeconds_)})
                    : texts::Format(texts::kPracticeTimeShown,
                                    {Number(static_cast<std::int64_t>(std::floor(clock_.Read(now))))});
  }
  view.notes = notes_;
  view.notesAreAnswers = notesAreAnswers_;
  view.notesSerial = notesSerial_;
  // Read from the store each time, like the streak and the best scores.
  const Statistics statistics = store_.StoredStatistics();
  view.summary = SummaryText(statistics);
  view.means = MeanTimesText(statistics);
  view.days = texts::Format(texts::kPracticeDaysInARow, {Number(store_.DaysSolvedInARow(today_))});
  view.figures = StatisticsFigures(statistics, store_.DaysSolvedInARow(today_));
  view.challengeRunning = challenge_.has_value();
  if (challenge_) {
    const std::optional<int> best = store_.BestScoreOf(challenge_->Minutes(), challenge_->Level());
    const std::string left = CountdownText(challenge_->SecondsLeft(ChallengeSeconds(now)));
    const std::string score = Number(challenge_->Score());
    view.challenge =
        best ? texts::Format(texts::kPracticeChallengeLineBest,
                             {LengthName(challenge_->Minutes()), LevelName(challenge_->Level()), left, score,
                              Number(std::max(*best, challenge_->Score()))})
             : texts::Format(texts::kPracticeChallengeLine,
                             {LengthName(challenge_->Minutes()), LevelName(challenge_->Level()), left, score});
  } else {
    // No challenge runs: the best of the length and level chosen.
    const int minutes = MinutesOf(choices_.challengeLength);
    const std::optional<int> best = store_.BestScoreOf(minutes, choices_.level);
    view.challenge = best ? texts::Format(texts::kPracticeBestScore,
                                          {LengthName(minutes), LevelName(choices_.level), Number(*best)})
                          : texts::Format(texts::kPracticeNoBestScore, {LengthName(minutes), LevelName(choices_.level)});
  }
  // These summaries last until the next hand is started, as StartHand clears both.
  view.challengeEnd = challengeEnd_;
  view.linkRunning = link_.has_value();
  if (link_) {
    view.linkHand = link_->next;
    view.linkCount = link_->link.count;
  }
  view.linkEnd = linkEnd_;
  view.choices = choices_;
  return view;
}

}  // namespace tavimo::practice
