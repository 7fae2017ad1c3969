#pragma once

#include <QObject>
#include <optional>

class QEvent;
class QWidget;

namespace longcalc {

// Called before the application object is made: Qt scales a screen by its resolution over 96
// pixels per inch, and a fractional ratio (1.25 at 120) puts widgets only on whole logical pixels,
// which miss device pixels. Rounded to a whole ratio, and down below 1.75, the window lays itself
// out in device pixels up to 167 pixels per inch; from 168 Qt doubles the styles' frames and
// icons with it, and the layout's edges land within a device pixel.
void UseWholeScaleFactors();

// How the layout, stored at 120 pixels per inch, scales to the screen: the height of the text "0"
// in the window's font there, in device pixels, and that height over the 16 pixels it has at the
// design resolution.
struct ScreenScale {
  int text_height;
  double ratio;
};

// The first step of fitting the layout to the screen: the window font's height is scaled to the
// screen's resolution (Qt's logical DPI times its device pixel ratio), and the size of each
// control's own font by the ratio of the text heights. The stored fonts are in points at the
// design resolution. Made before the layout is built, it scales the window's font the moment the
// layout sets it, before the layout makes the controls: the edit fields lay their first texts out
// in the font they are shown in, and Qt loads no font in the stored size. The application font
// becomes the window's scaled one as well. Labels fit their captions to the new fonts once the
// HeldCaptionFits that a window being built holds has ended.
class ScreenFonts final : public QObject {
 public:
  explicit ScreenFonts(QWidget& form);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Once the layout is built, scales the own fonts of the controls in `client`.
  ScreenScale ScaleControlFonts(QWidget& client);

 private:
  void ScaleFormFont();

  QWidget& form_;
  std::optional<ScreenScale> scale_;
};

// The second, once the labels have fitted their captions to the new fonts: every control's edges,
// still at their stored places in pixels at the design resolution, are scaled by the ratio, in
// device pixels. Edit fields keep the height their font gives them; labels keep their size.
void PlaceOnScreen(QWidget& form, QWidget& client, const ScreenScale& scale);

// Shows the window with its outer frame at the place and size stored in its "outerGeometry"
// property, in device pixels, whatever the screen's resolution.
void ShowAtStoredPlace(QWidget& form);

}  // namespace longcalc
