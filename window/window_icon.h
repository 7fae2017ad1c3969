#pragma once

#include <QIcon>

namespace longcalc {

// The window's icon as the program holds it, at each size it was drawn in
// (desktop/window_icon.cmake builds it in).
QIcon BuiltInWindowIcon();

}  // namespace longcalc
