#pragma once

class QWidget;

namespace longcalc {

// Called before the application object is made: Qt scales a screen by its resolution over 96
// pixels per inch, and a fractional ratio (1.25 at 120) puts widgets only on whole logical pixels,
// which miss device pixels. Rounded to a whole ratio, and down below 1.75, the window lays itself
// out in device pixels up to 167 pixels per inch; from 168 Qt doubles the styles' frames and
// icons with it, and the layout's edges land within a device pixel.
void UseWholeScaleFactors();

// Fits the layout, stored at 120 pixels per inch, to the screen. The window font's height is
// scaled to the screen's resolution (Qt's logical DPI times its device pixel ratio); then, when
// the height of the text "0" in that font is not the 16 pixels it has at the design resolution,
// every control's edges and the size of each control's own font are scaled by that height over
// 16, in device pixels. Edit fields keep the height their font gives them; labels fit their
// captions. `client` holds the controls; the stored fonts are in points at the design resolution.
void ScaleToScreen(QWidget& form, QWidget& client);

// Shows the window with its outer frame at the place and size stored in its "outerGeometry"
// property, in device pixels, whatever the screen's resolution.
void ShowAtStoredPlace(QWidget& form);

}  // namespace longcalc
