// The window's built-in icon: every size drawn into the program's resource, and the application
// given it only once the window has painted its first frame.
#include "window_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace longcalc {
namespace {

// Whether the application had an icon when the widget painted its first frame.
class FirstPaintWatch : public QObject {
 public:
  bool painted = false;
  bool icon_at_first_paint = false;

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      icon_at_first_paint = !QGuiApplication::windowIcon().isNull();
    }
    return false;
  }
};

QList<int> Widths(const QIcon& icon) {
  QList<int> widths;
  for (const QSize& size : icon.availableSizes()) widths.append(size.width());
  std::sort(widths.begin(), widths.end());
  return widths;
}

}  // namespace

class WindowIconTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QGuiApplication::setWindowIcon(QIcon()); }

  void everyDrawnSizeIsInTheIcon() {
    // The resource holds <size>.png for each size drawn from the SVG.
    QList<int> drawn;
    for (const QString& name : QDir(QStringLiteral(":/window_icon")).entryList(QDir::Files)) {
      drawn.append(QString(name).remove(QStringLiteral(".png")).toInt());
    }
    std::sort(drawn.begin(), drawn.end());
    QVERIFY2(drawn.contains(16), "no title bar size");
    const QIcon icon = BuiltInWindowIcon();
    for (const QSize& size : icon.availableSizes()) QCOMPARE(size.height(), size.width());
    QCOMPARE(Widths(icon), drawn);
  }

  void theIconComesAfterTheFirstFrame() {
    QWidget window;
    FirstPaintWatch watch;
    window.installEventFilter(&watch);
    window.resize(120, 80);
    window.show();
    UseBuiltInIconAfterFirstFrame(window);
    QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
    QVERIFY(watch.painted);
    QVERIFY(!watch.icon_at_first_paint);
    QCOMPARE(Widths(window.windowIcon()), Widths(BuiltInWindowIcon()));
  }

  // A window minimised before its first frame is not drawn until it is restored: the minimising,
  // as Qt passes on the window manager's, gives it the icon. Offscreen windows are drawn even
  // when minimised, so the change comes here with no window shown.
  void aWindowMinimisedBeforeItsFirstFrameGetsTheIcon() {
    QWidget window;
    window.winId();
    UseBuiltInIconAfterFirstFrame(window);
    QWindow& handle = *window.windowHandle();
    handle.setWindowState(Qt::WindowMinimized);
    QWindowStateChangeEvent minimised(Qt::WindowNoState);
    QCoreApplication::sendEvent(&handle, &minimised);
    QTRY_COMPARE(Widths(QGuiApplication::windowIcon()), Widths(BuiltInWindowIcon()));
  }

  void aWindowNeverShownGetsTheIconAtOnce() {
    QWidget window;
    UseBuiltInIconAfterFirstFrame(window);
    QCOMPARE(Widths(QGuiApplication::windowIcon()), Widths(BuiltInWindowIcon()));
  }
};

}  // namespace longcalc

QTEST_MAIN(longcalc::WindowIconTest)
#include "window_icon_test.moc"
