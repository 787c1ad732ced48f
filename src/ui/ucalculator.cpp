// SPDX-License-Identifier: GPL-3.0-or-later
#include "ucalculator.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"
#include "tavimo/texts.h"
#include "widgets.h"
#include "window_system.h"

TForm2* Form2 = nullptr;

using tavimo::ui::Text;
namespace texts = tavimo::texts;

// A dialog-type window is one that Qt marks transient for its owner, so the
// window manager minimises and restores it with the main window and keeps it
// in front of it. The hints keep the ordinary title-bar buttons.
TForm2::TForm2(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName("Form2");
  setWindowTitle(Text(texts::kCalculatorCaption));
  setWindowIcon(tavimo::ui::ProgramIcon());

  const tavimo::ui::LayoutScale s(*this);
  setFont(tavimo::ui::SansFont(s(13)));

  // The components keep their places whatever the window's size; a smaller
  // window scrolls over them.
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setWidgetResizable(true);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollArea_);

  auto* area = new QWidget;
  area->setBackgroundRole(QPalette::Button);
  area->setAutoFillBackground(true);
  area->setMinimumSize(s(24 + 648), s(224 + 16));  // right of Panel1, bottom of Label5
  scrollArea_->setWidget(area);

  Label5 = tavimo::ui::MakeLabel(area, "Label5", s.Rect(56, 224, 513, 16),
                                 texts::kCalculatorLabel5);
  Panel1 = tavimo::ui::MakePanel(area, "Panel1", s.Rect(24, 8, 648, 201));
  Label1 = tavimo::ui::MakeLabel(Panel1, "Label1", s.Rect(16, 8, 209, 16),
                                 texts::kCalculatorLabel1);
  Label2 = tavimo::ui::MakeLabel(Panel1, "Label2", s.Rect(16, 32, 289, 16),
                                 texts::kCalculatorLabel2);
  Label3 = tavimo::ui::MakeLabel(Panel1, "Label3", s.Rect(16, 56, 297, 16),
                                 texts::kCalculatorLabel3);
  Label4 = tavimo::ui::MakeLabel(Panel1, "Label4", s.Rect(16, 96, 97, 16),
                                 texts::kCalculatorLabel4);
  Button1 = tavimo::ui::MakeButton(area, "Button1", s.Rect(336, 32, 89, 33),
                                   texts::kCalculatorButton1);
  Edit2 = tavimo::ui::MakeEdit(area, "Edit2", s.Rect(159, 160, 490, 24),
                               texts::kCalculatorResultPrompt);
  Edit1 = tavimo::ui::MakeEdit(area, "Edit1", s.Rect(159, 96, 498, 28), texts::kCalculatorSample);
  Edit1->setFont(tavimo::ui::SansFont(s(17)));

  tavimo::ui::SetAccessibleName(*Edit1, texts::kNameExpression);
  tavimo::ui::SetAccessibleName(*Edit2, texts::kNameResult);
  Label4->setBuddy(Edit1);

  QWidget::setTabOrder(Edit1, Edit2);
  QWidget::setTabOrder(Edit2, Button1);
  // The first activation puts the focus here with the sample selected, so
  // typing replaces it.
  Edit1->setFocus();
  Edit1->selectAll();

  resize(OuterSize());
  tavimo::ui::FitCaptions(*this);
  tavimo::ui::FitEditTexts(*this);

  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::Button1Click() {
  const QByteArray expression = Edit1->text().toUtf8();
  bool failed = false;
  try {
    const tavimo::Extended value = tavimo::Evaluate(expression.toStdString());
    Edit2->setText(QString::fromStdString(tavimo::CalculatorText(value)));
  } catch (...) {
    // Whatever went wrong, the user gets one message and keeps both boxes.
    failed = true;
  }
  if (failed) tavimo::ui::ShowMessage(Text(texts::kCalculatorFailure));
}

QSize TForm2::OuterSize() const {
  const qreal ratio = devicePixelRatioF();
  return QSize(static_cast<int>(std::lround(kOuterWidth / ratio)),
               static_cast<int>(std::lround(kOuterHeight / ratio)));
}

void TForm2::ShowFrom(const QWidget& owner) {
  if (!placed_) {
    placed_ = true;
    // The outer size is fixed in device pixels. The window manager says how
    // thick it will frame this window; without an answer the frame is taken
    // to be as thick as the owner's.
    const QRect ownerFrame = owner.frameGeometry();
    const QSize outer = OuterSize();
    const QMargins extents = tavimo::ui::ExpectedFrameExtents(*this);
    const qreal ratio = devicePixelRatioF();
    if (extents.isNull()) {
      resize((outer - (ownerFrame.size() - owner.geometry().size())).expandedTo(QSize(1, 1)));
    } else {
      const auto client = [ratio](int outerPixels, int framePixels) {
        return static_cast<int>(std::lround((outerPixels - framePixels) / ratio));
      };
      resize(QSize(client(kOuterWidth, extents.left() + extents.right()),
                   client(kOuterHeight, extents.top() + extents.bottom()))
                 .expandedTo(QSize(1, 1)));
    }
    QPoint place(ownerFrame.left() + (ownerFrame.width() - outer.width()) / 2,
                 ownerFrame.top() + (ownerFrame.height() - outer.height()) / 2);
    place.setX(std::max(0, place.x()));
    place.setY(std::max(0, place.y()));
    // With several monitors the window stays on the owner's monitor.
    QScreen* ownerScreen = owner.screen();
    const QScreen* target = QGuiApplication::screenAt(QRect(place, outer).center());
    if (ownerScreen && target != ownerScreen) {
      place = tavimo::ui::CentredIn(ownerScreen->geometry(), outer);
    }
    // Once the window exists natively (it does when the manager answered),
    // move() places the client area, so the frame's margins come on top.
    move(place + QPoint(qRound(extents.left() / ratio), qRound(extents.top() / ratio)));
  }
  // The program keeps one task-bar entry, the main window's.
  if (isHidden()) tavimo::ui::LeaveOutOfTaskBar(*this);
  show();
  raise();
  activateWindow();
}
