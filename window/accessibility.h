#pragma once

class QWidget;

namespace longcalc {

// Puts the window's own accessible interfaces in place of Qt's: the window as a frame, the edit
// fields as AccessibleLineEdit, and the message line Label4 as a notification whose name is its
// caption. Call once a QApplication exists, before the window is built; later calls do nothing.
void UseWindowAccessibility();

// Tells a screen reader that the message line shows a new message. Orca presents no change of an
// object that does not have the focus, except a notification that is shown: the line, a
// notification to AT-SPI, reports itself shown again with its new caption.
void AnnounceMessage(QWidget& line);

}  // namespace longcalc
