#include "fitted_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QtMath>

namespace longcalc {

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent) { FitToCaption(); }

void FittedLabel::setText(const QString& caption) {
  QLabel::setText(caption);
  FitToCaption();
}

void FittedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitToCaption();
}

void FittedLabel::FitToCaption() {
  // Fractional metrics, rounded up: on a scaled screen a logical pixel is not a device pixel.
  const QFontMetricsF metrics(font());
  const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
  resize(qCeil(metrics.horizontalAdvance(measured)), qCeil(metrics.height()));
}

}  // namespace longcalc
