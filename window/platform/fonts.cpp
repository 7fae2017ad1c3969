#include "fonts.h"

#include <QFont>
#include <QGuiApplication>

namespace longcalc {

// The layout's font, MS Sans Serif, exists only on Windows, and there without Cyrillic: asked for
// a family it does not have, Qt searches every installed font for the nearest, once for each
// script the window shows. So the window is drawn in installed fonts that name their family.
#ifdef Q_OS_WIN
// Windows' "MS Sans Serif" is a bitmap font without Cyrillic: Qt would draw the captions in
// another face beside its digits. Microsoft Sans Serif, its TrueType successor in every Windows,
// has both, and draws the captions at their stored widths as it is.
const StandInFont kLayoutStandIn{"Microsoft Sans Serif", 0};
const StandInFont kBannerStandIn{"Microsoft Sans Serif", 0};
#else
// MS Sans Serif is a bitmap font whose sizes are drawn apart: the window's 8 points (13 pixels)
// stand 16 pixels high, the banner's 20 points (33 pixels) 37, and no outline font has both
// proportions. DejaVu Sans Condensed (fonts-dejavu-extra) stands 16 high at 13 pixels, Liberation
// Sans (fonts-liberation2) 37 at 33. Each is stretched to the captions' stored widths: 100 times
// the stored widths of the labels in its size over their widths at stretch 100, 402 / 437.5 and
// 572 / 609.9. Drawn so at 120 pixels per inch, every label is within 2 pixels of its stored width.
const StandInFont kLayoutStandIn{"DejaVu Sans Condensed", 92};
const StandInFont kBannerStandIn{"Liberation Sans", 94};
#endif

namespace {

constexpr char kStoredFamily[] = "MS Sans Serif";
constexpr int kBannerPointSize = 20;

}  // namespace

void UseLayoutFont(int point_size) {
  // A new edit field lays its text out in the application font before it takes the form's. Where
  // the platform's font is an alias, as X11's bare "Sans Serif" is, Qt has no such family and
  // searches every installed font for the nearest; the stand-in is installed. The window makes it
  // the font it shows, scaled to the screen, as soon as its layout sets the form's font
  // (ScreenFonts): texts outside the window that use the application font, a message box's, are
  // drawn in it too.
  QFont font = QGuiApplication::font();
  font.setFamily(QString::fromLatin1(kLayoutStandIn.family));
  font.setPointSize(point_size);
  QGuiApplication::setFont(font);
}

QFont StandInFor(QFont stored) {
  if (stored.family() != QLatin1String(kStoredFamily)) return stored;
  const StandInFont& stand_in =
      stored.pointSize() == kBannerPointSize ? kBannerStandIn : kLayoutStandIn;
  stored.setFamily(QString::fromLatin1(stand_in.family));
  if (stand_in.stretch > 0) stored.setStretch(stand_in.stretch);
  return stored;
}

}  // namespace longcalc
