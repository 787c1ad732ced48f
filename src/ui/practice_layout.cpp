// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_layout.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "play_button.h"
#include "tavimo/rating.h"
#include "tavimo/texts.h"
#include "widgets.h"

namespace tavimo::ui {
namespace {

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// A row of buttons that wraps onto a second row (and more) when the window
// is too narrow for one: each row shares its width among its buttons, and
// the rows share the height given. So the window's least width is that of
// its widest button, not of the whole row.
class WrapRow final : public QLayout {
 public:
  explicit WrapRow(int spacing) { setSpacing(spacing); setContentsMargins(0, 0, 0, 0); }
  ~WrapRow() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }
  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
  }
  QLayoutItem* takeAt(int index) override {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
  }
  Qt::Orientations expandingDirections() const override { return Qt::Vertical; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    int height = 0;
    for (const std::vector<QLayoutItem*>& row : Rows(width)) height += RowHeight(row) + (height ? spacing() : 0);
    return height;
  }
  QSize minimumSize() const override {
    QSize least;
    for (QLayoutItem* item : items_) least = least.expandedTo(item->minimumSize());
    return least;
  }
  QSize sizeHint() const override {
    int width = 0, height = 0;
    for (QLayoutItem* item : items_) {
      width += item->sizeHint().width() + (width ? spacing() : 0);
      height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
  }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    const std::vector<std::vector<QLayoutItem*>> rows = Rows(rect.width());
    const int least = heightForWidth(rect.width());
    // The rows take the height given beyond their least alike.
    const int extra = std::max(0, rect.height() - least) / std::max<int>(1, static_cast<int>(rows.size()));
    int y = rect.y();
    for (const std::vector<QLayoutItem*>& row : rows) {
      int used = 0;
      for (QLayoutItem* item : row) used += item->sizeHint().width();
      const int gaps = spacing() * static_cast<int>(row.size() - 1);
      const int share = std::max(0, rect.width() - used - gaps) / static_cast<int>(row.size());
      const int height = RowHeight(row) + extra;
      int x = rect.x();
      for (std::size_t n = 0; n < row.size(); ++n) {
        int width = row[n]->sizeHint().width() + share;
        if (n + 1 == row.size()) width = rect.right() + 1 - x;  // the last one takes what rounding left
        row[n]->setGeometry(QRect(x, y, width, height));
        x += width + spacing();
      }
      y += height + spacing();
    }
  }

 private:
  std::vector<std::vector<QLayoutItem*>> Rows(int width) const {
    std::vector<std::vector<QLayoutItem*>> rows;
    int used = 0;
    for (QLayoutItem* item : items_) {
      if (item->isEmpty()) continue;
      const int need = item->sizeHint().width();
      if (rows.empty() || used + spacing() + need > width) {
        rows.emplace_back();
        used = need;
      } else {
        used += spacing() + need;
      }
      rows.back().push_back(item);
    }
    return rows;
  }
  static int RowHeight(const std::vector<QLayoutItem*>& row) {
    int height = 0;
    for (QLayoutItem* item : row) height = std::max({height, item->minimumSize().height(), item->sizeHint().height()});
    return height;
  }

  std::vector<QLayoutItem*> items_;
};

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, std::string_view caption) {
  // Its caption grows a little with a larger window, less than a card's.
  auto* button = new PlayButton(parent, 0.36, true);
  button->setObjectName(name);
  button->setText(Text(caption));
  button->setAccessibleName(Text(caption));
  return button;
}

}  // namespace

void BuildPracticeLayout(QWidget& window, PracticeWidgets& w) {
  // Laid out by Qt's layouts, so that every box and button grows with its
  // font: the screen's resolution and a user's style sheet both change it.
  const LayoutScale s(window);
  window.setFont(SansFont(s(13)));
  w.cardHeight = s(60);
  auto* page = new QVBoxLayout(&window);
  // The window's minimum size is kept by FitMinimumSize: Qt's own
  // constraint leaves out the height wrapped lines need.
  page->setSizeConstraint(QLayout::SetNoConstraint);
  page->setContentsMargins(s(16), s(8), s(16), s(12));
  page->setSpacing(s(5));

  // The choice of hands, in one panel across the top.
  auto* panel = new QFrame(&window);
  panel->setObjectName("ChoicePanel");
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* choices = new QHBoxLayout(panel);
  choices->setContentsMargins(s(12), s(6), s(12), s(6));
  QLabel* const levelLabel = NewLabel(panel, "LevelLabel", Text(texts::kPracticeLevelCaption));
  w.LevelBox = new QComboBox(panel);
  w.LevelBox->setObjectName("LevelBox");
  for (int level = 1; level <= kLevelCount; ++level) w.LevelBox->addItem(Text(LevelName(level)));
  w.LevelBox->setCurrentIndex(1);
  QLabel* const rangeLabel = NewLabel(panel, "RangeLabel", Text(texts::kPracticeRangeCaption));
  w.RangeBox = new QComboBox(panel);
  w.RangeBox->setObjectName("RangeBox");
  for (std::string_view range : texts::kPracticeRanges) w.RangeBox->addItem(Text(range));
  QLabel* const targetLabel = NewLabel(panel, "TargetLabel", Text(texts::kPracticeTargetCaption));
  w.TargetEdit = new EditBox(panel);
  w.TargetEdit->setObjectName("TargetEdit");
  // A target is one line: a pasted line break or control character is dropped.
  w.TargetEdit->setValidator(new SingleLineValidator(w.TargetEdit));
  w.TargetEdit->setText(QStringLiteral("24"));
  w.TargetEdit->setMaximumWidth(s(90));
  QLabel* const challengeLabel = NewLabel(panel, "ChallengeLengthLabel", Text(texts::kPracticeChallengeCaption));
  w.ChallengeBox = new QComboBox(panel);
  w.ChallengeBox->setObjectName("ChallengeBox");
  for (std::string_view length : texts::kPracticeChallengeLengths) w.ChallengeBox->addItem(Text(length));
  for (QWidget* widget : {static_cast<QWidget*>(levelLabel), static_cast<QWidget*>(w.LevelBox),
                          static_cast<QWidget*>(rangeLabel), static_cast<QWidget*>(w.RangeBox),
                          static_cast<QWidget*>(targetLabel), static_cast<QWidget*>(w.TargetEdit),
                          static_cast<QWidget*>(challengeLabel), static_cast<QWidget*>(w.ChallengeBox)}) {
    choices->addWidget(widget);
  }
  // A box never narrower than its longest item with the style's (or a
  // style sheet's) frame and arrow.
  for (QComboBox* box : {w.LevelBox, w.RangeBox, w.ChallengeBox}) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  }
  choices->addStretch(1);
  page->addWidget(panel);

  auto* handRow = new QHBoxLayout;
  w.HandLabel = NewLabel(&window, "HandLabel", Text(texts::kPracticeNoHand));
  w.TimeLabel = NewLabel(&window, "TimeLabel", QString());
  w.TimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  handRow->addWidget(w.HandLabel, 1);
  handRow->addWidget(w.TimeLabel);
  page->addLayout(handRow);

  // The cards, then the operators and the steps back.
  auto* cards = new QHBoxLayout;
  cards->setSpacing(s(16));
  const char* const cardNames[] = {"Card1", "Card2", "Card3", "Card4"};
  for (std::size_t n = 0; n < 4; ++n) {
    auto* card = new PlayButton(&window, 0.55, false);
    card->setText(QStringLiteral("?"));
    card->setObjectName(cardNames[n]);
    card->setFocusPolicy(Qt::StrongFocus);
    QFont big = SansFont(s(36));
    big.setBold(true);
    card->setFont(big);
    card->setMinimumWidth(s(84));
    // The window's room goes to the cards first.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An empty place keeps its room, so the other cards stay where they are.
    QSizePolicy policy = card->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    card->setSizePolicy(policy);
    card->setAccessibleName(FromStd(texts::Format(texts::kPracticeCardPlace, {std::to_string(n + 1)})));
    w.CardButtons[n] = card;
    cards->addWidget(card);
  }
  page->addLayout(cards, 3);

  // The end of a challenge, in place of the play while it shows.
  w.ChallengeEndPanel = new QFrame(&window);
  w.ChallengeEndPanel->setObjectName("ChallengeEndPanel");
  w.ChallengeEndPanel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  auto* endLayout = new QVBoxLayout(w.ChallengeEndPanel);
  w.ChallengeEndLabel = NewLabel(w.ChallengeEndPanel, "ChallengeEndLabel", QString());
  w.ChallengeEndLabel->setAlignment(Qt::AlignCenter);
  w.ChallengeEndLabel->setWordWrap(true);
  QFont endFont = SansFont(s(20));
  endFont.setBold(true);
  w.ChallengeEndLabel->setFont(endFont);
  w.ChallengeEndLabel->setAccessibleName(Text(texts::kPracticeEndTitle));
  endLayout->addWidget(w.ChallengeEndLabel);
  w.ChallengeEndPanel->hide();
  page->addWidget(w.ChallengeEndPanel);

  auto* operators = new QHBoxLayout;
  const char* const operatorNames[] = {"Add", "Subtract", "Multiply", "Divide"};
  for (std::size_t n = 0; n < 4; ++n) {
    auto* button = new PlayButton(&window, 0.6, true);
    button->setObjectName(operatorNames[n]);
    button->setText(Text(texts::kPracticeOperatorCaptions[n]));
    button->setAccessibleName(Text(texts::kPracticeOperatorNames[n]));
    button->setAutoDefault(false);
    QFont font = SansFont(s(20));
    font.setBold(true);
    button->setFont(font);
    button->setMinimumWidth(s(56));
    w.buttonHeights.emplace_back(button, s(44));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    w.OperatorButtons[n] = button;
    operators->addWidget(button);
  }
  operators->addSpacing(s(24));
  w.UndoButton = NewButton(&window, "UndoButton", texts::kPracticeUndo);
  w.RestartButton = NewButton(&window, "RestartButton", texts::kPracticeRestart);
  operators->addWidget(w.UndoButton);
  operators->addWidget(w.RestartButton);
  page->addLayout(operators, 1);
  w.ExpressionLabel = NewLabel(&window, "ExpressionLabel", QString());
  QFont built = SansFont(s(17));
  built.setBold(true);
  w.ExpressionLabel->setFont(built);
  page->addWidget(w.ExpressionLabel);
  QLabel* const playHelp = NewLabel(&window, "PlayHelp", Text(texts::kPracticePlayHelp));
  playHelp->setWordWrap(true);
  page->addWidget(playHelp);

  // The typed answer.
  auto* answerRow = new QHBoxLayout;
  QLabel* const answerLabel = NewLabel(&window, "AnswerLabel", Text(texts::kPracticeAnswerCaption));
  answerRow->addWidget(answerLabel);
  w.AnswerEdit = new EditBox(&window);
  w.AnswerEdit->setObjectName("AnswerEdit");
  w.AnswerEdit->setFont(SansFont(s(17)));
  w.SubmitButton = NewButton(&window, "SubmitButton", texts::kPracticeSubmit);
  answerRow->addWidget(w.AnswerEdit, 1);
  answerRow->addWidget(w.SubmitButton);
  w.buttonHeights.emplace_back(w.SubmitButton, s(40));
  page->addLayout(answerRow);
  QLabel* const answerHelp = NewLabel(&window, "AnswerHelp", Text(texts::kPracticeAnswerHelp));
  answerHelp->setWordWrap(true);
  page->addWidget(answerHelp);
  w.VerdictLabel = NewLabel(&window, "VerdictLabel", QString());
  w.VerdictLabel->setWordWrap(true);
  QFont verdictFont = w.VerdictLabel->font();
  verdictFont.setPixelSize(s(16));
  verdictFont.setBold(true);
  w.VerdictLabel->setFont(verdictFont);
  QPalette maroon = w.VerdictLabel->palette();
  maroon.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
  // A line kept for the verdict, so the window does not jump when it comes.
  w.VerdictLabel->setMinimumHeight(w.VerdictLabel->fontMetrics().lineSpacing());
  page->addWidget(w.VerdictLabel);

  auto* actions = new WrapRow(s(6));
  w.NextButton = NewButton(&window, "NextButton", texts::kPracticeNext);
  w.HintButton = NewButton(&window, "HintButton", texts::kPracticeHint);
  w.AnswerButton = NewButton(&window, "AnswerButton", texts::kPracticeShowAnswer);
  w.DailyButton = NewButton(&window, "DailyButton", texts::kPracticeDaily);
  w.CopyButton = NewButton(&window, "CopyButton", texts::kPracticeCopy);
  w.ChallengeButton = NewButton(&window, "ChallengeButton", texts::kPracticeChallenge);
  w.HelpButton = NewButton(&window, "HelpButton", texts::kPracticeHelp);
  for (QPushButton* button :
       {w.NextButton, w.HintButton, w.AnswerButton, w.DailyButton, w.CopyButton, w.ChallengeButton, w.HelpButton}) {
    // A comfortable click at any resolution.
    w.buttonHeights.emplace_back(button, s(40));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    actions->addWidget(button);
  }
  // Each row's captions grow together.
  const auto row = [](std::initializer_list<QPushButton*> buttons) {
    std::vector<const PlayButton*> members;
    for (QPushButton* button : buttons) members.push_back(static_cast<PlayButton*>(button));
    for (QPushButton* button : buttons) static_cast<PlayButton*>(button)->SetRow(members);
  };
  row({w.NextButton, w.HintButton, w.AnswerButton, w.DailyButton, w.CopyButton, w.ChallengeButton, w.HelpButton});
  row({w.UndoButton, w.RestartButton});
  for (QPushButton* button : {w.UndoButton, w.RestartButton}) {
    w.buttonHeights.emplace_back(button, s(44));
    // Never narrower than the caption and the style sheet's padding need.
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
  }
  page->addLayout(actions, 1);
  w.ChallengeLabel = NewLabel(&window, "ChallengeLabel", QString());
  QFont countdown = w.ChallengeLabel->font();
  countdown.setBold(true);
  w.ChallengeLabel->setFont(countdown);
  page->addWidget(w.ChallengeLabel);

  w.NotesMemo = new QPlainTextEdit(&window);
  w.NotesMemo->setObjectName("NotesMemo");
  w.NotesMemo->setReadOnly(true);
  // Room for a hint's three steps or the start of the answers' list.
  w.NotesMemo->setMinimumHeight(w.NotesMemo->fontMetrics().lineSpacing() * 4 + s(12));
  page->addWidget(w.NotesMemo, 2);
  w.StatsLabel = NewLabel(&window, "StatsLabel", QString());
  w.StatsLabel->setWordWrap(true);
  page->addWidget(w.StatsLabel);
  auto* lastRow = new QHBoxLayout;
  w.MeansLabel = NewLabel(&window, "MeansLabel", QString());
  w.DailyLabel = NewLabel(&window, "DailyLabel", QString());
  w.MeansLabel->setWordWrap(true);
  lastRow->addWidget(w.MeansLabel, 1);
  lastRow->addWidget(w.DailyLabel, 0, Qt::AlignRight | Qt::AlignTop);
  page->addLayout(lastRow);
  w.StoreLabel = NewLabel(&window, "StoreLabel", QString());
  w.StoreLabel->setPalette(maroon);
  w.StoreLabel->setWordWrap(true);
  w.StoreLabel->hide();  // until there is something to say
  page->addWidget(w.StoreLabel);

  // Names for assistive technology. The boxes, the list and the labels
  // whose text changes get a fixed name; every other label is named by its
  // caption without the mnemonic's marks.
  w.LevelBox->setAccessibleName(Text(texts::kPracticeLevel));
  w.RangeBox->setAccessibleName(Text(texts::kPracticeRange));
  w.TargetEdit->setAccessibleName(Text(texts::kPracticeTarget));
  w.AnswerEdit->setAccessibleName(Text(texts::kPracticeAnswerLabel));
  w.AnswerEdit->setAccessibleDescription(Text(texts::kPracticeAnswerHelp));
  w.NotesMemo->setAccessibleName(Text(texts::kPracticeNotes));
  w.StatsLabel->setAccessibleName(Text(texts::kPracticeStatistics));
  w.MeansLabel->setAccessibleName(Text(texts::kPracticeMeanTime));
  w.TimeLabel->setAccessibleName(Text(texts::kPracticeTime));
  w.ExpressionLabel->setAccessibleName(Text(texts::kPracticeBuilt));
  w.VerdictLabel->setAccessibleName(Text(texts::kPracticeVerdict));
  w.HandLabel->setAccessibleName(Text(texts::kPracticeCards));
  w.DailyLabel->setAccessibleName(Text(texts::kPracticeDailyName));
  w.StoreLabel->setAccessibleName(Text(texts::kPracticeStoreName));
  w.ChallengeBox->setAccessibleName(Text(texts::kPracticeChallengeName));
  challengeLabel->setAccessibleName(Text(texts::kPracticeChallengeName));
  w.ChallengeLabel->setAccessibleName(Text(texts::kPracticeChallengeLineName));
  challengeLabel->setBuddy(w.ChallengeBox);
  levelLabel->setAccessibleName(Text(texts::kPracticeLevel));
  rangeLabel->setAccessibleName(Text(texts::kPracticeRange));
  targetLabel->setAccessibleName(Text(texts::kPracticeTarget));
  answerLabel->setAccessibleName(Text(texts::kPracticeAnswerLabel));
  playHelp->setAccessibleName(playHelp->text());
  answerHelp->setAccessibleName(answerHelp->text());
  levelLabel->setBuddy(w.LevelBox);
  rangeLabel->setBuddy(w.RangeBox);
  targetLabel->setBuddy(w.TargetEdit);
  answerLabel->setBuddy(w.AnswerEdit);

  QWidget* const tabOrder[] = {w.CardButtons[0], w.CardButtons[1], w.CardButtons[2], w.CardButtons[3],
                               w.OperatorButtons[0], w.OperatorButtons[1], w.OperatorButtons[2],
                               w.OperatorButtons[3], w.UndoButton, w.RestartButton, w.AnswerEdit,
                               w.SubmitButton, w.NextButton, w.HintButton, w.AnswerButton, w.DailyButton,
                               w.CopyButton, w.ChallengeButton, w.HelpButton, w.LevelBox, w.RangeBox, w.TargetEdit,
                               w.ChallengeBox, w.NotesMemo};
  for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
    QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
  }

}

void FitPracticeMinimum(QWidget& window, PracticeWidgets& w) {
  // Cards are tall enough to read from afar, and never shorter than their
  // font (which a style sheet may change) needs.
  for (QPushButton* card : w.CardButtons) {
    const int height = std::max(w.cardHeight, card->sizeHint().height());
    if (card->minimumHeight() != height) card->setMinimumHeight(height);
  }
  // A line kept for what the presses built, in the font it ends up with.
  const int line = w.ExpressionLabel->fontMetrics().lineSpacing();
  if (w.ExpressionLabel->minimumHeight() != line) w.ExpressionLabel->setMinimumHeight(line);
  // Every button a comfortable click, and never shorter than its caption.
  for (const auto& [button, least] : w.buttonHeights) {
    const int height = std::max(least, button->sizeHint().height());
    if (button->minimumHeight() != height) button->setMinimumHeight(height);
  }
  QLayout* const page = window.layout();
  const int width = page->totalMinimumSize().width();
  const QSize need(width, page->totalMinimumHeightForWidth(std::max(width, window.width())));
  if (window.minimumSize() != need) window.setMinimumSize(need);
}

}  // namespace tavimo::ui
