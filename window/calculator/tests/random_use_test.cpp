// A long fixed-seed random sequence of user actions on the real window, with the window's rules
// checked after every action. LONGCALC_RANDOM_STEPS and LONGCALC_RANDOM_SEED run other sequences.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <array>
#include <cstdint>
#include <memory>
#include <random>

#include "application_settings.h"
#include "click_check.h"
#include "commands.h"
#include "form1.h"
#include "qt_text.h"
#include "result_format.h"
#include "screen_scaling.h"
#include "simulated_user.h"

namespace longcalc {
namespace {

constexpr int kDefaultSteps = 20000;
constexpr std::uint64_t kDefaultSeed = 20261222;

// An optional sign, then decimal digits only.
bool IsCleanNumber(const QString& text) {
  // Empty text and a lone sign match as well. The answer only feeds the count in the closing
  // summary, not a check.
  static const QRegularExpression kClean(QStringLiteral("^[-+]?[0-9]*$"));
  return kClean.match(text).hasMatch();
}

// An unset variable or one that is not a whole number gives the fallback, while "0" is a valid
// value and is returned as 0.
std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  bool ok = false;
  const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? value : fallback;
}

}  // namespace

// Drives one TForm1 through a SimulatedUser. Each step copies the texts of the fields, takes one
// weighted random action, and tells from the buttons' click counts whether a command ran. After a
// multiplication or addition the new texts are compared with an outcome computed separately from
// the old operands; after any other action the results may differ only if the user was typing in
// them. The first broken rule ends the loop and is reported with the latest actions.
class RandomUseTest : public QObject {
  Q_OBJECT

 private:
  // The values serve as indexes into kWeights, so an action added or moved here needs its weight
  // at the same position there.
  enum class Action {
    TypeDigits,
    TypeSpace,
    TypeSign,
    TypeLetter,
    Paste,
    Tab,
    ShiftTab,
    Backspace,
    SelectAll,
    Enter,
    ClickField,
    ClickMultiply,
    ClickAdd,
    ClickClear,
  };
  // How often each action comes, in the order above: mostly typing, often a calculation.
  static constexpr std::array<int, 14> kWeights = {8, 3, 2, 2, 4, 4, 2, 2, 1, 1, 3, 3, 3, 1};

  // Declared before user_, so it is destroyed after it: the simulated user holds a plain pointer
  // to this window.
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<SimulatedUser> user_;
  std::mt19937_64 random_;
  QStringList history_;  // the latest actions, for a failure report
  // Empty as long as every rule has held; the main loop stops once it is set.
  QString failure_;

  // Gives 0 to n - 1; n must not be 0. The C++ standard fixes the engine's output for a seed,
  // whereas a library distribution could differ between platforms. Each call uses up one number,
  // so an added or removed draw changes everything that follows for the same seed.
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }

  // Walks through the weights, taking each one off the drawn number until the rest falls inside
  // the current weight. The weights add up to 39; a draw of 12 becomes 4 after TypeDigits (8) and
  // 1 after TypeSpace (3), which is below 2, so TypeSign is chosen. As the draw is less than the
  // total, the walk ends inside the array.
  Action PickAction() {
    int total = 0;
    for (int weight : kWeights) total += weight;
    int pick = int(Below(std::uint64_t(total)));
    std::size_t action = 0;
    while (pick >= kWeights[action]) pick -= kWeights[action++];
    return Action(action);
  }

  // Leading zeros are possible, so the count is the length of the text and not the size of the
  // number.
  QString Digits(std::uint64_t count) {
    QString digits;
    for (std::uint64_t i = 0; i < count; ++i) digits += QChar(char16_t(u'0' + Below(10)));
    return digits;
  }

  // What a user pastes: grouped numbers around every length limit, with or without a sign, zeros,
  // hexadecimal, or text with strange characters in it.
  QString Snippet() {
    static constexpr std::array<std::uint64_t, 12> kLengths = {1,
                                                               9,
                                                               10,
                                                               17,
                                                               18,
                                                               19,
                                                               20,
                                                               kMaxProductChars - 1,
                                                               kMaxProductChars,
                                                               kMaxProductChars + 1,
                                                               kMaxAddendChars,
                                                               kMaxAddendChars + 1};
    switch (Below(5)) {
      case 0: {
        QString number = Digits(kLengths[Below(kLengths.size())]);
        // Working from the right keeps the positions still to come valid after each insertion. Ten
        // digits get spaces at 7, 4 and 1, as in "1 234 567 890"; nine get them at 6 and 3, and
        // stopping at 0 avoids a leading space.
        for (qsizetype at = number.size() - 3; at > 0; at -= 3) number.insert(at, u' ');
        return number;
      }
      case 1:
        // The sign comes on top of the chosen length, so kMaxProductChars - 1 digits make a text
        // of exactly kMaxProductChars characters.
        return QString(Below(2) ? u'-' : u'+') + Digits(kLengths[Below(kLengths.size())]);
      case 2:
        return QStringLiteral("$") + QString::number(random_(), 16).toUpper();
      case 3:  // zeros, whose products and sums must carry no sign
        return QString(Below(2) ? u'-' : u'0') +
               QString(qsizetype(kLengths[Below(kLengths.size())]), u'0');
      default: {
        // Several of these mix a space with surrogate pairs, combining marks or a lone surrogate,
        // so removing spaces from an operand is tried next to characters that are easy to damage.
        static const QList<QString> kStrange = {
            QString::fromUcs4(U"1\U0001F600 2"),     QString::fromUcs4(U"\u200F12\u202E3"),
            QString::fromUcs4(U"4\u0301 5"),         QStringLiteral("6\t7\n8"),
            QString(QChar(0)) + QStringLiteral("9"), QString(QChar(0xD800)) + QStringLiteral("1 2"),
            QString::fromUcs4(U"\uFEFF3 4б")};
        return kStrange[qsizetype(Below(std::uint64_t(kStrange.size())))];
      }
    }
  }

  // No widget may have the focus, in which case the pointer is null.
  QString Describe(QWidget* widget) const {
    return widget ? widget->objectName() : QStringLiteral("nothing");
  }

  // Takes one action and returns what it was.
  QString Act(Action action) {
    // Each of these characters is a single UTF-16 unit, so taking one unit below never splits a
    // surrogate pair.
    static const QString kLetters = QStringLiteral("aFxX$бЯz");
    switch (action) {
      case Action::TypeDigits: {
        const QString digits = Digits(1 + Below(4));
        user_->Type(digits);
        return "type " + digits;
      }
      case Action::TypeSpace:
        user_->Type(QStringLiteral(" "));
        return QStringLiteral("type a space");
      case Action::TypeSign: {
        const QString sign = Below(2) ? QStringLiteral("-") : QStringLiteral("+");
        user_->Type(sign);
        return "type " + sign;
      }
      case Action::TypeLetter: {
        const QString letter = kLetters.mid(qsizetype(Below(std::uint64_t(kLetters.size()))), 1);
        user_->Type(letter);
        return "type " + letter;
      }
      case Action::Paste: {
        const QString snippet = Snippet();
        user_->Paste(snippet);
        return "paste \"" + snippet + "\"";
      }
      case Action::Tab:
        user_->Tab();
        return QStringLiteral("Tab");
      case Action::ShiftTab:
        user_->ShiftTab();
        return QStringLiteral("Shift+Tab");
      case Action::Backspace:
        user_->Press(Qt::Key_Backspace);
        return QStringLiteral("Backspace");
      case Action::SelectAll:
        // In a field, the next typed or pasted text then replaces everything, which lets long
        // contents shrink again quickly.
        QTest::keySequence(user_->Focus(), QKeySequence::SelectAll);
        return QStringLiteral("select all");
      case Action::Enter:
        user_->Press(Qt::Key_Return);
        return QStringLiteral("Enter");
      case Action::ClickField: {
        // The result and note fields are included so that later typing also lands outside the
        // operands.
        const std::array<QWidget*, 6> fields = {form_->Edit1, form_->Edit2, form_->Edit3,
                                                form_->Edit4, form_->Edit5, form_->Memo1};
        QWidget* field = fields[Below(fields.size())];
        user_->Click(field);
        return "click " + field->objectName();
      }
      case Action::ClickMultiply:
        user_->Click(form_->Button1);
        return QStringLiteral("click умножение");
      case Action::ClickAdd:
        user_->Click(form_->Button2);
        return QStringLiteral("click сложение");
      case Action::ClickClear:
        user_->Click(form_->Button3);
        return QStringLiteral("click очистить");
    }
    return {};
  }

  // Keeps only the first failure, since later ones may just follow from it. It does not leave the
  // step: the remaining checks still run, and the loop condition then ends the test.
  void Check(bool holds, const QString& what) {
    if (!holds && failure_.isEmpty())
      failure_ = what + "\nlatest actions:\n  " + history_.join("\n  ");
  }

 private slots:
  // As the program does before it opens the window.
  void initTestCase() { UseApplicationSettings(); }

  void invariantsHoldAfterEveryAction() {
    const int steps = int(FromEnvironment("LONGCALC_RANDOM_STEPS", kDefaultSteps));
    const std::uint64_t seed = FromEnvironment("LONGCALC_RANDOM_SEED", kDefaultSeed);
    random_.seed(seed);
    form_ = std::make_unique<TForm1>();
    user_ = std::make_unique<SimulatedUser>(form_.get());
    ShowAtStoredPlace(*form_);
    // Keys go to the widget with the focus, and there is none until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));

    // Clicks are counted at the buttons because a command need not come from a mouse action: a
    // space typed while a button has the focus presses it too.
    QSignalSpy multiplications(form_->Button1, &QPushButton::clicked);
    QSignalSpy additions(form_->Button2, &QPushButton::clicked);
    QSignalSpy clears(form_->Button3, &QPushButton::clicked);
    // Starts false, so the text Edit3 holds when the window opens must already pass as a result.
    bool result_typed = false;  // whether Edit3 holds text the user typed rather than a result
    int calculations = 0, refusals = 0, unclean = 0;

    for (int step = 1; step <= steps && failure_.isEmpty(); ++step) {
      // Taken before the action, because a click or Tab moves the focus. Typed and pasted text
      // goes to this widget, so it is the only field whose text the action may edit directly.
      QWidget* const focus = QApplication::focusWidget();
      const QString first = form_->Edit1->text(), second = form_->Edit2->text();
      const QString result = form_->Edit3->text(), previous = form_->Edit5->text();
      const QString notes = form_->Edit4->text(), memo = form_->Memo1->toPlainText();
      const QString message = form_->Label4->text();
      const qsizetype multiplied = multiplications.count(), added = additions.count(),
                      cleared = clears.count();

      // Added before the checks, so a failure report ends with the action that caused it.
      history_.append(QString::number(step) + ": " + Act(PickAction()) + " (focus on " +
                      Describe(focus) + ")");
      if (history_.size() > 12) history_.removeFirst();
      const bool multiply = multiplications.count() > multiplied;
      const bool add = additions.count() > added;
      const bool clear = clears.count() > cleared;
      Check(int(multiply) + int(add) + int(clear) <= 1, "one action ran two commands");

      // Always: operands without spaces, the message line empty or a message, the notes only
      // changed by typing into them.
      Check(!form_->Edit1->text().contains(u' ') && !form_->Edit2->text().contains(u' '),
            "an operand holds a space");
      const QString now_message = form_->Label4->text();
      const Text message_text = ToText(now_message);
      Check(message_text.empty() || message_text == kProductTooLong ||
                message_text == kFirstAddendTooLong || message_text == kSecondAddendTooLong,
            "the message line holds \"" + now_message + "\"");
      // Clicking into Edit4 does not excuse a change in that same step, as the focus was still
      // elsewhere when the step began.
      Check(form_->Edit4->text() == notes || focus == form_->Edit4, "Edit4 changed");
      Check(form_->Memo1->toPlainText() == memo || focus == form_->Memo1, "Memo1 changed");

      if (multiply || add) {
        ++calculations;
        // The old operands are the ones the command worked on. The old result, previous result and
        // message are passed too, so that the outcome can be judged against what was shown before.
        const test_support::ClickFields before{ToText(first), ToText(second), ToText(result),
                                               ToText(previous), ToText(message)};
        const test_support::ClickFields after{
            ToText(form_->Edit1->text()), ToText(form_->Edit2->text()),
            ToText(form_->Edit3->text()), ToText(form_->Edit5->text()), message_text};
        const test_support::ExpectedOutcome expected =
            multiply ? test_support::ExpectedProduct(before.first, before.second)
                     : test_support::ExpectedSum(before.first, before.second);
        const std::string fault = test_support::OutcomeFault(before, after, expected);
        Check(fault.empty(), QString::fromStdString(fault));
        // A refusal leaves result_typed as it is: text the user typed into Edit3 still counts as
        // typed. Only an accepted calculation resets it.
        if (!expected.refusal.empty()) {
          ++refusals;
        } else {
          result_typed = false;
          if (!IsCleanNumber(first) || !IsCleanNumber(second)) ++unclean;
        }
      } else {
        // Without a calculation the results change only when typed into.
        if (form_->Edit3->text() != result) {
          // A click on the clear button comes through here as well, so clearing must leave both
          // Edit3 and Edit5 alone.
          Check(focus == form_->Edit3, "Edit3 changed without a calculation");
          result_typed = true;
        }
        Check(form_->Edit5->text() == previous || focus == form_->Edit5, "Edit5 changed");
      }
      if (clear) {
        Check(form_->Edit1->text().isEmpty() && form_->Edit2->text().isEmpty(),
              "clearing left an operand");
      }
      // Checked after every action, not just calculations, and suspended from the first edit of
      // Edit3 until the next accepted calculation.
      Check(result_typed || test_support::IsWellFormedResult(ToText(form_->Edit3->text())),
            "Edit3 holds \"" + form_->Edit3->text() + "\", which is not a result");
    }
    // Returns from the test on failure, so the summary below appears only after a full run.
    QVERIFY2(failure_.isEmpty(), qPrintable(failure_));
    // The calculation count includes the refused ones, while the last figure covers accepted ones
    // only. The cast matches %llu on platforms where the 64-bit type is unsigned long.
    qInfo(
        "%d actions (seed %llu): %d calculations, %d refused, the rest checked exactly against "
        "GMP, %d of them with operands that are not clean decimal numbers",
        steps, static_cast<unsigned long long>(seed), calculations, refusals, unclean);
  }
};

}  // namespace longcalc

// Creates the QApplication that widgets need before the test object is built. The .moc file is
// included because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(longcalc::RandomUseTest)
#include "random_use_test.moc"
