#pragma once

class QWidget;

namespace longcalc {

// Fits the layout, stored at 120 pixels per inch, to the screen. The window font's height is
// scaled to the screen's resolution (Qt's logical DPI times its device pixel ratio); then, when
// the text height in that font differs from the height it has at the design resolution, every
// control's edges and the point size of each control's own font are scaled by the ratio of the two
// heights. Edit fields keep the height their font gives them; labels fit their captions.
// `client` holds the controls; the stored fonts are in points at the design resolution.
void ScaleToScreen(QWidget& form, QWidget& client);

// Shows the window with its outer frame at the place and size stored in its "outerGeometry"
// property, in device pixels, whatever the screen's resolution.
void ShowAtStoredPlace(QWidget& form);

}  // namespace longcalc
