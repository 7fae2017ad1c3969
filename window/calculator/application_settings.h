#pragma once

namespace longcalc {

// The size of the window's font in form1.ui, in points at the design resolution. A new edit field
// lays out its first text in the application's font, which is made this size before the layout
// sets the window's.
inline constexpr int kLayoutPointSize = 8;

// What the calculator sets for the whole application before its window is built: the layout's
// font as it is drawn here, the window's own accessible interfaces, and Qt's texts (the fields'
// context menu) in the user's language. Call once a QApplication exists; later calls do nothing
// more. Every form built afterwards shares them.
void UseApplicationSettings();

}  // namespace longcalc
