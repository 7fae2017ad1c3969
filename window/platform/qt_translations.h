#pragma once

namespace longcalc {

// Loads Qt's own translations for the user's language, so that the texts Qt draws itself (the
// edit fields' context menu, message box buttons) are in that language, as a native control's
// are. They are looked for where Qt's installation keeps them, then in "translations" beside the
// program, where the Windows build puts them. Without a translation for the language the texts
// stay English. Call once a QApplication exists; later calls do nothing.
void UseQtTranslations();

}  // namespace longcalc
