// SPDX-License-Identifier: GPL-3.0-or-later
#include "udocalc.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

#include "dialogs.h"
#include "list_box.h"
#include "practice_window.h"
#include "tavimo/number_text.h"
#include "tavimo/texts.h"
#include "ucalculator.h"
#include "widgets.h"
#include "window_system.h"

TForm1* Form1 = nullptr;

using tavimo::ui::Text;
namespace texts = tavimo::texts;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle(Text(texts::kMainCaption));
  setWindowIcon(tavimo::ui::ProgramIcon());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  const tavimo::ui::LayoutScale s(*this);
  setFont(tavimo::ui::SansFont(s(13)));

  // Created in this order, so later components lie in front of earlier ones.
  Panel1 = tavimo::ui::MakePanel(this, "Panel1", s.Rect(0, 0, 609, 137));
  Label1 = tavimo::ui::MakeLabel(Panel1, "Label1", s.Rect(8, 56, 97, 16), texts::kMainLabel1);
  Label2 = tavimo::ui::MakeLabel(Panel1, "Label2", s.Rect(8, 8, 553, 16), texts::kMainLabel2);
  Label3 = tavimo::ui::MakeLabel(Panel1, "Label3", s.Rect(8, 32, 505, 16), texts::kMainLabel3);
  Label4 = tavimo::ui::MakeLabel(Panel1, "Label4", s.Rect(8, 96, 145, 16), texts::kMainLabel4);
  Label6 = tavimo::ui::MakeLabel(Panel1, "Label6", s.Rect(192, 96, 49, 16), texts::kMainLabel6);
  Edit5 = tavimo::ui::MakeEdit(Panel1, "Edit5", s.Rect(128, 96, 57, 24), "24");
  CheckBox1 = tavimo::ui::MakeCheckBox(Panel1, "CheckBox1", s.Rect(224, 96, 97, 25), texts::kMainCheckBox1,
                           false);
  CheckBox2 = tavimo::ui::MakeCheckBox(Panel1, "CheckBox2", s.Rect(312, 96, 257, 25), texts::kMainCheckBox2,
                           true);

  Button3 = tavimo::ui::MakeButton(this, "Button3", s.Rect(424, 480, 145, 41),
                                   texts::kMainButton3);
  Button3->setFont(tavimo::ui::SongFont(s(15)));
  Memo2 = tavimo::ui::MakeMemo(this, "Memo2", s.Rect(328, 200, 257, 249), texts::kMainMemo2);
  Edit1 = tavimo::ui::MakeEdit(this, "Edit1", s.Rect(112, 56, 57, 24), "7");
  Edit2 = tavimo::ui::MakeEdit(this, "Edit2", s.Rect(184, 56, 65, 24), "-7");
  Edit3 = tavimo::ui::MakeEdit(this, "Edit3", s.Rect(264, 56, 65, 24), "3");
  Edit4 = tavimo::ui::MakeEdit(this, "Edit4", s.Rect(344, 56, 73, 24), "-3");

  Panel2 = tavimo::ui::MakePanel(this, "Panel2", s.Rect(0, 144, 609, 41));
  Label5 = tavimo::ui::MakeLabel(Panel2, "Label5", s.Rect(16, 8, 321, 16), texts::kMainLabel5);
  Button1 = tavimo::ui::MakeButton(Panel2, "Button1", s.Rect(296, 8, 105, 25),
                                   texts::kMainButton1);
  Button1->setFont(tavimo::ui::SansFont(s(17)));
  QPalette red = Button1->palette();
  red.setColor(QPalette::ButtonText, tavimo::ui::StartButtonText(red.color(QPalette::Button)));
  Button1->setPalette(red);

  Button4 = tavimo::ui::MakeButton(this, "Button4", s.Rect(248, 480, 89, 41),
                                   texts::kMainButton4);
  Button4->setFont(tavimo::ui::SongFont(s(18)));

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setFocusPolicy(Qt::NoFocus);
  ProgressBar1->setGeometry(s.Rect(24, 456, 561, 17));

  Button2 = tavimo::ui::MakeButton(this, "Button2", s.Rect(48, 480, 113, 41),
                                   texts::kMainButton2);
  Button2->setFont(tavimo::ui::SansFont(s(17)));
  Memo1 = tavimo::ui::MakeMemo(this, "Memo1", s.Rect(24, 200, 281, 249),
                               texts::kMainIntroduction);
  run_ = new tavimo::ui::RunView(*this, *Memo1, *Memo2, *ProgressBar1);

  // What a screen reader announces: the boxes, lists and bar have no
  // caption of their own, and the labels before the boxes tell what they
  // take; the buttons spaced out with blanks are named without them.
  tavimo::ui::SetAccessibleName(*Edit1, texts::kNameNumber1);
  tavimo::ui::SetAccessibleName(*Edit2, texts::kNameNumber2);
  tavimo::ui::SetAccessibleName(*Edit3, texts::kNameNumber3);
  tavimo::ui::SetAccessibleName(*Edit4, texts::kNameNumber4);
  tavimo::ui::SetAccessibleName(*Edit5, texts::kNameTarget);
  tavimo::ui::SetAccessibleName(*Memo1, texts::kNameTraceList);
  tavimo::ui::SetAccessibleName(*Memo2, texts::kNameSolutionList);
  tavimo::ui::SetAccessibleName(*ProgressBar1, texts::kNameProgress);
  tavimo::ui::SetAccessibleName(*Button1, texts::kNameStart);
  tavimo::ui::SetAccessibleName(*Button2, texts::kNameExample);
  tavimo::ui::SetAccessibleName(*Button4, texts::kNameInstructions);
  Label1->setBuddy(Edit1);
  Label4->setBuddy(Edit5);

  // Tab walks the panels' children where the panels stand in the order.
  QWidget* const tabOrder[] = {Button3, Memo2,     Edit1,     Edit2,   Edit3,   Edit4, Edit5,
                               CheckBox1, CheckBox2, Button1, Button4, Button2, Memo1};
  for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
    QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
  }
  Button3->setFocus();

  // The window is exactly as large as its components and stays so.
  setFixedSize(s(609), s(521));
  tavimo::ui::FitCaptions(*this);
  tavimo::ui::FitFirstLine(*Memo2);
  tavimo::ui::FitEditTexts(*this);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);

  // The solutions list's own edit menu, with the distinct view below it.
  // The entry belongs to the window, so its state holds from menu to menu.
  DistinctOnly = new QAction(Text(texts::kDistinctOnly), this);
  DistinctOnly->setObjectName("DistinctOnly");
  DistinctOnly->setCheckable(true);
  connect(DistinctOnly, &QAction::toggled, this, [this](bool on) {
    // The caption keeps counting every solution; the band says why the
    // list holds fewer lines.
    Memo2->SetNote(on ? Text(texts::kDistinctOnly) : QString());
    run_->SetDistinctOnly(on);
  });
  Memo2->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Memo2, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    QMenu* const menu = Memo2->createStandardContextMenu(position);
    menu->addSeparator();
    menu->addAction(DistinctOnly);
    menu->exec(Memo2->viewport()->mapToGlobal(position));
    delete menu;
  });

  // The form's context menu (a right click or the menu key anywhere but in
  // a box or list) opens the practice window; the layout stays as it is.
  auto* practice = new QAction(Text(texts::kPracticeCaption), this);
  practice->setObjectName("OpenPractice");
  connect(practice, &QAction::triggered, this, [] { tavimo::ui::OpenPracticeWindow(); });
  addAction(practice);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TForm1::PlaceOnDesktop() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect desktop = screen->virtualGeometry();
  // Before the first showing Qt knows no frame; a window manager tells
  // the one it will draw.
  const QMargins frame = isVisible() ? QMargins() : tavimo::ui::ExpectedFrameMargins(*this);
  if (frame.isNull()) {
    move(tavimo::ui::CentredIn(desktop, frameGeometry().size()));
    return;
  }
  // The window exists natively now, so move() places the client area.
  move(tavimo::ui::CentredIn(desktop, size().grownBy(frame)) + QPoint(frame.left(), frame.top()));
}

void TForm1::Button1Click() {
  const QByteArray number1 = Edit1->text().toUtf8();
  const QByteArray number2 = Edit2->text().toUtf8();
  const QByteArray number3 = Edit3->text().toUtf8();
  const QByteArray number4 = Edit4->text().toUtf8();
  const QByteArray target = Edit5->text().toUtf8();
  ++runDepth_;
  tavimo::ShowSearch(number1.toStdString(), number2.toStdString(), number3.toStdString(),
                     number4.toStdString(), target.toStdString(),
                     {.FirstSolutionOnly = CheckBox1->isChecked(),
                      .FastMode = CheckBox2->isChecked(),
                      .Distinct = true},
                     *run_);
  --runDepth_;
  run_->FlushPending();
  // A close request that came while a run was on the stack ends the
  // program now that the outermost run has returned.
  if (runDepth_ == 0 && tavimo::ui::ClosingRequested()) tavimo::ui::Quit();
}

void TForm1::Button2Click() {
  Edit1->setText("-7");
  Edit2->setText("8");
  Edit3->setText("-3");
  // 3.5 with the separator the number boxes take, so that the example
  // works under a comma locale too.
  Edit4->setText(QStringLiteral("3") + QChar::fromLatin1(tavimo::DecimalSeparator()) +
                 QStringLiteral("5"));
  Edit5->setText("24");
  Button1->click();
}

void TForm1::Button4Click() { tavimo::ui::ShowMessage(Text(texts::kInstructions)); }

void TForm1::Button3Click() {
  if (Form2) Form2->ShowFrom(*this);
}

void TForm1::closeEvent(QCloseEvent* event) {
  tavimo::ui::SetClosingRequested(true);
  if (Form2) Form2->hide();
  event->accept();
  // A run on the stack is not cut short: the program ends when it returns.
  if (runDepth_ == 0) tavimo::ui::Quit();
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !focusShown_) {
    focusShown_ = true;
    // Qt draws the focus only once a key has moved it, yet Enter acts on
    // the focused button from the start. Queued: the activation itself
    // sets the focus afterwards, which would take the mark back.
    QMetaObject::invokeMethod(
        this,
        [this] {
          setAttribute(Qt::WA_KeyboardFocusChange);
          if (QWidget* focused = focusWidget()) focused->update();
        },
        Qt::QueuedConnection);
  }
  // The window keeps its fitted size: a maximised state (which some
  // platforms apply in spite of the fixed size) is taken back at once.
  if (event->type() == QEvent::WindowStateChange &&
      (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
          resize(minimumSize());
        },
        Qt::QueuedConnection);
  }
}
