#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <memory>

#include "commands.h"
#include "fonts.h"
#include "form1.h"
#include "screen_scaling.h"

namespace longcalc {
namespace {

// A widget's rectangle in device pixels.
QRect DeviceRect(const QWidget* widget, const QRect& logical) {
  const double ratio = widget->devicePixelRatioF();
  return QRect(qRound(logical.x() * ratio), qRound(logical.y() * ratio),
               qRound(logical.width() * ratio), qRound(logical.height() * ratio));
}

QColor Fill(const QWidget* widget) { return widget->palette().color(widget->backgroundRole()); }

// The screens the layout is checked on; the effective resolution is Qt's logical DPI times the
// device pixel ratio. At each, the window font is 13 pixels scaled by the resolution over 120; the
// layout scales by the height of the text "0" in it over 16, the height at 120 pixels per inch.
// The heights are those of the font standing in for MS Sans Serif, DejaVu Sans Condensed, whose
// line is 1.164 em high (ascent 0.928, descent 0.236), rounded up.
struct Screen {
  int dpi;
  int font_pixels;
  int text_height;
  double scale() const { return text_height / 16.0; }
};
constexpr Screen kScreens[] = {
    {96, 10, 12}, {106, 11, 13}, {120, 13, 16}, {144, 16, 19}, {192, 21, 25}};

int Scaled(int design, double scale) { return int(std::lround(design * scale)); }

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  Screen screen_{};

  int Slack() const { return form_->devicePixelRatioF() == 1 ? 0 : 1; }

 public:
  // Before the application object is made, as the program's main does.
  static void initMain() { UseWholeScaleFactors(); }

 private slots:
  void initTestCase() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio());
    bool known = false;
    for (const Screen& s : kScreens) {
      if (s.dpi == dpi) {
        screen_ = s;
        known = true;
      }
    }
    QVERIFY2(known, "run with QT_FONT_DPI set to 96, 106, 120, 144 or 192");
    form_ = std::make_unique<TForm1>();
    ShowAtStoredPlace(*form_);
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanupTestCase() { form_.reset(); }

  void windowKeepsItsPlaceAndSize() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
    const QRect outer = DeviceRect(form_.get(), form_->frameGeometry());
    // Whole logical pixels reach every device pixel only at a device pixel ratio of one.
    const int slack = Slack();
    QVERIFY2(std::abs(outer.x() - 192) <= slack && std::abs(outer.y() - 161) <= slack,
             qPrintable(QStringLiteral("place %1, %2").arg(outer.x()).arg(outer.y())));
    QVERIFY2(std::abs(outer.width() - 696) <= slack && std::abs(outer.height() - 480) <= slack,
             qPrintable(QStringLiteral("size %1 x %2").arg(outer.width()).arg(outer.height())));
    QVERIFY(form_->frameGeometry() != form_->geometry());
  }

  void windowFont() {
    // The form names the installed family itself: Qt never looks for one it does not have.
    QCOMPARE(form_->font().family(), QStringLiteral(LONGCALC_LAYOUT_FAMILY));
    QCOMPARE(QFontInfo(form_->font()).family(), form_->font().family());
    QCOMPARE(QGuiApplication::font().family(), form_->font().family());
    const double device_pixels =
        form_->font().pointSizeF() * form_->logicalDpiY() / 72 * form_->devicePixelRatioF();
    QCOMPARE(qRound(device_pixels), screen_.font_pixels);
    QCOMPARE(qRound(13.0 * screen_.dpi / 120), screen_.font_pixels);
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    const QPalette system = QApplication::palette();
    const QColor face = system.color(QPalette::Button);
    const QColor window = system.color(QPalette::Base);
    const QColor info = system.color(QPalette::ToolTipBase);
    auto row = [](const char* name, QRect design, const QString& caption, const QColor& colour) {
      QTest::newRow(name) << QString::fromLatin1(name) << design << caption << colour;
    };
    row("Edit1", {56, 96, 233, 24}, "0", window);
    row("Edit2", {56, 160, 233, 24}, "0", window);
    row("Edit3", {384, 96, 233, 24}, "0", window);
    row("Button1", {56, 216, 105, 25}, "умножение", face);
    row("Button2", {56, 264, 105, 25}, "сложение", face);
    row("Edit4", {392, 392, 241, 24}, "", window);
    row("Edit5", {392, 320, 233, 24}, "0", window);
    row("Button3", {56, 304, 105, 25}, "очистить", face);
    row("Memo1", {56, 392, 121, 25}, "www.qt.io", QColor(0, 255, 255));
    row("Label1", {56, 72, 49, 16}, "число 1", face);
    row("Label2", {56, 136, 49, 16}, "число 2", face);
    row("Label3", {384, 72, 69, 16}, "результат", face);
    row("Label4", {384, 160, 1, 17}, "", face);
    row("Label5", {48, 16, 572, 37}, "         сложение/умножение чисел           ",
        QColor(166, 202, 240));
    row("Label6", {392, 360, 81, 16}, "для заметок", info);
    row("Label7", {392, 296, 154, 16}, "предыдущий результат", info);
  }

  void controls() {
    QFETCH(QString, name);
    QFETCH(QRect, design);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    auto* control = form_->client->findChild<QWidget*>(name);
    QVERIFY(control);
    const QRect actual = DeviceRect(control, control->geometry());
    const double scale = screen_.scale();
    // Edges: left, top, and right and bottom one past the last pixel, as the layout scales them.
    const int left = Scaled(design.left(), scale);
    const int top = Scaled(design.top(), scale);
    const int right = Scaled(design.left() + design.width(), scale);
    int bottom = Scaled(design.top() + design.height(), scale);
    // Edit fields are as high as their font makes them: 24 pixels where the text is 16.
    if (qobject_cast<QLineEdit*>(control)) bottom = top + screen_.text_height + 24 - 16;
    const QString seen = QStringLiteral("edges %1, %2, %3, %4; the layout's %5, %6, %7, %8")
                             .arg(actual.left())
                             .arg(actual.top())
                             .arg(actual.left() + actual.width())
                             .arg(actual.top() + actual.height())
                             .arg(left)
                             .arg(top)
                             .arg(right)
                             .arg(bottom);
    const int slack = Slack();
    QVERIFY2(std::abs(actual.left() - left) <= slack, qPrintable(seen));
    QVERIFY2(std::abs(actual.top() - top) <= slack, qPrintable(seen));
    if (auto* label = qobject_cast<FittedLabel*>(control)) {
      // Labels fit their captions: within 2 pixels of the stored sizes at the design resolution,
      // the banner within 2 %. Elsewhere the captions grow with the font, not with the layout,
      // give or take the 2 % that hinting at another size makes.
      const bool banner = name == "Label5";
      const double font_scale = banner ? Scaled(33, scale) / 33.0 : screen_.font_pixels / 13.0;
      // A stand-in fitted to the stored sizes by the build is held to them; where the build names
      // a font as it is drawn (Windows' Microsoft Sans Serif), to the caption's own size.
      const bool fitted = (banner ? LONGCALC_BANNER_STRETCH : LONGCALC_LAYOUT_STRETCH) != 0;
      const int width = fitted ? Scaled(design.width(), font_scale)
                               : qCeil(QFontMetricsF(label->font()).horizontalAdvance(caption) *
                                       control->devicePixelRatioF());
      int width_slack = banner ? width * 2 / 100 : 2 + (screen_.dpi == 120 ? 0 : width / 50);
      // At a device pixel ratio of 2 Qt lays text out at half the pixel size (10.5 pixels at 192
      // dpi), where hinting makes the captions up to 7 % wider than at 21.
      if (slack > 0) width_slack = width * 7 / 100;
      // The empty message line measures as one space, not as its stored single pixel.
      if (!caption.isEmpty()) {
        QVERIFY2(std::abs(actual.width() - width) <= width_slack, qPrintable(seen));
      }
      if (banner) {
        const int height =
            fitted ? Scaled(design.height(), font_scale)
                   : qCeil(QFontMetricsF(label->font()).height() * control->devicePixelRatioF());
        // The label is its line's height rounded up, which the scaled stored height can miss by
        // one pixel (31 at 106 dpi, where 37 scales to 30.3).
        const int height_slack = std::max(1, height * 2 / 100) + slack;
        QVERIFY2(std::abs(actual.height() - height) <= height_slack, qPrintable(seen));
      } else {
        QVERIFY2(std::abs(actual.height() - screen_.text_height) <= slack, qPrintable(seen));
      }
      QCOMPARE(label->text(), caption);
      QVERIFY(label->autoFillBackground());
      QCOMPARE(label->palette().color(label->foregroundRole()),
               QApplication::palette().color(QPalette::WindowText));
    } else {
      QVERIFY2(std::abs(actual.left() + actual.width() - right) <= slack, qPrintable(seen));
      QVERIFY2(std::abs(actual.top() + actual.height() - bottom) <= slack, qPrintable(seen));
    }
    if (auto* field = qobject_cast<QLineEdit*>(control)) QCOMPARE(field->text(), caption);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QCOMPARE(button->text(), caption);
      QVERIFY(!button->isDefault());
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
      QCOMPARE(memo->toPlainText(), caption);
      QCOMPARE(memo->palette().color(QPalette::Base), colour);
      QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
      QVERIFY(!memo->verticalScrollBar()->isVisible());
      QVERIFY(!memo->horizontalScrollBar()->isVisible());
      // With no scroll bars, a word longer than the memo's line would be cut off.
      const QTextLayout* text = memo->document()->firstBlock().layout();
      QCOMPARE(text->lineCount(), 1);
      QVERIFY2(text->lineAt(0).naturalTextWidth() <= text->lineAt(0).width(),
               qPrintable(QStringLiteral("text %1 wide, line %2")
                              .arg(text->lineAt(0).naturalTextWidth())
                              .arg(text->lineAt(0).width())));
    } else {
      QCOMPARE(Fill(control), colour);
    }
  }

  void bannerFontScalesWithTheLayout() {
    const QFont font = form_->Label5->font();
    QCOMPARE(font.family(), QStringLiteral(LONGCALC_BANNER_FAMILY));
    const double device_pixels =
        font.pointSizeF() * form_->logicalDpiY() / 72 * form_->devicePixelRatioF();
    QCOMPARE(qRound(device_pixels), Scaled(33, screen_.scale()));
  }

  // Each stand-in the build names is drawn at the stretch that fits it to the stored captions (0:
  // as the family is drawn); any other family keeps its own.
  void standInsTakeTheirStretch_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("stretch");
    QTest::newRow("layout") << QStringLiteral(LONGCALC_LAYOUT_FAMILY) << LONGCALC_LAYOUT_STRETCH;
    QTest::newRow("banner") << QStringLiteral(LONGCALC_BANNER_FAMILY) << LONGCALC_BANNER_STRETCH;
    QTest::newRow("another family") << QStringLiteral("Liberation Mono") << 0;
  }

  void standInsTakeTheirStretch() {
    QFETCH(QString, family);
    QFETCH(int, stretch);
    QFont font(family);
    font.setStretch(QFont::SemiExpanded);
    QCOMPARE(WithStandInStretch(font).stretch(), stretch > 0 ? stretch : int(QFont::SemiExpanded));
    QCOMPARE(WithStandInStretch(font).family(), family);
  }

  void windowIsTheButtonFace() {
    QCOMPARE(Fill(form_->client), QApplication::palette().color(QPalette::Button));
    QVERIFY(form_->client->autoFillBackground());
  }

  void messageLineWidensAndNarrows() {
    const QSize empty = form_->Label4->size();
    form_->Edit1->setText(QString(kMaxProductChars + 1, u'1'));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    const QSize message = form_->Label4->size();
    QTest::keyClick(form_->Edit1, Qt::Key_Backspace);

    QCOMPARE(form_->Label4->text(), QString());
    QCOMPARE(form_->Label4->size(), empty);
    QVERIFY2(message.width() > 60 * screen_.scale() / form_->devicePixelRatioF(),
             qPrintable(QString::number(message.width())));
    QCOMPARE(message.height(), empty.height());
  }

  void scrollBarsAppearOnlyWhenTheWindowIsSmaller() {
    const QScrollArea* area = form_->scrollArea;
    // At a high resolution the scaled controls outgrow the window, whose size stays.
    QCOMPARE(area->horizontalScrollBar()->isVisible(),
             form_->client->minimumWidth() > area->viewport()->width());
    const QSize size = form_->size();
    form_->resize(size / 2);
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    QVERIFY(area->verticalScrollBar()->isVisible());
    form_->resize(size * 2);
    QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    form_->resize(size);
  }
};

}  // namespace longcalc

QTEST_MAIN(longcalc::LayoutTest)
#include "layout_test.moc"
