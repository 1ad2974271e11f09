/*
 * Registers font files from fixed folders when the system lacks a family, and picks the families
 * for the window and the message dialog. LoadProgramFonts guards itself with a static flag, so
 * only its first call loads anything. LoadIfMissing skips a family the font database already
 * knows; otherwise it adds every listed file it finds in every folder. The family functions pass
 * an ordered candidate list to FamilyWithTurkishLetters, and the font builders wrap the chosen
 * family with a sans-serif style hint.
 */
#include "ui/program_fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include "output/report/turkish_fonts.h"

namespace tolvar {
namespace {

const QStringList& FontFolders() {
  static const QStringList folders = {
      QStringLiteral("/usr/share/wine/fonts"),
      QStringLiteral("/usr/share/fonts/truetype/wine"),
  };
  return folders;
}

void LoadIfMissing(const QString& family, const QStringList& files) {
  // The check ignores case, so a family registered with different capitals still counts as
  // present.
  if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) return;
  for (const QString& folder : FontFolders()) {
    for (const QString& file : files) {
      const QString path = QDir(folder).filePath(file);
      if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
    }
  }
}

}  // namespace

void LoadProgramFonts() {
  static bool loaded = false;
  if (loaded) return;
  // The flag is set before loading, so a later call returns at once even when no file was found.
  loaded = true;
  LoadIfMissing(QStringLiteral("Tahoma"), {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")});
  LoadIfMissing(QStringLiteral("MS Sans Serif"), {QStringLiteral("ms_sans_serif.ttf")});
}

QString WindowFamily() {
  return FamilyWithTurkishLetters({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                                   QStringLiteral("DejaVu Sans")});
}

QString DialogFamily() {
  return FamilyWithTurkishLetters({QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"),
                                   QStringLiteral("Liberation Sans"),
                                   QStringLiteral("DejaVu Sans")});
}

QFont WindowFont(int points, bool bold) {
  QFont font(WindowFamily(), points);
  font.setBold(bold);
  // The style hint lets Qt's font matching fall back to a sans-serif face if the chosen family
  // does not resolve.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QFont DialogFont() {
  QFont font(DialogFamily(), 8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace tolvar
