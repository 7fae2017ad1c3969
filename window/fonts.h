#pragma once

namespace longcalc {

// The layout names "MS Sans Serif", which Linux does not have. This maps it onto the installed
// font whose text widths come closest at the layout's sizes. Call it before any form is created.
void RegisterFontSubstitutes();

}  // namespace longcalc
