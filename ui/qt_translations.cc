/*
 * Installs two translators on the application. The first is a fixed table of Turkish texts for the
 * file icon provider's context. The second is Qt's qtbase Turkish catalogue, searched first in the
 * translations folder beside the executable and then in Qt's translations path. Both translators
 * have the application object as their parent, which owns them.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tolvar {
namespace {

// Texts of Qt's that its Turkish translation lacks and that the file dialogs show.
class MissingQtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // With no file loaded this translator would report itself empty; it answers from its table
  // instead.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    // Only the file icon provider's context is answered; an empty result lets Qt try the next
    // translator or keep the source text.
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
    static const struct {
      const char* source;
      const char* turkish;
    } kTexts[] = {
        {"Folder", "Klasör"}, {"File", "Dosya"}, {"Drive", "Sürücü"},
        {"Shortcut", "Kısayol"}, {"%1 File", "%1 dosyası"}, {"Unknown", "Bilinmeyen"},
    };
    // Matches the exact English source: "%1 File" yields "%1 dosyası", and Qt then fills in the
    // %1.
    for (const auto& text : kTexts) {
      if (qstrcmp(sourceText, text.source) == 0) return QString::fromUtf8(text.turkish);
    }
    return QString();
  }
};

}  // namespace

bool InstallQtTranslations() {
  auto* application = QCoreApplication::instance();
  if (application == nullptr) return false;
  // Installed first, so that Qt's own translation, installed after it, is asked first.
  QCoreApplication::installTranslator(new MissingQtTexts(application));
  const QStringList folders = {
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
      QLibraryInfo::path(QLibraryInfo::TranslationsPath),
  };
  auto* translator = new QTranslator(application);
  for (const QString& folder : folders) {
    // load builds the file name from the prefix, separator and locale (qtbase_ plus the Turkish
    // locale's names) and looks for it in that folder.
    if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                         QStringLiteral("_"), folder)) {
      return QCoreApplication::installTranslator(translator);
    }
  }
  // Neither folder had the catalogue; the table translator stays installed on its own.
  delete translator;
  return false;
}

}  // namespace tolvar
