#pragma once

class QString;
class QWidget;
struct QMetaObject;

namespace longcalc {

// Puts the window's own accessible interfaces in place of Qt's: the window, an object of the class
// `window`, as a frame described by its banner, the edit fields and the memo as AccessibleText,
// and the message line Label4 as a notification whose name is its caption. Every index a client
// gives them is checked. Qt's accessibility updates pass as accessibility_updates.h says. Call
// once a QApplication exists, before the window is built; later calls do nothing.
void UseWindowAccessibility(const QMetaObject& window);

// Tells a screen reader that the message line shows a message, a new one or the same one again.
// Orca presents no change of an object that does not have the focus, except a notification that
// is shown: the line, a notification to AT-SPI, reports itself shown again with its caption.
void AnnounceMessage(QWidget& line);

// Tells a screen reader, through a notification as for a message, the text `news`: the window's
// last child to AT-SPI, a notification that nothing draws, is named by it, reports the change of
// its name, and reports itself shown. The window keeps it until the next announcement.
void Announce(QWidget& window, const QString& news);

}  // namespace longcalc
