/*
 * Switches the default locale to German first, so number and date formats are German even when the
 * translation cannot be loaded.
 */
#include "gui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sektorix {

bool InstallGermanTranslations(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The object name marks the translator as a child of the application, so a second call finds it
  // and installs nothing twice.
  if (app.findChild<QTranslator*>("qtbase_de") != nullptr) return true;
  auto* translator = new QTranslator(&app);
  translator->setObjectName("qtbase_de");
  if (!translator->load(QLocale(QLocale::German), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace sektorix
