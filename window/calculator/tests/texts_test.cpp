#include <QLineEdit>
#include <QTest>
#include <memory>

#include "control_texts.h"
#include "fitted_label.h"
#include "messages.h"
#include "qt_text.h"

Q_DECLARE_METATYPE(longcalc::Text)

namespace longcalc {
namespace {

QString Units(std::initializer_list<char16_t> units) {
  QString text;
  for (char16_t unit : units) text += QChar(unit);
  return text;
}

// The length of a text written for the caret checks, longer than a field shows.
constexpr int kWritten = 40;

// Bare controls, as the window holds them, behind ControlTexts.
struct Controls {
  QLineEdit edit1, edit2, edit3, edit5;
  FittedLabel label4;
  ControlTexts texts{&edit1, &edit2, &edit3, &edit5, &label4};
};

}  // namespace

class TextsTest : public QObject {
  Q_OBJECT

 private slots:
  void keepsEveryText_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Text>("text");
    QTest::newRow("empty") << QString() << Text();
    QTest::newRow("digits and sign") << QStringLiteral("-0123") << Text(U"-0123");
    // Qt's own conversion, not the one under test, gives the shown form.
    QTest::newRow("cyrillic") << QString::fromUcs4(kProductTooLong.data(),
                                                   static_cast<qsizetype>(kProductTooLong.size()))
                              << Text(kProductTooLong);
    QTest::newRow("emoji is one code point") << QStringLiteral("1💡2") << Text(U"1💡2");
    QTest::newRow("nul") << Units({u'1', 0, u'2'}) << Text(U"1\0002", 3);
    QTest::newRow("lone high surrogate")
        << Units({u'7', 0xD83D, u'7'}) << Text{U'7', char32_t{0xD83D}, U'7'};
    QTest::newRow("lone low surrogate at the end")
        << Units({u'7', 0xDCA1}) << Text{U'7', char32_t{0xDCA1}};
    QTest::newRow("surrogate pair at the start")
        << Units({0xD83D, 0xDCA1, u'7'}) << Text{char32_t{0x1F4A1}, U'7'};
    QTest::newRow("surrogate pair at the end")
        << Units({u'7', 0xD83D, 0xDCA1}) << Text{U'7', char32_t{0x1F4A1}};
    QTest::newRow("lone high surrogate at the end")
        << Units({u'7', 0xD83D}) << Text{U'7', char32_t{0xD83D}};
    QTest::newRow("low before high is two")
        << Units({0xDCA1, 0xD83D}) << Text{char32_t{0xDCA1}, char32_t{0xD83D}};
    QTest::newRow("largest code point")
        << Units({u'1', 0xDBFF, 0xDFFF, u'2'}) << Text{U'1', char32_t{0x10FFFF}, U'2'};
  }

  void keepsEveryText() {
    QFETCH(QString, shown);
    QFETCH(Text, text);
    QCOMPARE(ToText(shown), text);
    QCOMPARE(ToQString(text), shown);

    // Through a real edit field and back.
    Controls controls;
    controls.texts.Write(Field::Edit3, text);
    QCOMPARE(controls.edit3.text(), shown);
    QCOMPARE(Text(controls.texts.Read(Field::Edit3)), text);
  }

  // No text read from a control holds a value beyond U+10FFFF, which has no UTF-16 form.
  void beyondUnicodeIsTheReplacementCharacter_data() {
    QTest::addColumn<Text>("text");
    QTest::newRow("one past U+10FFFF") << Text{U'1', char32_t{0x110000}, U'2'};
    QTest::newRow("all bits set") << Text{U'1', char32_t{0xFFFFFFFF}, U'2'};
  }

  void beyondUnicodeIsTheReplacementCharacter() {
    QFETCH(Text, text);
    QCOMPARE(ToQString(text), Units({u'1', 0xFFFD, u'2'}));
  }

  // A result is shown from its first digit, however long; an operand keeps the caret at its end,
  // where typing goes on.
  void caretAfterAWrite_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("caret");
    QTest::newRow("result") << int(Field::Edit3) << 0;
    QTest::newRow("previous result") << int(Field::Edit5) << 0;
    QTest::newRow("first operand") << int(Field::Edit1) << kWritten;
    QTest::newRow("second operand") << int(Field::Edit2) << kWritten;
  }

  void caretAfterAWrite() {
    QFETCH(int, field);
    QFETCH(int, caret);
    Controls controls;
    QLineEdit* const edits[] = {&controls.edit1, &controls.edit2, &controls.edit3, &controls.edit5};
    QLineEdit& edit = *edits[field];
    edit.setText(QStringLiteral("12"));
    edit.setCursorPosition(1);

    controls.texts.Write(Field(field), Text(kWritten, U'7'));

    QCOMPARE(edit.text(), QString(kWritten, u'7'));
    QCOMPARE(edit.cursorPosition(), caret);
  }

  // Writing the text a field already shows leaves its caret and selection where the user put
  // them: a change handler writes back every text typed without a space, mid-number included.
  void equalTextKeepsCaretAndSelection() {
    Controls controls;
    controls.edit1.setText(QStringLiteral("12345"));
    controls.edit1.setCursorPosition(2);
    controls.texts.Write(Field::Edit1, U"12345");
    QCOMPARE(controls.edit1.cursorPosition(), 2);

    controls.edit1.setSelection(1, 3);
    controls.texts.Write(Field::Edit1, U"12345");
    QCOMPARE(controls.edit1.selectionStart(), 1);
    QCOMPARE(controls.edit1.selectedText(), QStringLiteral("234"));
  }

  void differentTextNotifiesInsideTheWrite() {
    Controls controls;
    int changes = 0;
    QString seen;
    connect(&controls.edit2, &QLineEdit::textChanged, this, [&] {
      ++changes;
      seen = controls.edit2.text();
    });

    controls.texts.Write(Field::Edit2, U"3 4");

    QCOMPARE(changes, 1);
    QCOMPARE(seen, QStringLiteral("3 4"));
  }

  // A new font refits the label and reaches the QLabel under it, whose size hint, which layouts
  // and screen readers go by, follows the font as a plain label's does.
  void labelFollowsANewFont() {
    FittedLabel label;
    QLabel plain;
    for (QLabel* each : {static_cast<QLabel*>(&label), &plain}) {
      each->setText(ToQString(kProductTooLong));
      each->sizeHint();  // measured once in the old font
      QFont larger = each->font();
      larger.setPixelSize(40);
      each->setFont(larger);
    }
    QCOMPARE(label.size(), CaptionSize(plain.font(), plain.text()));
    QCOMPARE(label.sizeHint(), plain.sizeHint());
  }

  // A label made or changed while holds live keeps its size until the last one ends, under one
  // hold, under one hold again, and under two.
  void labelsFitWhenTheLastHoldEnds() {
    const QString caption = ToQString(kProductTooLong);
    FittedLabel single;
    const QSize empty = single.size();
    {
      const HeldCaptionFits held;
      single.setText(caption);
      QCOMPARE(single.size(), empty);
    }
    QCOMPARE(single.size(), CaptionSize(single.font(), caption));
    {
      const HeldCaptionFits again;
      single.setText(QString());
      QCOMPARE(single.size(), CaptionSize(single.font(), caption));
    }
    QCOMPARE(single.size(), empty);

    FittedLabel nested;
    {
      const HeldCaptionFits outer;
      {
        const HeldCaptionFits inner;
        nested.setText(caption);
      }
      QCOMPARE(nested.size(), empty);
    }
    QCOMPARE(nested.size(), CaptionSize(nested.font(), caption));
  }

  void messageLineFitsItsCaption() {
    Controls controls;
    controls.label4.move(384, 160);
    const QSize empty = controls.label4.size();

    controls.texts.Write(Field::Label4, kFirstAddendTooLong);
    const QSize message = controls.label4.size();
    controls.texts.Write(Field::Label4, U"");

    QVERIFY(controls.texts.Read(Field::Label4).empty());
    QVERIFY2(message.width() > 5 * empty.width(), "the message line did not widen");
    QCOMPARE(controls.label4.size(), empty);
    QCOMPARE(controls.label4.pos(), QPoint(384, 160));
    QVERIFY(empty.width() > 0);
  }
};

}  // namespace longcalc

QTEST_MAIN(longcalc::TextsTest)
#include "texts_test.moc"
