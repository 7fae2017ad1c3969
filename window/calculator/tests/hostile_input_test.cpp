// Huge and strange input in the real window: what a user's clipboard may hold, pasted or typed
// into every field.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include "application_settings.h"
#include "form1.h"
#include "messages.h"
#include "qt_text.h"
#include "result_format.h"
#include "screen_scaling.h"
#include "simulated_user.h"

namespace longcalc {
namespace {

// A number of `characters` characters written in groups of three digits with a space after each,
// as numbers are printed: "123 456 789 123 ...".
QString GroupedDigits(qsizetype characters) {
  QString text;
  text.reserve(characters);
  for (qsizetype i = 0; i < characters; ++i) {
    text += i % 4 == 3 ? QChar(u' ') : QChar(char16_t(u'1' + i % 9));
  }
  return text;
}

QString WithoutSpaces(QString text) { return text.remove(u' '); }

QString FromCodePoints(std::u32string_view code_points) {
  return QString::fromUcs4(code_points.data(), code_points.size());
}

// A QString of the given UTF-16 code units, lone surrogates included.
QString FromUnits(std::initializer_list<char16_t> units) {
  return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
}

}  // namespace

class HostileInputTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<SimulatedUser> user_;

  std::vector<QLineEdit*> EditFields() const {
    return {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4, form_->Edit5};
  }

  // Clicks a button and checks that the notes were not touched; after a calculation button, that
  // the former result came through to Edit5 character for character, and that Edit3 holds it
  // still or a well-formed result.
  void ClickButton(QWidget* button) {
    const QString former_result = form_->Edit3->text();
    const QString former_previous = form_->Edit5->text();
    const QString notes = form_->Edit4->text();
    const QString memo = form_->Memo1->toPlainText();
    QSignalSpy notes_changes(form_->Edit4, &QLineEdit::textChanged);
    QSignalSpy memo_changes(form_->Memo1, &QPlainTextEdit::textChanged);
    user_->Click(button);
    QCOMPARE(notes_changes.count(), 0);
    QCOMPARE(memo_changes.count(), 0);
    QCOMPARE(form_->Edit4->text(), notes);
    QCOMPARE(form_->Memo1->toPlainText(), memo);
    const QString message = form_->Label4->text();
    QVERIFY2(message.isEmpty() || message == ToQString(kProductTooLong) ||
                 message == ToQString(kFirstAddendTooLong) ||
                 message == ToQString(kSecondAddendTooLong),
             qPrintable(message));
    if (button == form_->Button3) {
      QCOMPARE(form_->Edit3->text(), former_result);
      QCOMPARE(form_->Edit5->text(), former_previous);
      return;
    }
    QCOMPARE(form_->Edit5->text(), former_result);
    if (form_->Edit3->text() != former_result) {
      QVERIFY2(test_support::IsWellFormedResult(ToText(form_->Edit3->text())),
               qPrintable(form_->Edit3->text()));
    }
  }

 private slots:
  // As the program does before it opens the window.
  void initTestCase() { UseApplicationSettings(); }

  void init() {
    form_ = std::make_unique<TForm1>();
    user_ = std::make_unique<SimulatedUser>(form_.get());
    ShowAtStoredPlace(*form_);
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  void cleanup() {
    user_.reset();
    form_.reset();
  }

  // A paste far beyond any built-in length limit keeps every digit, and both calculations refuse
  // it with their messages.
  void hugePaste_data() {
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<qsizetype>("digits");
    QTest::newRow("Edit1: 1,000,000 digits")
        << false << GroupedDigits(1'333'333) << qsizetype{1'000'000};
    QTest::newRow("Edit2: 1,000,000 digits")
        << true << GroupedDigits(1'333'333) << qsizetype{1'000'000};
    QTest::newRow("Edit1: 10,000,000 characters")
        << false << GroupedDigits(10'000'000) << qsizetype{7'500'000};
  }

  void hugePaste() {
    QFETCH(bool, second);
    QFETCH(QString, pasted);
    QFETCH(qsizetype, digits);
    QLineEdit* field = second ? form_->Edit2 : form_->Edit1;
    if (second) user_->Tab();
    QCOMPARE(field->selectedText(), QStringLiteral("0"));

    QElapsedTimer timer;
    timer.start();
    user_->Paste(pasted);
    const qint64 paste_ms = timer.restart();
    QCOMPARE(field->text().size(), digits);
    QCOMPARE(field->text(), WithoutSpaces(pasted));
    ClickButton(form_->Button1);
    QCOMPARE(form_->Label4->text(), ToQString(kProductTooLong));
    ClickButton(form_->Button2);
    QCOMPARE(form_->Label4->text(), ToQString(second ? kSecondAddendTooLong : kFirstAddendTooLong));
    const qint64 clicks_ms = timer.elapsed();
    QCOMPARE(form_->Edit3->text(), QStringLiteral("0"));
    QCOMPARE(field->text(), WithoutSpaces(pasted));
    qInfo("%lld characters pasted in %lld ms, both calculations refused in %lld ms",
          static_cast<long long>(pasted.size()), static_cast<long long>(paste_ms),
          static_cast<long long>(clicks_ms));
  }

  // Each kind of strange character, with digits and spaces around it, pasted or typed into
  // every field, then both calculations run.
  void strangeCharacters_data() {
    QTest::addColumn<QString>("strange");
    QTest::addColumn<bool>("typed");
    const QList<std::pair<const char*, QString>> kinds = {
        {"NUL", FromUnits({u'1', 0, u'2'})},
        {"control characters", FromUnits({u'1', u'\t', u'\n', u'\r', 0x1B, 0x7F, 0x85, u'2'})},
        {"emoji", FromCodePoints(U"1\U0001F600 2\U0001F468\u200D\U0001F469")},
        {"combining marks", FromCodePoints(U"1\u0301 2\u0489\u0336")},
        {"right-to-left marks", FromCodePoints(U"\u200F1 2\u202E3\u2067\u05D0\u0661")},
        {"lone high surrogate", FromUnits({u'1', 0xD800, u' ', u'2'})},
        {"lone low surrogate", FromUnits({0xDC00, u'1', u' ', u'2'})},
        {"surrogates reversed", FromUnits({u'1', 0xDE00, 0xD83D, u'2'})},
        {"byte order mark and noncharacters", FromCodePoints(U"\uFEFF1 2\uFFFE\uFFFF")},
        {"letters and other digits", FromCodePoints(U"б1 2\uFF13\u0663x$")},
    };
    for (const auto& [kind, text] : kinds) {
      QTest::addRow("%s, pasted", kind) << text << false;
      QTest::addRow("%s, typed", kind) << text << true;
    }
  }

  void strangeCharacters() {
    QFETCH(QString, strange);
    QFETCH(bool, typed);
    for (QLineEdit* field : EditFields()) {
      // What the same keys or paste leave in a plain field of the same kind, without handlers:
      // the operands must show exactly that without its spaces, the other fields exactly that.
      QLineEdit plain;
      plain.setMaxLength(field->maxLength());
      plain.setText(field->text());
      plain.selectAll();

      user_->Click(field);
      QTest::keySequence(field, QKeySequence::SelectAll);
      if (typed) {
        user_->Type(strange);
        SimulatedUser::TypeInto(&plain, strange);
      } else {
        user_->Paste(strange);
        QTest::keySequence(&plain, QKeySequence::Paste);
      }
      const bool operand = field == form_->Edit1 || field == form_->Edit2;
      QCOMPARE(field->text(), operand ? WithoutSpaces(plain.text()) : plain.text());
      if (!typed) QCOMPARE(plain.text(), strange);  // a paste keeps every code unit
    }
    // The same into the memo, after its line.
    QPlainTextEdit plain_memo(form_->Memo1->toPlainText());
    plain_memo.moveCursor(QTextCursor::End);
    user_->Click(form_->Memo1);
    form_->Memo1->moveCursor(QTextCursor::End);
    if (typed) {
      user_->Type(strange);
      SimulatedUser::TypeInto(&plain_memo, strange);
    } else {
      user_->Paste(strange);
      QTest::keySequence(&plain_memo, QKeySequence::Paste);
    }
    QCOMPARE(form_->Memo1->toPlainText(), plain_memo.toPlainText());

    // Edit3 holds the strange text, and the first click copies it into Edit5.
    ClickButton(form_->Button1);
    ClickButton(form_->Button2);
    ClickButton(form_->Button3);
    QCOMPARE(form_->Edit1->text(), QString());
    QCOMPARE(form_->Edit2->text(), QString());
  }
};

}  // namespace longcalc

QTEST_MAIN(longcalc::HostileInputTest)
#include "hostile_input_test.moc"
