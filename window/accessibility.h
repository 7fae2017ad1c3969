#pragma once

class QString;
class QWidget;

namespace longcalc {

// Puts the window's own accessible interfaces in place of Qt's: the window as a frame, and the
// edit fields as AccessibleLineEdit. Call once a QApplication exists, before the window is built;
// later calls do nothing.
void UseWindowAccessibility();

// Tells a screen reader the message line's new caption. Orca presents a change of any object's
// text only for the object that has the focus, so the focused control of the line's window is
// given the message as its accessible description, and every other control none; an empty
// message takes every description away.
void DescribeFocusWithMessage(QWidget& line, const QString& message);

}  // namespace longcalc
