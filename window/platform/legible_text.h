#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace longcalc {

// The WCAG contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// A control drawn on a fixed light colour of its own keeps the theme's text colour where that
// colour reads well on it (at least 4.5:1, as under every light theme) and is drawn in black
// where it does not (a dark theme's light text), in the active and the inactive colour group.
void KeepTextLegible(QWidget& control, QPalette::ColorRole background, QPalette::ColorRole text);

}  // namespace longcalc
