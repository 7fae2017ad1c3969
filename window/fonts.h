#pragma once

class QFont;

namespace longcalc {

// Makes the application font the window's as the layout stores it: the installed family that the
// build wrote into the form for the layout's "MS Sans Serif", in the layout's size. The form calls
// it before it creates its controls.
void UseLayoutFont();

// The font with the horizontal stretch the build gives its family, which draws the layout's
// captions at their stored widths in an installed font standing in for MS Sans Serif. Other
// families come back as they are.
QFont WithStandInStretch(QFont font);

}  // namespace longcalc
