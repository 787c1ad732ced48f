// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/session.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tavimo/candidates.h"
#include "tavimo/number_text.h"
#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

// The actions that leave a hand in play, for the question asked first.
enum LeaveAction { kNoLeave = 0, kLeaveByDeal = 1, kLeaveByDaily = 2, kLeaveByChallenge = 3 };

std::string Number(std::int64_t value) { return std::to_string(value); }

// The operators as a player reads them: × and ÷ for * and /. Only for
// expressions and steps, whose numbers are cards and decimals: a value
// shown as a fraction ("80/63") keeps its slash.
std::string PlayerOperators(std::string_view text) {
  std::string shown;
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
  const std::size_t equals = line.rfind('=');
  if (equals == std::string_view::npos) return PlayerOperators(line);
  return PlayerOperators(line.substr(0, equals)).append(line.substr(equals));
}

std::string_view LengthName(int minutes) {
  for (std::size_t n = 0; n < std::size(kChallengeMinutes); ++n) {
    if (kChallengeMinutes[n] == minutes) return texts::kPracticeChallengeLengths[n];
  }
  return {};
}

int MinutesOf(int lengthIndex) {
  const int last = static_cast<int>(std::size(kChallengeMinutes)) - 1;
  return kChallengeMinutes[static_cast<std::size_t>(std::clamp(lengthIndex, 0, last))];
}

}  // namespace

void Session::Stopwatch::Stop(double now) {
  if (!running) return;
  banked += std::max(0.0, now - startedAt);
  running = false;
}

void Session::Stopwatch::Go(double now) {
  if (!started || running) return;
  startedAt = now;
  running = true;
}

Session::Session(SessionStore& store, std::uint64_t seed)
    : store_(store), random_(seed), choices_(store.StoredChoices()), statistics_(store.StoredStatistics()) {}

Session::~Session() = default;

void Session::Choose(const Choices& choices) { choices_ = choices; }

void Session::TargetEdited(const std::string& target) {
  choices_.target = target;
  if (hand_) SetVerdict(std::string(texts::kPracticeTargetNext), VerdictKind::Notice);
}

double Session::HandSeconds(double now) const { return clock_.Read(now); }

double Session::ChallengeSeconds(double now) const { return challengeClock_.Read(now) + challengeShift_; }

void Session::SetVerdict(std::string text, VerdictKind kind) {
  verdictKind_ = text.empty() ? VerdictKind::None : kind;
  verdict_ = std::move(text);
  if (!verdict_.empty()) ++verdictSerial_;
}

bool Session::MayLeave(int action) {
  const int pending = std::exchange(pendingLeave_, kNoLeave);
  // Only a counted hand in play with a streak to lose needs the question.
  if (!round_ || round_->Ended() || !round_->Counted() || challenge_ || closed_ ||
      statistics_.currentStreak == 0) {
    return true;
  }
  if (pending == action) return true;
  pendingLeave_ = action;
  SetVerdict(texts::Format(texts::kPracticeLeaveStreak, {Number(statistics_.currentStreak)}),
             VerdictKind::Notice);
  return false;
}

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

bool Session::Deal(double now) {
  if (Tick(now)) return false;
  if (challenge_) {
    pendingLeave_ = kNoLeave;
    // In a challenge the next hand follows at once; one left unsolved is lost.
    const bool skipped = round_ && !round_->Ended();
    if (skipped) challenge_->Skip();
    DealChallengeHand(now);
    if (skipped) SetVerdict(std::string(texts::kPracticeChallengeSkip), VerdictKind::Notice);
    return true;
  }
  targetRejected_ = false;
  if (!MayLeave(kLeaveByDeal)) return false;
  std::optional<DealtHand> dealt;
  try {
    dealt = dealer_.Deal(choices_.level, choices_.range, choices_.target, random_);
  } catch (const InputFailure&) {
    targetRejected_ = true;
    SetVerdict(std::string(texts::kPracticeTargetInvalid), VerdictKind::Notice);
    return false;
  }
  if (!dealt) {
    SetVerdict(std::string(texts::kPracticeNoHandFound), VerdictKind::Notice);
    return false;
  }
  std::string note;
  if (!dealt->levelMatched) {
    note = texts::Format(texts::kPracticeNoSuchLevel,
                         {LevelName(choices_.level), LevelName(dealt->rating.level)});
  }
  LeaveHand(now);
  store_.SaveChoices(choices_);
  statistics_ = store_.StoredStatistics();
  StartHand(std::move(*dealt), std::string(), true, now);
  SetVerdict(std::move(note), VerdictKind::Notice);
  return true;
}

bool Session::DealDaily(double now) {
  // A challenge whose time ran out is scored first, and its end shown.
  if (Tick(now)) return false;
  if (!MayLeave(kLeaveByDaily)) return false;
  // The day's hand ends a challenge without a score.
  challenge_.reset();
  challengeEnd_.reset();
  LeaveHand(now);
  const Day day = today_;
  // The first deal of the date claims its counted attempt in the store, so
  // a second window or a restart plays it again without counting it.
  const bool claimed = store_.ClaimDay(day);
  statistics_ = store_.StoredStatistics();
  StartHand(DailyHand(day.year, day.month, day.day),
            texts::Format(texts::kPracticeDailyHandTitle, {DayText(day)}), claimed, now);
  if (claimed) {
    daily_ = day;
  } else {
    SetVerdict(std::string(texts::kPracticeDailyReplay), VerdictKind::Notice);
  }
  return true;
}

void Session::StartHand(DealtHand dealt, std::string title, bool counted, double now) {
  help_ = std::make_unique<HandHelp>(dealt.hand);
  round_.emplace(dealt.rating.level, counted);
  daily_.reset();
  hand_ = std::move(dealt);
  handTitle_ = std::move(title);
  play_.reset();
  if (CardPlay::Playable(hand_->hand)) play_.emplace(hand_->hand);
  notes_.clear();
  closed_ = false;
  challengeEnd_.reset();
  endedSeconds_.reset();
  SetVerdict(std::string(), VerdictKind::None);
  clock_.Start(now);
  if (paused_) clock_.Stop(now);
}

void Session::LeaveHand(double now) {
  if (!round_ || round_->Ended()) return;
  Record(round_->Leave(), now);
  clock_.Stop(now);
}

void Session::Record(const StatisticsChange& change, double now) {
  std::optional<DayRecordWrite> record;
  if (daily_ && round_ && round_->Counted()) {
    record.emplace();
    record->day = *daily_;
    DailyRecord& day = record->record;
    day.ended = round_->Ended();
    day.solved = change.solved + change.solvedWithHelp > 0;
    day.answerShown = round_->AnswerShown();
    day.seconds = change.solved > 0 ? change.seconds : 0;
    // Solved with help: the time is kept for the day's line all the same.
    if (day.solved && change.solved == 0) day.seconds = clock_.Read(now);
    day.hints = round_->HintsShown();
  }
  if (change.Empty() && !record) return;
  statistics_ = store_.ApplyChange(change, record);
}

bool Session::CardsTakePress(double now) {
  if (Tick(now)) return false;
  pendingLeave_ = kNoLeave;
  if (!play_) {
    SetVerdict(std::string(texts::kPracticeNoHand), VerdictKind::Notice);
    return false;
  }
  return !Refused();
}

void Session::PressCard(int slot, double now) {
  if (!CardsTakePress(now)) return;
  const PlayOutcome outcome = play_->PressCard(slot);
  if (outcome.kind == PlayKind::Finished) {
    if (outcome.check.kind == AnswerKind::Right) {
      Solved(outcome.check.message, now);
    } else if (outcome.check.kind == AnswerKind::WrongValue) {
      // The value as the card shows it, exactly: "80/63", not 1.269841.
      const auto last = std::find_if(play_->Cards().begin(), play_->Cards().end(),
                                     [](const CardPlay::Card& card) { return card.present; });
      SetVerdict(texts::Format(texts::kPracticePlayedValue,
                               {PlayerOperators(play_->Expression()), FractionText(last->value),
                                ValueText(hand_->hand.input.TargetValue)}),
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

void Session::PressOperator(char op, double now) {
  if (!CardsTakePress(now)) return;
  const PlayOutcome outcome = play_->PressOperator(op);
  if (outcome.kind != PlayKind::Ignored) SetVerdict(outcome.message, VerdictKind::Notice);
}

void Session::Undo(double now) {
  if (Tick(now)) return;
  pendingLeave_ = kNoLeave;
  if (play_ && !closed_ && play_->Undo()) SetVerdict(std::string(), VerdictKind::None);
}

void Session::Restart(double now) {
  if (Tick(now)) return;
  pendingLeave_ = kNoLeave;
  if (!play_ || closed_) return;
  play_->Restart();
  SetVerdict(std::string(), VerdictKind::None);
}

void Session::SubmitAnswer(const std::string& answer, double now) {
  if (Tick(now)) return;
  pendingLeave_ = kNoLeave;
  if (Refused()) return;
  const AnswerCheck check = CheckAnswer(answer, hand_->hand);
  if (check.kind != AnswerKind::Right) {
    SetVerdict(check.message, check.kind == AnswerKind::Empty ? VerdictKind::Notice : VerdictKind::Wrong);
    return;
  }
  Solved(check.message, now);
}

void Session::Solved(const std::string& praise, double now) {
  if (round_->Ended()) {
    SetVerdict(texts::Format(texts::kPracticeSolvedAgain, {praise}), VerdictKind::Notice);
    return;
  }
  if (challenge_) {
    round_->Solve(0);  // outside the statistics
    if (challenge_->Solve(ChallengeSeconds(now))) {
      DealChallengeHand(now);
      SetVerdict(texts::Format(texts::kPracticeChallengeRightScore, {Number(challenge_->Score())}),
                 VerdictKind::Right);
    } else {
      EndChallenge(now);
    }
    return;
  }
  const double seconds = clock_.Read(now);
  const bool hinted = round_->Hinted();
  Record(round_->Solve(seconds), now);
  clock_.Stop(now);
  endedSeconds_ = seconds;
  const std::string time = SecondsText(seconds);
  if (!round_->Counted()) {
    SetVerdict(texts::Format(texts::kPracticeSolvedNotCounted, {time}), VerdictKind::Right);
  } else if (hinted) {
    SetVerdict(texts::Format(texts::kPracticeSolvedAfterHint, {time}), VerdictKind::Right);
  } else {
    SetVerdict(texts::Format(texts::kPracticeSolvedIn, {time}), VerdictKind::Right);
  }
}

void Session::Hint(double now) {
  if (Tick(now)) return;
  pendingLeave_ = kNoLeave;
  if (challenge_) {
    SetVerdict(std::string(texts::kPracticeChallengeNoHelp), VerdictKind::Notice);
    return;
  }
  if (Refused()) return;
  if (!help_->NextHint()) {
    SetVerdict(std::string(texts::kPracticeNoMoreHints), VerdictKind::Notice);
    return;
  }
  if (!round_->Ended()) Record(round_->Hint(), now);
  notes_.clear();
  notesAreAnswers_ = false;
  for (const std::string& line : help_->Hints()) notes_.push_back(PlayerOperators(line));
}

void Session::ShowAnswer(double now) {
  if (Tick(now)) return;
  pendingLeave_ = kNoLeave;
  if (challenge_) {
    SetVerdict(std::string(texts::kPracticeChallengeNoHelp), VerdictKind::Notice);
    return;
  }
  if (Refused()) return;
  if (!round_->Ended()) {
    const double seconds = clock_.Read(now);
    Record(round_->ShowAnswer(), now);
    clock_.Stop(now);
    endedSeconds_ = seconds;
  }
  const std::vector<std::string> answers = help_->Answers();
  notes_.clear();
  notesAreAnswers_ = true;
  notes_.push_back(texts::Format(texts::kPracticeAnswersHeading, {Number(static_cast<std::int64_t>(answers.size()))}));
  for (const std::string& line : answers) notes_.push_back(PlayerLine(line));
}

std::optional<std::string> Session::DailyResult() {
  pendingLeave_ = kNoLeave;
  const std::optional<DailyRecord> record = store_.DayRecord(today_);
  if (!record) {
    SetVerdict(std::string(texts::kPracticeNoDailyYet), VerdictKind::Notice);
    return std::nullopt;
  }
  std::string line = DailyResultLine(today_, *record);
  SetVerdict(texts::Format(texts::kPracticeCopiedLine, {line}), VerdictKind::Notice);
  return line;
}

bool Session::StartChallenge(double now) {
  if (Tick(now)) return false;
  if (!MayLeave(kLeaveByChallenge)) return false;
  LeaveHand(now);
  store_.SaveChoices(choices_);
  statistics_ = store_.StoredStatistics();
  challenge_.emplace(MinutesOf(choices_.challengeLength), choices_.level);
  challengeClock_.Start(now);
  if (paused_) challengeClock_.Stop(now);
  challengeShift_ = 0;
  challengeEnd_.reset();
  DealChallengeHand(now);
  return true;
}

void Session::DealChallengeHand(double now) {
  std::optional<DealtHand> dealt =
      dealer_.Deal(challenge_->Level(), CardRange::OneToThirteen, "24", random_);
  // Every level has hands of 1-13 for 24.
  if (!dealt) return;
  StartHand(std::move(*dealt), std::string(texts::kPracticeChallengeHandTitle), false, now);
}

bool Session::Tick(double now) {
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
  closed_ = true;
  ChallengeEnd end;
  end.minutes = challenge_->Minutes();
  end.level = challenge_->Level();
  end.score = challenge_->Score();
  end.newBest = store_.KeepScore(end.minutes, end.level, end.score);
  end.best = store_.BestScoreOf(end.minutes, end.level);
  statistics_ = store_.StoredStatistics();
  end.text = texts::Format(end.newBest ? texts::kPracticeChallengeOverBest : texts::kPracticeChallengeOverScore,
                           {Number(end.score)});
  challenge_.reset();
  SetVerdict(end.text, VerdictKind::Notice);
  challengeEnd_ = std::move(end);
}

void Session::Pause(double now) {
  if (paused_) return;
  paused_ = true;
  clock_.Stop(now);
  challengeClock_.Stop(now);
}

void Session::Resume(double now) {
  if (!paused_) return;
  paused_ = false;
  if (round_ && !round_->Ended() && !closed_) clock_.Go(now);
  if (challenge_) challengeClock_.Go(now);
}

void Session::Leave(double now) {
  pendingLeave_ = kNoLeave;
  // A challenge ends without a score, unless its time ran out before.
  Tick(now);
  challenge_.reset();
  LeaveHand(now);
  store_.SaveChoices(choices_);
  statistics_ = store_.StoredStatistics();
}

SessionView Session::View(double now) const {
  SessionView view;
  view.hasHand = hand_.has_value();
  view.playable = play_.has_value() && !closed_;
  view.covered = paused_ && hand_.has_value();
  view.closed = closed_;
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
      card.text = hand_ ? hand_->hand.cards[n] : std::string("?");
      continue;
    }
    const CardPlay::Card& played = play_->Cards()[n];
    // A dealt card keeps its text as dealt ("3.50"); a result shows its
    // exact value ("8/3").
    card.text = play_->AtStart() ? hand_->hand.cards[n] : FractionText(played.value);
    card.present = played.present;
    card.chosen = play_->Picked() == static_cast<int>(n);
  }
  if (play_) {
    view.chosenOperator = play_->Operator();
    view.canUndo = !closed_ && (!play_->AtStart() || play_->Picked());
    view.canRestart = !closed_ && !play_->AtStart();
    if (const std::optional<int> picked = play_->Picked()) {
      view.expression = PlayerOperators(play_->Cards()[static_cast<std::size_t>(*picked)].expression);
      if (const std::optional<char> op = play_->Operator()) view.expression += PlayerOperators(std::string(1, *op));
    } else if (play_->CardsLeft() == 1) {
      view.expression = PlayerOperators(play_->Expression());
    }
  }
  view.verdict = verdict_;
  view.verdictKind = verdictKind_;
  view.verdictSerial = verdictSerial_;
  if (hand_) {
    view.time = endedSeconds_
                    ? texts::Format(texts::kPracticeTimeShown, {SecondsText(*endedSeconds_)})
                    : texts::Format(texts::kPracticeTimeShown,
                                    {Number(static_cast<std::int64_t>(std::floor(clock_.Read(now))))});
  }
  view.notes = notes_;
  view.notesAreAnswers = notesAreAnswers_;
  view.summary = SummaryText(statistics_);
  view.means = MeanTimesText(statistics_);
  view.days = texts::Format(texts::kPracticeDaysInARow, {Number(store_.DaysSolvedInARow(today_))});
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
  view.challengeEnd = challengeEnd_;
  return view;
}

}  // namespace tavimo::practice
