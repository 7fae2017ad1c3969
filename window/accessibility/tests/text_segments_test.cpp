// The segments a screen reader asks for: at and around every edge of a segment, at both ends of
// the text, outside it, and in the empty text.
#include "text_segments.h"

#include <QAccessible>
#include <QTest>

namespace longcalc {

// Checks how an offset and a step pick a segment. Each row goes through SegmentBounds, which turns
// the text into a rising list of edges, and then SegmentNear, which finds the segment holding the
// offset and moves by the step. Ranges are half-open in UTF-16 units, and -1, -1 stands for no
// such segment.
class TextSegmentsTest : public QObject {
  Q_OBJECT

 private slots:
  void segmentNear_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const int character = QAccessible::CharBoundary;
    const int word = QAccessible::WordBoundary;
    const int sentence = QAccessible::SentenceBoundary;
    const int line = QAccessible::LineBoundary;
    // A word runs from one word's start to the next: "12 " and "345".
    const QString digits = QStringLiteral("12 345");
    const QString pair = QStringLiteral("1😀");  // characters [0, 1), [1, 3)

    QTest::newRow("first character") << digits << character << 0 << 0 << 0 << 1;
    QTest::newRow("last character") << digits << character << 5 << 0 << 5 << 6;
    // Characters have one segment more than the edges enclose: the empty one at the text's end,
    // where a caret can stand.
    QTest::newRow("the end is an empty character") << digits << character << 6 << 0 << 6 << 6;
    QTest::newRow("after the last character") << digits << character << 5 << 1 << 6 << 6;
    // The offset is already on the empty segment, index 6, so a step to 7 finds nothing.
    QTest::newRow("past the end character") << digits << character << 6 << 1 << -1 << -1;
    QTest::newRow("before the first character") << digits << character << 0 << -1 << -1 << -1;
    QTest::newRow("back from the end character") << digits << character << 6 << -1 << 5 << 6;
    QTest::newRow("surrogate pair at the end") << pair << character << 1 << 0 << 1 << 3;
    // The edges are 0, 1, 3. The first edge above 2 is 3, so the segment is the one starting at 1.
    QTest::newRow("inside a surrogate pair") << pair << character << 2 << 0 << 1 << 3;
    QTest::newRow("after a surrogate pair") << pair << character << 3 << 0 << 3 << 3;
    QTest::newRow("back over a surrogate pair") << pair << character << 3 << -1 << 1 << 3;

    QTest::newRow("word at its start") << digits << word << 0 << 0 << 0 << 3;
    QTest::newRow("word at its last character") << digits << word << 1 << 0 << 0 << 3;
    QTest::newRow("the space after a word is the word's") << digits << word << 2 << 0 << 0 << 3;
    // The edges are 0, 3, 6. The search takes the first edge greater than the offset, so 3 belongs
    // to the segment it starts.
    QTest::newRow("an edge starts the next word") << digits << word << 3 << 0 << 3 << 6;
    // Words have no empty segment at the end, so the text's length is mapped to the last word,
    // index 1 here. The steps below start from that word too.
    QTest::newRow("the end belongs to the last word") << digits << word << 6 << 0 << 3 << 6;
    QTest::newRow("next word") << digits << word << 1 << 1 << 3 << 6;
    QTest::newRow("no word after the last") << digits << word << 6 << 1 << -1 << -1;
    QTest::newRow("no word before the first") << digits << word << 1 << -1 << -1 << -1;
    QTest::newRow("back from the end word") << digits << word << 6 << -1 << 0 << 3;
    QTest::newRow("after a first word of one character")
        << QStringLiteral("5 345") << word << 3 << 0 << 2 << 5;
    // An offset outside 0 to the length is refused before any step is applied.
    QTest::newRow("offset before the text") << digits << word << -1 << 0 << -1 << -1;
    QTest::newRow("offset beyond the text") << digits << word << 7 << 0 << -1 << -1;

    // The space after the full stop stays with the first sentence, so the edges are 0, 4, 8.
    QTest::newRow("sentence before its edge")
        << QStringLiteral("Да. Нет.") << sentence << 3 << 0 << 0 << 4;
    QTest::newRow("sentence at its edge")
        << QStringLiteral("Да. Нет.") << sentence << 4 << 0 << 4 << 8;

    // The text is treated as a single line, with edges 0 and 6, so any step other than 0 leaves
    // it.
    QTest::newRow("one line") << digits << line << 3 << 0 << 0 << 6;
    QTest::newRow("the end is on the line") << digits << line << 6 << 0 << 0 << 6;
    QTest::newRow("no second line") << digits << line << 0 << 1 << -1 << -1;
    QTest::newRow("a line of one character") << QStringLiteral("5") << line << 0 << 0 << 0 << 1;
    QTest::newRow("no boundary is the whole text")
        << digits << int(QAccessible::NoBoundary) << 2 << 0 << 0 << 6;

    // The empty text has the single edge 0 and encloses no segment, yet step 0 must still give 0,
    // 0 for each kind, and any other step -1, -1.
    QTest::newRow("empty text character") << QString() << character << 0 << 0 << 0 << 0;
    QTest::newRow("empty text word") << QString() << word << 0 << 0 << 0 << 0;
    QTest::newRow("empty text line") << QString() << line << 0 << 0 << 0 << 0;
    QTest::newRow("no word after the empty one") << QString() << word << 0 << 1 << -1 << -1;
    QTest::newRow("no character after the empty end")
        << QString() << character << 0 << 1 << -1 << -1;
    QTest::newRow("nothing before the empty text") << QString() << word << 0 << -1 << -1 << -1;
  }

  void segmentNear() {
    QFETCH(QString, text);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(int, step);
    QFETCH(int, start);
    QFETCH(int, end);
    const auto type = QAccessible::TextBoundaryType(boundary);
    // Starting from 0 and not -1 shows that SegmentNear itself writes the -1 of the rows without a
    // segment.
    int got_start = 0, got_end = 0;
    // The edges alone don't tell characters from words, so the flag says whether the empty segment
    // at the end exists.
    SegmentNear(SegmentBounds(text, type), type == QAccessible::CharBoundary, offset, step,
                &got_start, &got_end);
    QCOMPARE(got_start, start);
    QCOMPARE(got_end, end);
  }
};

}  // namespace longcalc

QTEST_MAIN(longcalc::TextSegmentsTest)
#include "text_segments_test.moc"
