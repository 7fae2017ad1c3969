#include "fonts.h"

#include <QFont>

namespace longcalc {

void RegisterFontSubstitutes() {
  // DejaVu Sans Condensed (Debian's fonts-dejavu-extra) at 13 pixels draws the layout's label
  // captions within 7 pixels of their widths in MS Sans Serif and is one pixel lower.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                            QStringLiteral("DejaVu Sans Condensed"));
}

}  // namespace longcalc
