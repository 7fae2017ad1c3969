#include "screen_scaling.h"

#include <qpa/qplatformwindow.h>

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "fitted_label.h"
#include "fonts.h"

namespace longcalc {
namespace {

constexpr double kDesignDpi = 120;
// The height of the text "0" in the window font at the design resolution.
constexpr int kDesignTextHeight = 16;

// The pixel height at the design resolution of a font stored in points.
int DesignPixels(const QFont& font) { return qRound(font.pointSizeF() * kDesignDpi / 72); }

// Qt sizes fonts in logical pixels, which are device pixels divided by the screen's device pixel
// ratio: a fractional size keeps the device pixel height exact.
QFont AtDevicePixels(QFont font, double device_pixels, const QScreen& screen) {
  font.setPointSizeF(device_pixels / screen.devicePixelRatio() * 72 / screen.logicalDotsPerInchY());
  return font;
}

// The height of the text "0" in the font drawn `device_pixels` high, in device pixels.
int DeviceTextHeight(QFont font, int device_pixels) {
  font.setPixelSize(device_pixels);
  return CaptionSize(font, QStringLiteral("0")).height();
}

int Logical(double device_pixels, const QScreen& screen) {
  return qRound(device_pixels / screen.devicePixelRatio());
}

// The window manager's frame around the window, in device pixels. Qt's own frame margins are in
// logical pixels, each side rounded: at a device pixel ratio of 2 a border of 1 pixel counts 2.
QMargins DeviceFrame(const QWidget& form) {
  if (const QWindow* window = form.windowHandle(); window && window->handle()) {
    return window->handle()->frameMargins();
  }
  const QRect outer = form.frameGeometry();
  const QRect inner = form.geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom()) *
         form.devicePixelRatioF();
}

// Makes the window's outer size, frame included, the given one in device pixels. Qt sizes a
// window without its frame, and the frame is known only once the window manager has framed the
// shown window, some events after show(); the fitter waits for it, fits once and goes.
class FrameFitter final : public QObject {
 public:
  FrameFitter(QWidget& form, QRect outer) : QObject(&form), form_(form), outer_(outer) {
    form.installEventFilter(this);
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) Fit();
    return false;
  }

 private:
  void Fit() {
    const QMargins frame = DeviceFrame(form_);
    if (fitted_ || frame.isNull()) return;
    fitted_ = true;
    form_.removeEventFilter(this);
    const QScreen& screen = *form_.screen();
    const QRect client = outer_ - frame;
    form_.resize(Logical(client.width(), screen), Logical(client.height(), screen));
    form_.move(Logical(outer_.x(), screen), Logical(outer_.y(), screen));
    deleteLater();
  }

  QWidget& form_;
  const QRect outer_;
  bool fitted_ = false;
};

}  // namespace

void UseWholeScaleFactors() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

ScreenFonts::ScreenFonts(QWidget& form) : form_(form) { form.installEventFilter(this); }

bool ScreenFonts::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() == QEvent::FontChange) ScaleFormFont();
  return false;
}

void ScreenFonts::ScaleFormFont() {
  if (scale_) return;
  // The scaled font's own change comes back here: the filter goes first.
  form_.removeEventFilter(this);
  const QScreen& screen = *form_.screen();
  const double dpi = screen.logicalDotsPerInchY() * screen.devicePixelRatio();
  const QFont stored = StandInFor(form_.font());
  const int window_pixels = qRound(DesignPixels(stored) * dpi / kDesignDpi);
  const int height = DeviceTextHeight(stored, window_pixels);
  scale_ = ScreenScale{height, double(height) / kDesignTextHeight};
  const QFont scaled = AtDevicePixels(stored, window_pixels, screen);
  // The layout makes the controls in a container that joins the window only at its end: until
  // then they have the application's font, in which the edit fields lay out their first texts.
  QGuiApplication::setFont(scaled);
  form_.setFont(scaled);
}

ScreenScale ScreenFonts::ScaleControlFonts(QWidget& client) {
  // A layout that sets no font of the window's own leaves it the application's.
  ScaleFormFont();
  const QScreen& screen = *form_.screen();
  for (QWidget* control : client.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->testAttribute(Qt::WA_SetFont)) {
      const QFont own = StandInFor(control->font());
      control->setFont(AtDevicePixels(own, qRound(DesignPixels(own) * scale_->ratio), screen));
    }
  }
  return *scale_;
}

void PlaceOnScreen(QWidget& form, QWidget& client, const ScreenScale& scale) {
  const QScreen& screen = *form.screen();
  QRect extent;
  for (QWidget* control : client.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect design = control->geometry();
    // Each edge is rounded on its own, so that neighbouring controls keep their edges in line.
    const int device_top = qRound(design.y() * scale.ratio);
    int device_bottom = qRound((design.y() + design.height()) * scale.ratio);
    if (qobject_cast<QLineEdit*>(control)) {
      device_bottom = device_top + scale.text_height + (design.height() - kDesignTextHeight);
    }
    const int left = Logical(qRound(design.x() * scale.ratio), screen);
    const int top = Logical(device_top, screen);
    const int right = Logical(qRound((design.x() + design.width()) * scale.ratio), screen);
    const int bottom = Logical(device_bottom, screen);
    if (qobject_cast<FittedLabel*>(control)) {
      control->move(left, top);
    } else {
      control->setGeometry(left, top, right - left, bottom - top);
    }
    extent |= control->geometry();
  }
  // The scroll area shows scroll bars when its view is smaller than this.
  client.setMinimumSize(extent.x() + extent.width(), extent.y() + extent.height());
}

void ShowAtStoredPlace(QWidget& form) {
  const QRect outer = form.property("outerGeometry").toRect();
  const QScreen& screen = *form.screen();
  form.move(Logical(outer.x(), screen), Logical(outer.y(), screen));
  form.resize(Logical(outer.width(), screen), Logical(outer.height(), screen));
  new FrameFitter(form, outer);
  form.show();
}

}  // namespace longcalc
