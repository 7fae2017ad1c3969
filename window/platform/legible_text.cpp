#include "legible_text.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace longcalc {
namespace {

constexpr double kLegibleContrast = 4.5;

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
  return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
         0.0722 * Linear(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void KeepTextLegible(QWidget& control, QPalette::ColorRole background, QPalette::ColorRole text) {
  QPalette palette = control.palette();
  bool changed = false;
  // The groups a shown control is drawn in; the window's controls are never disabled.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    if (ContrastRatio(palette.color(group, text), palette.color(group, background)) <
        kLegibleContrast) {
      palette.setColor(group, text, Qt::black);
      changed = true;
    }
  }
  // Under a light theme the control keeps the palette it inherits, and follows the theme.
  if (changed) control.setPalette(palette);
}

}  // namespace longcalc
