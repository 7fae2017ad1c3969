// Offsets in characters and in UTF-16 units, both ways: at the start and end of a text, on both
// halves of a surrogate pair, and with a lone surrogate, which counts as a character of its own.
#include "code_points.h"

#include <QTest>

namespace longcalc {

// Checks the conversions between UTF-16 indexes and character offsets, mostly from tables. Qt Test
// runs each private slot as a test, and a slot named with _data first fills the rows for the slot
// of the same name, which fetches them by column name. The column names and types must therefore
// match the QFETCH lines.
class CodePointsTest : public QObject {
  Q_OBJECT

 private slots:
  void pointsOf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("points");
    const QString middle = QStringLiteral("a😀b");  // units: a 0, the pair 1 and 2, b 3
    const QString first = QStringLiteral("😀1");    // units: the pair 0 and 1, 1 2
    // A low half with no high half before it: index 1 is past a whole character here, while index
    // 1 of "😀1" is still inside one.
    const QString lone = QString(QChar(0xDC00)) + QStringLiteral("1");

    QTest::newRow("start") << middle << 0 << 0;
    QTest::newRow("before a pair") << middle << 1 << 1;
    // Only a character that ends at or before the index counts: at 2 just the a does, so the
    // answer is 1.
    QTest::newRow("between the halves of a pair") << middle << 2 << 1;
    QTest::newRow("after a pair") << middle << 3 << 2;
    QTest::newRow("end") << middle << 4 << 3;
    QTest::newRow("between the halves of a first pair") << first << 1 << 0;
    QTest::newRow("after a first pair") << first << 2 << 1;
    QTest::newRow("lone low surrogate first") << lone << 0 << 0;
    QTest::newRow("after a lone low surrogate") << lone << 1 << 1;
    QTest::newRow("empty text") << QString() << 0 << 0;
  }

  void pointsOf() {
    QFETCH(QString, text);
    QFETCH(int, units);
    QFETCH(int, points);
    QCOMPARE(PointsOf(text, units), points);
  }

  // One pass over rising indexes gives what one call per index gives.
  void pointsOfAll() {
    // The pairs take units 0-1 and 3-4, so indexes 1 and 4 fall between halves and repeat the
    // count before them.
    const QString text = QStringLiteral("😀a😀");
    const std::vector<int> units = {0, 1, 2, 3, 4, 5};
    const std::vector<int> expected = {0, 0, 1, 2, 2, 3};
    QCOMPARE(PointsOfAll(text, units), expected);
  }

  void unitsOf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("units");
    const QString middle = QStringLiteral("a😀b");
    // A high half with nothing after it. Counting it as two units would give 3, beyond the text's
    // length of 2.
    const QString high_last = QStringLiteral("1") + QChar(0xD83D);

    QTest::newRow("start") << middle << 0 << 0;
    QTest::newRow("a pair") << middle << 1 << 1;
    // The reverse steps over both halves at once: two characters are 1 + 2 = 3 units.
    QTest::newRow("after a pair") << middle << 2 << 3;
    QTest::newRow("end") << middle << 3 << 4;
    QTest::newRow("a pair at the end") << QStringLiteral("1😀") << 2 << 3;
    QTest::newRow("lone high surrogate at the end") << high_last << 2 << 2;
    QTest::newRow("empty text") << QString() << 0 << 0;
  }

  void unitsOf() {
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(int, units);
    QCOMPARE(UnitsOf(text, points), units);
  }

  // Both numbers are unit indexes here; only the low half of a pair moves back, by one.
  void pointStart_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("start");
    const QString middle = QStringLiteral("a😀b");
    QTest::newRow("start") << middle << 0 << 0;
    QTest::newRow("a pair's high half") << middle << 1 << 1;
    QTest::newRow("a pair's low half") << middle << 2 << 1;
    QTest::newRow("after a pair") << middle << 3 << 3;
    QTest::newRow("end") << middle << 4 << 4;
    QTest::newRow("lone low surrogate") << QStringLiteral("a") + QChar(0xDE00) << 1 << 1;
    QTest::newRow("a pair's low half at the end") << QStringLiteral("😀") << 1 << 0;
  }

  void pointStart() {
    QFETCH(QString, text);
    QFETCH(int, units);
    QFETCH(int, start);
    QCOMPARE(PointStart(text, units), start);
  }

  void midPointsTakesWholePairs() {
    // The last argument is an end, not a count: a count of 2 from 1 would take the b too.
    QCOMPARE(MidPoints(QStringLiteral("a😀b"), 1, 2), QStringLiteral("😀"));
    QCOMPARE(MidPoints(QStringLiteral("a😀b"), 0, 3), QStringLiteral("a😀b"));
    QCOMPARE(CodePointCount(QStringLiteral("a😀b")), 3);
  }
};

}  // namespace longcalc

QTEST_MAIN(longcalc::CodePointsTest)
#include "code_points_test.moc"
