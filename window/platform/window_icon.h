#pragma once

#include <QIcon>

class QWidget;

namespace longcalc {

// The window's icon as the program holds it, at each size it was drawn in
// (window_icon/, built in by CMakeLists.txt).
QIcon BuiltInWindowIcon();

// Gives the application the built-in icon once `window`, shown, has painted its first frame, or
// has changed its state without being drawn (a window that starts minimised): taskbars and title
// bars show it from then on, and decoding its pixels does not delay the first frame.
void UseBuiltInIconAfterFirstFrame(QWidget& window);

}  // namespace longcalc
