// Qt's own texts in Turkish: the standard buttons ("Tamam", "İptal", "Evet"), the file dialogs
// and the print dialog. The program speaks Turkish whatever the user's regional settings, so
// Qt's Turkish translations are loaded always: from Qt's translations folder, or from
// "translations" beside the program (where the Windows package puts qtbase_tr.qm).
#ifndef TOLVAR_UI_QT_TRANSLATIONS_H_
#define TOLVAR_UI_QT_TRANSLATIONS_H_

namespace tolvar {

// Installs the translations on the application; call once, after the application object
// exists. False when no Turkish translation of Qt was found (Qt's English texts then stay).
bool InstallQtTranslations();

}  // namespace tolvar

#endif  // TOLVAR_UI_QT_TRANSLATIONS_H_
