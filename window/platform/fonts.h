#pragma once

class QFont;

namespace longcalc {

// An installed font drawn in place of the layout's "MS Sans Serif", and the horizontal stretch
// that draws the layout's captions at their stored widths in it (0: as the family is drawn).
struct StandInFont {
  const char* family;
  int stretch;
};

// The stand-in for the layout's fonts, and the one for its banner, its one 20-point font.
extern const StandInFont kLayoutStandIn;
extern const StandInFont kBannerStandIn;

// Makes the application font the layout's as it is drawn here: the layout's stand-in in
// `point_size`, the size the layout gives the window. Call before the window creates its
// controls.
void UseLayoutFont(int point_size);

// A font the layout stores, as it is drawn here: "MS Sans Serif" becomes its stand-in, at the
// stand-in's stretch. Other families come back as they are.
QFont StandInFor(QFont stored);

}  // namespace longcalc
