// Contrast as WCAG 2 defines it, checked against its published figures, and the text colour a
// control on a fixed light colour takes under light and dark themes.
#include "legible_text.h"

#include <QLabel>
#include <QTest>

namespace longcalc {

class LegibleTextTest : public QObject {
  Q_OBJECT

 private slots:
  void contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    const QColor white(255, 255, 255), black(0, 0, 0);
    QTest::newRow("black on white") << black << white << 21.0;
    QTest::newRow("white on black") << white << black << 21.0;
    QTest::newRow("the same colour") << QColor(0x77, 0x77, 0x77) << QColor(0x77, 0x77, 0x77) << 1.0;
    // The lightest grey that passes on white, and the one just lighter that fails.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << white << 4.54;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << white << 4.48;
    // Each channel's weight.
    QTest::newRow("red on white") << QColor(255, 0, 0) << white << 4.00;
    QTest::newRow("green on black") << QColor(0, 255, 0) << black << 15.30;
    QTest::newRow("blue on white") << QColor(0, 0, 255) << white << 8.59;
    // A channel at 10/255 is on the curve's linear part.
    QTest::newRow("#0A0A0A on black") << QColor(10, 10, 10) << black << 1.06;
  }

  void contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    const double got = ContrastRatio(a, b);
    QVERIFY2(qAbs(got - ratio) <= 0.005, qPrintable(QString::number(got)));
  }

  void textColour_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("shown");
    const QColor light_text(0xEF, 0xF0, 0xF1);  // a dark theme's text
    QTest::newRow("a light theme's black text stays") << QColor(0, 0, 0) << QColor(0, 0, 0);
    QTest::newRow("a dark grey that reads well stays")
        << QColor(0x40, 0x40, 0x40) << QColor(0x40, 0x40, 0x40);
    QTest::newRow("a dark theme's light text turns black") << light_text << QColor(0, 0, 0);
    // On the banner's blue (166, 202, 240) a grey of 4.5:1 or less does not read well enough.
    QTest::newRow("a mid grey turns black") << QColor(0x77, 0x77, 0x77) << QColor(0, 0, 0);
  }

  void textColour() {
    QFETCH(QColor, text);
    QFETCH(QColor, shown);
    QLabel label;
    QPalette palette = label.palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, QPalette::Window, QColor(166, 202, 240));
      palette.setColor(group, QPalette::WindowText, text);
    }
    label.setPalette(palette);

    KeepTextLegible(label, QPalette::Window, QPalette::WindowText);

    QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), shown);
    QCOMPARE(label.palette().color(QPalette::Inactive, QPalette::WindowText), shown);
    // A disabled control is drawn in the theme's own colours, however they read.
    QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::WindowText), text);
  }
};

}  // namespace longcalc

QTEST_MAIN(longcalc::LegibleTextTest)
#include "legible_text_test.moc"
