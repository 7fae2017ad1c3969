#pragma once

class QWidget;

namespace longcalc {

// Makes Shift+F10 open the field's context menu at its caret, as the Menu key does: the key that
// Windows and GTK programs open it with, and the one keyboards without a Menu key have. A menu
// opened from the keyboard, by either key, opens with its first item chosen, as the keyboard
// opens one in GTK and Windows programs: Enter runs it, and a screen reader hears the menu and the
// item at once. A menu opened with the mouse opens with no item chosen, as Qt opens it.
void OpenContextMenuWithShiftF10(QWidget& field);

}  // namespace longcalc
