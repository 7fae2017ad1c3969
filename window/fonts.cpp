#include "fonts.h"

#include <QFont>
#include <QGuiApplication>

namespace longcalc {

void UseLayoutFont() {
  // A new edit field lays its text out in the application font before it takes the form's. Where
  // the platform's font is an alias, as X11's bare "Sans Serif" is, Qt has no such family and
  // searches every installed font for the nearest; the window's family is installed. The window
  // makes it the font it shows, scaled to the screen, as soon as its layout sets the form's font
  // (ScreenFonts): texts outside the window that use the application font, a message box's, are
  // drawn in it too.
  QFont font = QGuiApplication::font();
  font.setFamily(QStringLiteral(LONGCALC_LAYOUT_FAMILY));
  font.setPointSize(LONGCALC_LAYOUT_POINT_SIZE);
  QGuiApplication::setFont(font);
}

QFont WithStandInStretch(QFont font) {
  struct StandIn {
    const char* family;
    int stretch;  // 0: as the family is drawn
  };
  static constexpr StandIn kStandIns[] = {{LONGCALC_LAYOUT_FAMILY, LONGCALC_LAYOUT_STRETCH},
                                          {LONGCALC_BANNER_FAMILY, LONGCALC_BANNER_STRETCH}};
  for (const StandIn& stand_in : kStandIns) {
    if (stand_in.stretch > 0 && font.family() == QLatin1String(stand_in.family)) {
      font.setStretch(stand_in.stretch);
      break;
    }
  }
  return font;
}

}  // namespace longcalc
