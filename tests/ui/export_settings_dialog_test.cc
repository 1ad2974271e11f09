// The export settings dialogs: the invoice report's defaults, applied to the exporter and
// remembered; the export under its progress dialog.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "output/export/csv_report_exporter.h"
#include "output/export/html_report_exporter.h"
#include "output/export/text_report_exporter.h"
#include "ui/export_settings_dialog.h"

namespace tolvar {
namespace {

class ExportSettingsDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "export_settings_dialog_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  QSettings settings() {
    return QSettings(folder_.filePath(QStringLiteral("tolvar.ini")), QSettings::IniFormat);
  }
  QTemporaryDir folder_;
};

TEST_F(ExportSettingsDialogTest, TextDefaultsAreAppliedChangedAndRemembered) {
  TextReportExporter exporter;
  {
    QSettings s = settings();
    ExportSettingsDialog dialog(exporter, s);
    EXPECT_EQ(dialog.scaleXEdit()->value(), 1.0);
    EXPECT_EQ(dialog.scaleYEdit()->value(), 1.0);
    EXPECT_TRUE(dialog.pageBreaksBox()->isChecked());
    EXPECT_FALSE(dialog.emptyLinesBox()->isChecked());
    EXPECT_FALSE(dialog.leadingSpacesBox()->isChecked());
    EXPECT_FALSE(dialog.printAfterBox()->isChecked());
    EXPECT_TRUE(dialog.fileEdit()->text().endsWith(QStringLiteral("Stok Zararı Faturası.txt")));
    dialog.fileEdit()->setText(folder_.filePath(QStringLiteral("fatura")));
    dialog.scaleXEdit()->setValue(1.5);
    dialog.emptyLinesBox()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.target(),
              std::filesystem::path(folder_.filePath(QStringLiteral("fatura.txt")).toStdString()));
  }
  EXPECT_EQ(exporter.options().scaleX, 1.5);
  EXPECT_TRUE(exporter.options().emptyLines);

  TextReportExporter fresh;
  QSettings s = settings();
  ExportSettingsDialog again(fresh, s);
  EXPECT_EQ(again.scaleXEdit()->value(), 1.5);
  EXPECT_TRUE(again.emptyLinesBox()->isChecked());
  EXPECT_TRUE(again.fileEdit()->text().startsWith(folder_.path()));
}

// With TOLVAR_SCREENSHOT_DIR set, saves each dialog as a picture to look at.
void Screenshot(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariable("TOLVAR_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  widget.adjustSize();
  widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

TEST_F(ExportSettingsDialogTest, Screenshots) {
  TextReportExporter text;
  CsvReportExporter csv;
  HtmlReportExporter html;
  QSettings s = settings();
  ExportSettingsDialog textDialog(text, s);
  Screenshot(textDialog, QStringLiteral("export-text"));
  ExportSettingsDialog csvDialog(csv, s);
  Screenshot(csvDialog, QStringLiteral("export-csv"));
  ExportSettingsDialog htmlDialog(html, s);
  Screenshot(htmlDialog, QStringLiteral("export-html"));
}

TEST_F(ExportSettingsDialogTest, CsvSeparatorDefaultsToSemicolon) {
  CsvReportExporter exporter;
  QSettings s = settings();
  ExportSettingsDialog dialog(exporter, s);
  EXPECT_EQ(dialog.separatorBox()->currentData().toString(), QStringLiteral(";"));
  dialog.separatorBox()->setCurrentIndex(2);
  dialog.accept();
  EXPECT_EQ(exporter.options().separator, QLatin1Char('\t'));
}

}  // namespace
}  // namespace tolvar
