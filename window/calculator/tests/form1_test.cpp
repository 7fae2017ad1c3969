/*
 * Drives a real TForm1 with simulated keys, clicks and clipboard pastes and compares what its
 * controls then show. The application settings are applied once; after that every test function,
 * and every data row of one, gets a window of its own, so no test sees another's texts. The
 * functions ending in _data fill the tables that their namesakes fetch from. Handler runs are
 * counted by textChanged signals or inferred from the fields a run alters.
 */
#include "form1.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <stdexcept>

#include "application_settings.h"
#include "commands.h"
#include "guarded.h"
#include "messages.h"
#include "qt_text.h"
#include "screen_scaling.h"

namespace longcalc {
namespace {

// Uses the clipboard and the paste shortcut, so the text replaces the field's selection or lands
// at its cursor, as a user's paste does.
void Paste(QWidget* field, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keySequence(field, QKeySequence::Paste);
}

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;

  // Tab and Shift+Tab go through the window, as a user's keys do.
  void PressTab(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
  }

  // Operands too long for a product, each short enough for a sum, whose sum is nines alone: in
  // the first as many nines as both limits allow, in the second the zeros that make up the rest,
  // or the one zero it shows from the start.
  static constexpr std::size_t kRefusedNines = std::min(kMaxProductChars + 1, kMaxAddendChars);
  // With limits of 10 for a product and 8 for an addend this gives 8 nines and 3 zeros, 11
  // characters together; with 10 and 20 it gives 11 nines and 1 zero.
  static constexpr std::size_t kRefusedZeros =
      std::max<std::size_t>(kMaxProductChars + 1 - kRefusedNines, 1);

  // A refused multiplication leaves its message in the message line.
  void RefuseAMultiplication() {
    // The operands are set before the click, as a change of either would clear the message again.
    form_->Edit1->setText(QString(kRefusedNines, u'9'));
    form_->Edit2->setText(QString(kRefusedZeros, u'0'));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->Label4->text(), ToQString(kProductTooLong));
  }

 private slots:
  // As the program does before it opens the window.
  void initTestCase() { UseApplicationSettings(); }

  void init() {
    form_ = std::make_unique<TForm1>();
    ShowAtStoredPlace(*form_);
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  void cleanup() { form_.reset(); }

  void typicalCalculation() {
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
    QCOMPARE(form_->Edit1->selectedText(), QStringLiteral("0"));

    Paste(form_->Edit1, QStringLiteral("12 345"));
    PressTab();
    QCOMPARE(form_->Edit2->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(form_->Edit2, QStringLiteral("6789"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);

    QCOMPARE(form_->Edit1->text(), QStringLiteral("12345"));
    QCOMPARE(form_->Edit2->text(), QStringLiteral("6789"));
    QCOMPARE(form_->Edit3->text(), QStringLiteral("83810205"));
    QCOMPARE(form_->Edit5->text(), QStringLiteral("0"));
    QCOMPARE(form_->Label4->text(), QString());
  }

  // The runs column counts textChanged signals: one for the paste and, where it held spaces, a
  // second for the write that removes them. Three spaces thus become an empty text in two changes,
  // while a tab is not U+0020 and stays.
  void operandChange_data() {
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("runs");
    for (const bool second : {false, true}) {
      const char* field = second ? "Edit2: " : "Edit1: ";
      QTest::addRow("%sdigit groups", field) << second << "1 000 000"
                                             << "1000000" << 2;
      QTest::addRow("%sno space", field) << second << "12345"
                                         << "12345" << 1;
      QTest::addRow("%stab stays", field) << second << "1\t2"
                                          << "1\t2" << 1;
      QTest::addRow("%sonly spaces", field) << second << "   "
                                            << "" << 2;
    }
  }

  void operandChange() {
    QFETCH(bool, second);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(int, runs);
    RefuseAMultiplication();
    QLineEdit* field = second ? form_->Edit2 : form_->Edit1;
    QLineEdit* other = second ? form_->Edit1 : form_->Edit2;
    field->selectAll();
    const QString other_text = other->text();
    // Each textChanged runs the field's change handler once.
    QSignalSpy field_runs(field, &QLineEdit::textChanged);
    // The spies are made after the refusal, whose own setText calls would otherwise be counted.
    QSignalSpy other_runs(other, &QLineEdit::textChanged);

    Paste(field, pasted);

    QCOMPARE(field->text(), shown);
    QCOMPARE(field_runs.count(), runs);
    QCOMPARE(form_->Label4->text(), QString());
    QCOMPARE(other_runs.count(), 0);
    QCOMPARE(other->text(), other_text);
  }

  void typedSpaceIsRemoved() {
    // The space is gone before 2 is typed, so the write-back must leave the cursor at the end for
    // 2 to follow 1.
    QTest::keyClicks(form_->Edit1, QStringLiteral("1 2"));
    QCOMPARE(form_->Edit1->text(), QStringLiteral("12"));
  }

  void deletingClearsTheMessage() {
    RefuseAMultiplication();
    // Edit2 holds at least one zero with the cursor after it, so the key has something to delete;
    // a key that changes no text sends no textChanged and clears nothing.
    QTest::keyClick(form_->Edit2, Qt::Key_Backspace);
    QCOMPARE(form_->Label4->text(), QString());
  }

  void otherCalculationKeepsTheMessage() {
    RefuseAMultiplication();
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    // Nines plus zero is the same nines, so the filled Edit3 proves that the addition ran and yet
    // left the message of the multiplication.
    QCOMPARE(form_->Edit3->text(), QString(kRefusedNines, u'9'));
    QCOMPARE(form_->Label4->text(), ToQString(kProductTooLong));
  }

  void longPasteIsKept() {
    // Longer than the 32767 characters a QLineEdit takes by default, so a field left at that limit
    // would cut the paste.
    const QString digits(40000, u'7');
    form_->Edit1->selectAll();
    Paste(form_->Edit1, digits);
    QCOMPARE(form_->Edit1->text(), digits);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->Label4->text(), ToQString(kProductTooLong));
    for (QLineEdit* field : {form_->Edit2, form_->Edit3, form_->Edit4, form_->Edit5}) {
      QCOMPARE(field->maxLength(), std::numeric_limits<int>::max());
    }
  }

  void clearing_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("firstRuns");
    QTest::addColumn<int>("secondRuns");
    QTest::newRow("both hold numbers") << "12"
                                       << "34"
                                       << "" << 1 << 1;
    // Emptying an empty field sends no textChanged, so the change handler does not run and the
    // message stays.
    QTest::newRow("both empty keep the message") << ""
                                                 << "" << ToQString(kProductTooLong) << 0 << 0;
    QTest::newRow("only the second holds one") << ""
                                               << "34"
                                               << "" << 0 << 1;
  }

  void clearing() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QFETCH(int, firstRuns);
    QFETCH(int, secondRuns);
    form_->Edit1->setText(first);
    form_->Edit2->setText(second);
    // Sent straight to the fields without focusing them, so nothing is selected and 5 follows the
    // 0 already there.
    QTest::keyClicks(form_->Edit3, QStringLiteral("5"));
    QTest::keyClicks(form_->Edit4, QStringLiteral("note"));
    // Set after the operands, as their changes clear this line.
    form_->Label4->setText(ToQString(kProductTooLong));
    QSignalSpy first_runs(form_->Edit1, &QLineEdit::textChanged);
    QSignalSpy second_runs(form_->Edit2, &QLineEdit::textChanged);

    QTest::mouseClick(form_->Button3, Qt::LeftButton);

    QCOMPARE(form_->Edit1->text(), QString());
    QCOMPARE(form_->Edit2->text(), QString());
    QCOMPARE(form_->Label4->text(), message);
    QCOMPARE(first_runs.count(), firstRuns);
    QCOMPARE(second_runs.count(), secondRuns);
    QCOMPARE(form_->Edit3->text(), QStringLiteral("05"));
    QCOMPARE(form_->Edit4->text(), QStringLiteral("note"));
    QCOMPARE(form_->Edit5->text(), QStringLiteral("0"));
  }

  void tabOrderSelectsEditFields() {
    const QList<QWidget*> order = {form_->Edit1,   form_->Edit2,   form_->Edit3,
                                   form_->Button1, form_->Button2, form_->Edit4,
                                   form_->Edit5,   form_->Button3, form_->Memo1};
    // Edit4 starts empty, and an empty selection would equal an empty text without proving a
    // thing.
    form_->Edit4->setText(QStringLiteral("note"));
    for (qsizetype step = 1; step <= order.size(); ++step) {
      PressTab();
      // Edit1 has the focus at the start, so step 1 expects Edit2; step 9 wraps round to Edit1
      // from Memo1, which must not take the Tab as text.
      QWidget* expected = order[step % order.size()];
      QCOMPARE(QApplication::focusWidget(), expected);
      if (auto* field = qobject_cast<QLineEdit*>(expected)) {
        QCOMPARE(field->selectedText(), field->text());
      }
    }
    PressTab(Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form_->Memo1);
    PressTab(Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form_->Button3);
    PressTab(Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form_->Edit5);
    QCOMPARE(form_->Edit5->selectedText(), QStringLiteral("0"));
  }

  void mouseClickPlacesTheCaret() {
    form_->Edit2->setText(QStringLiteral("12345"));
    // Four pixels inside the right edge lies beyond the five digits, so the caret goes to position
    // 5. Unlike Tab, a click must not select the text.
    QTest::mouseClick(form_->Edit2, Qt::LeftButton, Qt::NoModifier,
                      QPoint(form_->Edit2->width() - 4, form_->Edit2->height() / 2));
    QCOMPARE(QApplication::focusWidget(), form_->Edit2);
    QVERIFY(!form_->Edit2->hasSelectedText());
    QCOMPARE(form_->Edit2->cursorPosition(), 5);
  }

  // Enter runs a calculation only from a focused button; in a field it must not reach one as a
  // default button would, and Escape runs nothing.
  void keys_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("runs");
    QTest::newRow("Enter on умножение") << "Button1" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on сложение") << "Button2" << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape on умножение") << "Button1" << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter in число 1") << "Edit1" << int(Qt::Key_Return) << false;
    QTest::newRow("Escape in число 2") << "Edit2" << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter in для заметок") << "Edit4" << int(Qt::Key_Return) << false;
  }

  void keys() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(bool, runs);
    // Any calculation copies the result into the previous result.
    form_->Edit3->setText(QStringLiteral("7"));
    auto* target = form_->findChild<QWidget*>(focused);
    target->setFocus(Qt::TabFocusReason);

    QTest::keyClick(target, Qt::Key(key));

    // 7 differs from the 0 Edit5 starts with, so a run and no run can be told apart.
    QCOMPARE(form_->Edit5->text(), runs ? QStringLiteral("7") : QStringLiteral("0"));
  }

  void failureIsShownAndTheWindowGoesOn_data() {
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("shown");
    QTest::newRow("std::exception gives its own text") << true << QStringLiteral("text too long");
    QTest::newRow("anything else gives a fixed text")
        << false << QStringLiteral("Непредвиденная ошибка");
  }

  void failureIsShownAndTheWindowGoesOn() {
    QFETCH(bool, standard);
    QFETCH(QString, shown);
    QString box_text;
    // Queued beforehand, because the message box blocks RunGuarded in an event loop of its own;
    // the timer fires inside that loop, reads the box and closes it, which lets the call return.
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      box_text = box->text();
      box->accept();
    });

    RunGuarded(form_.get(), [standard] {
      if (standard) throw std::length_error("text too long");
      throw 42;
    });
    // Emptied so that the typed 2 is the whole operand; with Edit2 still 0 the sum is 2.
    form_->Edit1->clear();

    QCOMPARE(box_text, shown);
    QTest::keyClicks(form_->Edit1, QStringLiteral("2"));
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    QCOMPARE(form_->Edit3->text(), QStringLiteral("2"));
  }
};

}  // namespace longcalc

QTEST_MAIN(longcalc::Form1Test)
#include "form1_test.moc"
