#pragma once

class QWidget;

namespace longcalc {

// Makes Shift+F10 open the field's context menu at its caret, as the Menu key does: the key that
// Windows and GTK programs open it with, and the one keyboards without a Menu key have.
void OpenContextMenuWithShiftF10(QWidget& field);

}  // namespace longcalc
