#include "start_up.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "fitted_label.h"

namespace longcalc {
namespace {

constexpr double kDesignDpi = 120;

// The pixel height at the design resolution of a font stored in points.
int DesignPixels(const QFont& font) { return qRound(font.pointSizeF() * kDesignDpi / 72); }

// Qt sizes fonts in logical pixels, which are device pixels divided by the screen's device pixel
// ratio: a fractional size keeps the device pixel height exact.
QFont AtDevicePixels(QFont font, double device_pixels, const QScreen& screen) {
  font.setPointSizeF(device_pixels / screen.devicePixelRatio() * 72 / screen.logicalDotsPerInchY());
  return font;
}

// The height of a text line in the font drawn `device_pixels` high, in device pixels. It is
// measured at a ratio of one, so that the heights at the design and the screen's resolution
// compare whole pixel sizes and not the fractional logical sizes of a scaled screen.
int DeviceTextHeight(QFont font, int device_pixels) {
  font.setPixelSize(device_pixels);
  return QFontMetrics(font).height();
}

int Logical(double device_pixels, const QScreen& screen) {
  return qRound(device_pixels / screen.devicePixelRatio());
}

// Makes the window's outer size, frame included, the given one. Qt sizes a window without its
// frame, and the frame is known only once the window manager has framed the shown window, some
// events after show(); the fitter waits for it, fits once and goes.
class FrameFitter final : public QObject {
 public:
  FrameFitter(QWidget& form, QPoint place, QSize outer_size)
      : QObject(&form), form_(form), place_(place), outer_size_(outer_size) {
    form.installEventFilter(this);
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) Fit();
    return false;
  }

 private:
  void Fit() {
    const QSize frame = form_.frameGeometry().size() - form_.geometry().size();
    if (fitted_ || frame.isNull()) return;
    fitted_ = true;
    form_.removeEventFilter(this);
    form_.resize(outer_size_ - frame);
    form_.move(place_);
    deleteLater();
  }

  QWidget& form_;
  const QPoint place_;
  const QSize outer_size_;
  bool fitted_ = false;
};

}  // namespace

void ScaleToScreen(QWidget& form, QWidget& client) {
  const QScreen& screen = *form.screen();
  const double dpi = screen.logicalDotsPerInchY() * screen.devicePixelRatio();

  const QFont stored = form.font();
  const int design_pixels = DesignPixels(stored);
  // The layout was made where the window font was design_pixels high; the heights of a text line
  // there and here give the scale.
  const int design_height = DeviceTextHeight(stored, design_pixels);
  const int window_pixels = qRound(design_pixels * dpi / kDesignDpi);
  const QFont window_font = AtDevicePixels(stored, window_pixels, screen);
  const int height = DeviceTextHeight(stored, window_pixels);
  const double ratio = double(height) / design_height;

  const QList<QWidget*> controls = client.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  QList<QRect> design_places;
  for (const QWidget* control : controls) design_places.append(control->geometry());

  // Fonts first: labels refit to their captions on every font change.
  form.setFont(window_font);
  for (QWidget* control : controls) {
    if (control->testAttribute(Qt::WA_SetFont)) {
      control->setFont(
          AtDevicePixels(control->font(), qRound(DesignPixels(control->font()) * ratio), screen));
    }
  }

  QRect extent;
  for (qsizetype i = 0; i < controls.size(); ++i) {
    QWidget* control = controls[i];
    const QRect& design = design_places[i];
    const int left = qRound(design.x() * ratio);
    const int top = qRound(design.y() * ratio);
    const int right = qRound((design.x() + design.width()) * ratio);
    int bottom = qRound((design.y() + design.height()) * ratio);
    if (qobject_cast<QLineEdit*>(control)) {
      bottom = top + height + (design.height() - design_height);
    }
    if (qobject_cast<FittedLabel*>(control)) {
      control->move(Logical(left, screen), Logical(top, screen));
    } else {
      control->setGeometry(Logical(left, screen), Logical(top, screen),
                           Logical(right - left, screen), Logical(bottom - top, screen));
    }
    extent |= control->geometry();
  }
  // The scroll area shows scroll bars when its view is smaller than this.
  client.setMinimumSize(extent.x() + extent.width(), extent.y() + extent.height());
}

void ShowAtStoredPlace(QWidget& form) {
  const QRect outer = form.property("outerGeometry").toRect();
  const QScreen& screen = *form.screen();
  const QPoint place(Logical(outer.x(), screen), Logical(outer.y(), screen));
  const QSize size(Logical(outer.width(), screen), Logical(outer.height(), screen));
  form.move(place);
  form.resize(size);
  new FrameFitter(form, place, size);
  form.show();
}

}  // namespace longcalc
