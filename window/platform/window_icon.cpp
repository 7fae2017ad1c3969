#include "window_icon.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

namespace longcalc {
namespace {

// Watches the window's platform window, which paints a frame when it is exposed: the icon is set
// from an event queued behind the expose, so after the frame is on the screen. A window minimised
// before it was ever drawn gets it at once. Goes once it is set.
class IconAfterFirstFrame final : public QObject {
 public:
  explicit IconAfterFirstFrame(QWindow& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose ||
        (type == QEvent::WindowStateChange && window_.windowState() == Qt::WindowMinimized)) {
      window_.removeEventFilter(this);
      QMetaObject::invokeMethod(
          this,
          [this] {
            QGuiApplication::setWindowIcon(BuiltInWindowIcon());
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QWindow& window_;
};

}  // namespace

QIcon BuiltInWindowIcon() {
  QIcon icon;
  const QDir sizes(QStringLiteral(":/window_icon"));
  for (const QString& name : sizes.entryList(QDir::Files)) {
    // Read as the PNG it is: asked to guess the format, Qt loads every image format plugin to ask
    // each whether it knows the file.
    QImageReader reader(sizes.filePath(name), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImageReader(&reader));
  }
  return icon;
}

void UseBuiltInIconAfterFirstFrame(QWidget& window) {
  // The platform window exists from the widget's show on.
  if (QWindow* handle = window.windowHandle()) {
    new IconAfterFirstFrame(*handle);
  } else {
    QGuiApplication::setWindowIcon(BuiltInWindowIcon());
  }
}

}  // namespace longcalc
