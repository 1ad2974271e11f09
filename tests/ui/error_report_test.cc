/*
 * Tests the error helpers. ErrorReportText adds a full stop only after a final letter or digit.
 * ApplicationTitleOf gives the program's file name, without its folder and extension, capitalised.
 * Both boxes carry that title: an error box shows the stopped text, and a plain notice shows its
 * text as given.
 */
#include <gtest/gtest.h>

#include <QMessageBox>

#include "tests/ui/modal_answerer.h"
#include "ui/error_report.h"

namespace tolvar::test {
namespace {

TEST(ErrorReport, AddsAFullStopAfterLettersAndDigits) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Dosya bulunamadı", "Dosya bulunamadı."},
      {"Satır 12", "Satır 12."},
      {"Sunucuya bağlanılamadı!", "Sunucuya bağlanılamadı!"},
      {"Hata (127.0.0.1)", "Hata (127.0.0.1)"},
      {"Bitti.", "Bitti."},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorReportText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown));
  }
}

TEST(ErrorReport, ApplicationTitleIsTheProgramNameCapitalised) {
  EXPECT_EQ(ApplicationTitleOf(QStringLiteral("/usr/bin/tolvar")), QStringLiteral("Tolvar"));
  EXPECT_EQ(ApplicationTitleOf(QStringLiteral("C:/Program Files/TOLVAR.EXE")),
            QStringLiteral("Tolvar"));
}

TEST(ErrorReport, ShowsAnErrorBoxAndAPlainNotice) {
  // Each box is answered in turn by pressing Tamam.
  ModalAnswerer answerer;
  // Qt's standard button, in Turkish.
  answerer.ThenPress(QStringLiteral("Tamam"));
  answerer.ThenPress(QStringLiteral("Tamam"));
  ShowErrorReport(nullptr, QStringLiteral("Liste okunamadı"));
  ShowPlainMessage(nullptr, QStringLiteral("Kaydetme sırasında hata oluştu"));
  ASSERT_EQ(answerer.seen().size(), 2u);
  EXPECT_EQ(answerer.seen()[0].text, QStringLiteral("Liste okunamadı."));
  EXPECT_EQ(answerer.seen()[0].title, ApplicationTitle());
  EXPECT_EQ(answerer.seen()[1].text, QStringLiteral("Kaydetme sırasında hata oluştu"));
  EXPECT_EQ(answerer.seen()[1].title, ApplicationTitle());
}

}  // namespace
}  // namespace tolvar::test
