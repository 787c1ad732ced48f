// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The practice window's widgets and their layout: what the window shows,
// built in one place, apart from what the window does with it.

#include <QWidget>
#include <array>
#include <utility>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavimo::ui {

class PlayButton;

struct PracticeWidgets {
  QComboBox* LevelBox;
  QComboBox* RangeBox;
  QLineEdit* TargetEdit;
  QComboBox* ChallengeBox;  // its length: 1, 3 or 5 minutes
  QLabel* HandLabel;
  std::array<PlayButton*, 4> CardButtons;
  std::array<PlayButton*, 4> OperatorButtons;  // + - * /
  QPushButton* UndoButton;
  QPushButton* RestartButton;
  QLabel* ExpressionLabel;  // what the presses built so far
  QLineEdit* AnswerEdit;
  QPushButton* SubmitButton;
  QLabel* VerdictLabel;
  QLabel* TimeLabel;
  QPushButton* NextButton;
  QPushButton* HintButton;
  QPushButton* AnswerButton;
  QPushButton* DailyButton;
  QPushButton* CopyButton;
  QPushButton* ChallengeButton;
  QPushButton* HelpButton;
  QLabel* ChallengeLabel;  // the running challenge, or the best scores of the chosen one
  QFrame* ChallengeEndPanel;
  QLabel* ChallengeEndLabel;
  QPlainTextEdit* NotesMemo;
  QLabel* StatsLabel;
  QLabel* MeansLabel;
  QLabel* DailyLabel;
  QLabel* StoreLabel;

  int cardHeight = 0;
  std::vector<std::pair<QPushButton*, int>> buttonHeights;  // and the least height of each
};

// Lays the widgets out on `window`, names them for assistive technology
// and sets the tab order; the window connects them.
void BuildPracticeLayout(QWidget& window, PracticeWidgets& widgets);
// The window's minimum size for the fonts it ends up with (a style sheet
// changes them) and the lines wrapped at its width.
void FitPracticeMinimum(QWidget& window, PracticeWidgets& widgets);

}  // namespace tavimo::ui
