#include "fitted_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QtMath>

namespace longcalc {

QSize CaptionSize(const QFont& font, const QString& caption) {
  // Fractional metrics, rounded up: on a scaled screen a logical pixel is not a device pixel.
  const QFontMetricsF metrics(font);
  const QString measured = caption.isEmpty() ? QStringLiteral(" ") : caption;
  return QSize(qCeil(metrics.horizontalAdvance(measured)), qCeil(metrics.height()));
}

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent) { FitToCaption(); }

void FittedLabel::setText(const QString& caption) {
  QLabel::setText(caption);
  FitToCaption();
}

void FittedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitToCaption();
}

void FittedLabel::FitToCaption() { resize(CaptionSize(font(), text())); }

}  // namespace longcalc
