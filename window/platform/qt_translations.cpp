/*
 * Installs the first qtbase translation that loads for the default locale, inside a static's
 * initialiser, so a failed search is not repeated either.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace longcalc {

void UseQtTranslations() {
  static const bool loaded = [] {
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString beside_program =
        QDir(QCoreApplication::applicationDirPath()).filePath("translations");
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath), beside_program}) {
      if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        return QCoreApplication::installTranslator(translator);
      }
    }
    // Neither folder had a translation that loads; one that does stays alive as the application
    // object's child.
    delete translator;
    return false;
  }();
  (void)loaded;
}

}  // namespace longcalc
