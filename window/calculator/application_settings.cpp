/*
 * Hands the layout's font size, TForm1's meta-object and Qt's translations to their own set-up
 * functions.
 */
#include "application_settings.h"

#include "accessibility.h"
#include "fonts.h"
#include "form1.h"
#include "qt_translations.h"

namespace longcalc {

void UseApplicationSettings() {
  UseLayoutFont(kLayoutPointSize);
  UseWindowAccessibility(TForm1::staticMetaObject);
  UseQtTranslations();
}

}  // namespace longcalc
