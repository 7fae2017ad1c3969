#include "fitted_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QList>
#include <QPointer>
#include <QtMath>
#include <utility>

namespace longcalc {
namespace {

// The window's one thread alone makes, changes and fits labels.
int holds = 0;

QList<QPointer<FittedLabel>>& HeldLabels() {
  static QList<QPointer<FittedLabel>> labels;
  return labels;
}

}  // namespace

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

void FittedLabel::FitToCaption() {
  if (holds > 0) {
    if (!held_) HeldLabels().append(this);
    held_ = true;
    return;
  }
  resize(CaptionSize(font(), text()));
}

HeldCaptionFits::HeldCaptionFits() { ++holds; }

HeldCaptionFits::~HeldCaptionFits() {
  if (--holds > 0) return;
  for (const QPointer<FittedLabel>& label : std::exchange(HeldLabels(), {})) {
    if (label.isNull()) continue;
    label->held_ = false;
    label->FitToCaption();
  }
}

}  // namespace longcalc
