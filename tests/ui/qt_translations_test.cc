// Qt's own texts speak Turkish: the standard buttons and what the file dialogs show.
#include "ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace tolvar {
namespace {

TEST(QtTranslations, StandardButtonsAndFileTypesAreTurkish) {
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                       QDialogButtonBox::No | QDialogButtonBox::Save | QDialogButtonBox::Close);
  const struct {
    QDialogButtonBox::StandardButton button;
    const char* text;
  } cases[] = {
      {QDialogButtonBox::Ok, "Tamam"},   {QDialogButtonBox::Cancel, "İptal"},
      {QDialogButtonBox::Yes, "Evet"},   {QDialogButtonBox::No, "Hayır"},
      {QDialogButtonBox::Save, "Kaydet"}, {QDialogButtonBox::Close, "Kapat"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(box.button(c.button)->text().remove(u'&'), QString::fromUtf8(c.text));
  }
  // A text Qt's translation lacks, filled in by the program.
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())),
            QStringLiteral("Klasör"));
}

}  // namespace
}  // namespace tolvar
