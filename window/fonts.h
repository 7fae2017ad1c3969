#pragma once

namespace longcalc {

// Makes the application font's family the one the window is drawn in, the installed font that
// the build wrote into the form for the layout's "MS Sans Serif". The form calls it before it
// creates its controls.
void UseLayoutFamily();

}  // namespace longcalc
