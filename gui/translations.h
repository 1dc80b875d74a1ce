// Qt's own texts in German: the file and folder choosers, the context menus
// of edit fields and the standard buttons. The program speaks German
// whatever the user's locale, so Qt's German translation (qtbase_de.qm in
// Qt's translations folder; Debian: qt6-translations-l10n) is loaded always,
// and numbers, sizes and dates Qt formats itself are German too.
#ifndef SEKTORIX_GUI_TRANSLATIONS_H_
#define SEKTORIX_GUI_TRANSLATIONS_H_

class QCoreApplication;

namespace sektorix {

// Installs the translation into `app` (once); false when the file is
// missing, and Qt's own texts then stay English.
bool InstallGermanTranslations(QCoreApplication& app);

}  // namespace sektorix

#endif  // SEKTORIX_GUI_TRANSLATIONS_H_
