#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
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

#include "application_settings.h"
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

// Where and how large the first window shown is made: its frame's place and its size as the first
// move, resize or show event sent at its show finds them, before any filter of the window's own.
class FirstShownWindow final : public QObject {
 public:
  QRect geometry;

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    const auto* widget = qobject_cast<QWidget*>(watched);
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
        geometry.isNull() && widget && widget->isWindow()) {
      geometry = QRect(widget->pos(), widget->size());
    }
    return false;
  }
};

QColor Fill(const QWidget* widget) { return widget->palette().color(widget->backgroundRole()); }

// The screens the layout is checked on; the effective resolution is Qt's logical DPI times the
// device pixel ratio. At each, the window font is 13 pixels scaled by the resolution over 120; the
// layout scales by the height of the text "0" in it over its height at the design resolution.
struct Screen {
  int dpi;
  int font_pixels;
  int text_height;
};

// The layout as form1_layout.txt stores it; see there.
struct Layout {
  int design_dpi = 0;
  int banner_pixels = 0;
  QRect window;
  QHash<QString, QRect> controls;
  QHash<QString, QColor> colours;
  QList<Screen> screens;

  const Screen* ScreenAt(int dpi) const {
    for (const Screen& s : screens) {
      if (s.dpi == dpi) return &s;
    }
    return nullptr;
  }
};

// Reads the table; an empty Layout where a row cannot be read.
Layout ReadLayout() {
  Layout layout;
  QFile file(QStringLiteral(":/form1_layout.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  while (!file.atEnd()) {
    const QStringList fields =
        QString::fromUtf8(file.readLine()).simplified().split(u' ', Qt::SkipEmptyParts);
    if (fields.isEmpty() || fields[0].startsWith(u'#')) continue;
    QList<int> numbers;
    for (qsizetype i = 1; i < fields.size(); ++i) {
      bool ok = false;
      const int value = fields[i].toInt(&ok);
      if (ok) numbers.append(value);
    }
    const QString& row = fields[0];
    const auto rect = [&](qsizetype from) {
      return QRect(numbers[from], numbers[from + 1], numbers[from + 2], numbers[from + 3]);
    };
    if (row == u"design" && numbers.size() == 2) {
      layout.design_dpi = numbers[0];
      layout.banner_pixels = numbers[1];
    } else if (row == u"window" && numbers.size() == 4) {
      layout.window = rect(0);
    } else if (row == u"control" && fields.size() == 7 && numbers.size() == 4) {
      layout.controls.insert(fields[1], rect(0));
    } else if (row == u"colour" && fields.size() == 5 && numbers.size() == 3) {
      layout.colours.insert(fields[1], QColor(numbers[0], numbers[1], numbers[2]));
    } else if (row == u"screen" && numbers.size() == 3) {
      layout.screens.append({numbers[0], numbers[1], numbers[2]});
    } else {
      return {};
    }
  }
  return layout;
}

int Scaled(int design, double scale) { return int(std::lround(design * scale)); }

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  Layout layout_;
  Screen screen_{};
  Screen design_{};
  QRect first_shown_;

  double Scale() const { return screen_.text_height / double(design_.text_height); }

  int Slack() const { return form_->devicePixelRatioF() == 1 ? 0 : 1; }

 public:
  // Before the application object is made, as the program's main does.
  static void initMain() { UseWholeScaleFactors(); }

 private slots:
  void initTestCase() {
    UseApplicationSettings();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio());
    layout_ = ReadLayout();
    QVERIFY2(!layout_.screens.isEmpty(), "form1_layout.txt cannot be read");
    const Screen* design = layout_.ScreenAt(layout_.design_dpi);
    QVERIFY2(design, "form1_layout.txt has no screen at the design resolution");
    design_ = *design;
    const Screen* known = layout_.ScreenAt(dpi);
    QVERIFY2(known, "run with QT_FONT_DPI set to a resolution in form1_layout.txt");
    screen_ = *known;
    form_ = std::make_unique<TForm1>();
    FirstShownWindow first;
    qApp->installEventFilter(&first);
    ShowAtStoredPlace(*form_);
    qApp->removeEventFilter(&first);
    first_shown_ = first.geometry;
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanupTestCase() { form_.reset(); }

  void windowKeepsItsPlaceAndSize() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
    const QRect outer = DeviceRect(form_.get(), form_->frameGeometry());
    // Whole logical pixels reach every device pixel only at a device pixel ratio of one.
    const int slack = Slack();
    const QRect stored = layout_.window;
    QVERIFY2(std::abs(outer.x() - stored.x()) <= slack && std::abs(outer.y() - stored.y()) <= slack,
             qPrintable(QStringLiteral("place %1, %2").arg(outer.x()).arg(outer.y())));
    QVERIFY2(std::abs(outer.width() - stored.width()) <= slack &&
                 std::abs(outer.height() - stored.height()) <= slack,
             qPrintable(QStringLiteral("size %1 x %2").arg(outer.width()).arg(outer.height())));
    QVERIFY(form_->frameGeometry() != form_->geometry());
  }

  // The window is made at its stored place and outer size, before its frame is known, so that it
  // neither appears elsewhere nor at another size and then jumps.
  void windowIsMadeAtItsPlace() {
    const QRect made = DeviceRect(form_.get(), first_shown_);
    const QRect stored = layout_.window;
    const int slack = Slack();
    QVERIFY2(std::abs(made.x() - stored.x()) <= slack && std::abs(made.y() - stored.y()) <= slack &&
                 std::abs(made.width() - stored.width()) <= slack &&
                 std::abs(made.height() - stored.height()) <= slack,
             qPrintable(QStringLiteral("made at %1, %2, %3 x %4")
                            .arg(made.x())
                            .arg(made.y())
                            .arg(made.width())
                            .arg(made.height())));
  }

  void windowFont() {
    // The form names the installed family itself: Qt never looks for one it does not have.
    QCOMPARE(form_->font().family(), QString::fromLatin1(kLayoutStandIn.family));
    QCOMPARE(QFontInfo(form_->font()).family(), form_->font().family());
    QCOMPARE(QGuiApplication::font().family(), form_->font().family());
    // Texts outside the window, a message box's or a context menu's, are drawn as large as its.
    QCOMPARE(QFontInfo(QGuiApplication::font()).pixelSize(), QFontInfo(form_->font()).pixelSize());
    const double device_pixels =
        form_->font().pointSizeF() * form_->logicalDpiY() / 72 * form_->devicePixelRatioF();
    QCOMPARE(qRound(device_pixels), screen_.font_pixels);
    QCOMPARE(qRound(double(design_.font_pixels) * screen_.dpi / design_.dpi), screen_.font_pixels);
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    const QPalette system = QApplication::palette();
    const QColor face = system.color(QPalette::Button);
    const QColor window = system.color(QPalette::Base);
    const QColor info = system.color(QPalette::ToolTipBase);
    // A control's own background where the table gives one, else the theme's.
    auto row = [this](const char* name, const QString& caption, const QColor& theme) {
      const QString control = QString::fromLatin1(name);
      QTest::newRow(name) << control << caption << layout_.colours.value(control, theme);
    };
    row("Edit1", "0", window);
    row("Edit2", "0", window);
    row("Edit3", "0", window);
    row("Button1", "умножение", face);
    row("Button2", "сложение", face);
    row("Edit4", "", window);
    row("Edit5", "0", window);
    row("Button3", "очистить", face);
    row("Memo1", "https://github.com/longcalc/longcalc", window);
    row("Label1", "число 1", face);
    row("Label2", "число 2", face);
    row("Label3", "результат", face);
    row("Label4", "", face);
    row("Label5", "         сложение/умножение чисел           ", face);
    row("Label6", "для заметок", info);
    row("Label7", "предыдущий результат", info);
  }

  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    auto* control = form_->client->findChild<QWidget*>(name);
    QVERIFY(control);
    QVERIFY2(layout_.controls.contains(name), "form1_layout.txt lacks the control");
    const QRect design = layout_.controls.value(name);
    const QRect actual = DeviceRect(control, control->geometry());
    const double scale = Scale();
    // Edges: left, top, and right and bottom one past the last pixel, as the layout scales them.
    const int left = Scaled(design.left(), scale);
    const int top = Scaled(design.top(), scale);
    const int right = Scaled(design.left() + design.width(), scale);
    int bottom = Scaled(design.top() + design.height(), scale);
    // Edit fields are as high as their font makes them: their stored height where the text is as
    // high as at the design resolution.
    if (qobject_cast<QLineEdit*>(control)) {
      bottom = top + screen_.text_height + design.height() - design_.text_height;
    }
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
      const double font_scale =
          banner ? Scaled(layout_.banner_pixels, scale) / double(layout_.banner_pixels)
                 : screen_.font_pixels / double(design_.font_pixels);
      // A stand-in fitted to the stored sizes by the build is held to them; where the build names
      // a font as it is drawn (Windows' Microsoft Sans Serif), to the caption's own size.
      const bool fitted = (banner ? kBannerStandIn : kLayoutStandIn).stretch != 0;
      const int width = fitted ? Scaled(design.width(), font_scale)
                               : qCeil(QFontMetricsF(label->font()).horizontalAdvance(caption) *
                                       control->devicePixelRatioF());
      int width_slack =
          banner ? width * 2 / 100 : 2 + (screen_.dpi == design_.dpi ? 0 : width / 50);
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
      // The web address is wider than the memo: it wraps onto lines of the memo's width, the
      // first shown and the others reached with the cursor. With no scroll bars, a line wider
      // than the memo would be cut off.
      const QTextLayout* text = memo->document()->firstBlock().layout();
      QVERIFY(text->lineCount() >= 1);
      for (int line = 0; line < text->lineCount(); ++line) {
        QVERIFY2(text->lineAt(line).naturalTextWidth() <= text->lineAt(line).width(),
                 qPrintable(QStringLiteral("line %1: text %2 wide, line %3")
                                .arg(line)
                                .arg(text->lineAt(line).naturalTextWidth())
                                .arg(text->lineAt(line).width())));
      }
      // The first line is whole in view, from its top to its bottom.
      const QRect first = memo->cursorRect(QTextCursor(memo->document()));
      QVERIFY2(first.top() >= 0 && first.bottom() < memo->viewport()->height(),
               qPrintable(QStringLiteral("first line from %1 to %2, the view %3 high")
                              .arg(first.top())
                              .arg(first.bottom())
                              .arg(memo->viewport()->height())));
    } else {
      QCOMPARE(Fill(control), colour);
    }
  }

  void bannerFontScalesWithTheLayout() {
    const QFont font = form_->Label5->font();
    QCOMPARE(font.family(), QString::fromLatin1(kBannerStandIn.family));
    const double device_pixels =
        font.pointSizeF() * form_->logicalDpiY() / 72 * form_->devicePixelRatioF();
    QCOMPARE(qRound(device_pixels), Scaled(layout_.banner_pixels, Scale()));
  }

  // The layout's "MS Sans Serif" is drawn in the stand-in for its size, at the stretch that fits
  // the stand-in to the stored captions (0: as the family is drawn); any other family keeps its
  // own font.
  void standInsReplaceTheStoredFont_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("stretch");
    const QString stored = QStringLiteral("MS Sans Serif");
    QTest::newRow("window") << stored << kLayoutPointSize
                            << QString::fromLatin1(kLayoutStandIn.family) << kLayoutStandIn.stretch;
    QTest::newRow("banner") << stored << 20 << QString::fromLatin1(kBannerStandIn.family)
                            << kBannerStandIn.stretch;
    QTest::newRow("another family") << QStringLiteral("Liberation Mono") << kLayoutPointSize
                                    << QStringLiteral("Liberation Mono") << 0;
  }

  void standInsReplaceTheStoredFont() {
    QFETCH(QString, stored);
    QFETCH(int, points);
    QFETCH(QString, family);
    QFETCH(int, stretch);
    QFont font(stored, points);
    font.setStretch(QFont::SemiExpanded);
    const QFont drawn = StandInFor(font);
    QCOMPARE(drawn.family(), family);
    QCOMPARE(drawn.pointSize(), points);
    QCOMPARE(drawn.stretch(), stretch > 0 ? stretch : int(QFont::SemiExpanded));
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
    QVERIFY2(message.width() > 60 * Scale() / form_->devicePixelRatioF(),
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
