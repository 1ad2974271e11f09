// The export settings dialogs: the invoice report's defaults, applied to the exporter and
// remembered; the export under its progress dialog.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "output/export/csv_report_exporter.h"
#include "output/export/html_report_exporter.h"
#include "output/export/text_report_exporter.h"
#include "ui/export_settings_dialog.h"
#include "ui/report_exports.h"

namespace tolvar {
namespace {

// Each test gets a new QTemporaryDir, so settings one test writes are not read by another.
class ExportSettingsDialogTest : public ::testing::Test {
 protected:
  // Creates the QApplication the widgets need, once per suite. argc and argv are static because
  // QApplication keeps references to them. The offscreen platform is set only when the environment
  // names none, so the tests run without a display while a caller can still choose another
  // platform.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "export_settings_dialog_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  // Each call opens a new QSettings on the same INI file, so a dialog built later reads what an
  // earlier dialog stored.
  QSettings settings() {
    return QSettings(folder_.filePath(QStringLiteral("tolvar.ini")), QSettings::IniFormat);
  }
  QTemporaryDir folder_;
};

// The inner block destroys the first dialog and its QSettings before the checks on the exporter
// and the fresh dialog, so the values accept wrote are in the settings file when they are read
// back.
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
    // The name is given without a suffix; the target check below shows that accept adds ".txt".
    dialog.fileEdit()->setText(folder_.filePath(QStringLiteral("fatura")));
    dialog.scaleXEdit()->setValue(1.5);
    dialog.emptyLinesBox()->setChecked(true);
    // accept copies the changed fields into the exporter's options, as the options() checks after
    // the block show.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.target(),
              std::filesystem::path(folder_.filePath(QStringLiteral("fatura.txt")).toStdString()));
  }
  EXPECT_EQ(exporter.options().scaleX, 1.5);
  EXPECT_TRUE(exporter.options().emptyLines);

  // A fresh exporter holds only defaults, so the 1.5 and the checked box below can only come from
  // the settings file.
  TextReportExporter fresh;
  QSettings s = settings();
  ExportSettingsDialog again(fresh, s);
  EXPECT_EQ(again.scaleXEdit()->value(), 1.5);
  EXPECT_TRUE(again.emptyLinesBox()->isChecked());
  // The remembered file path lies in the fixture folder, not in the default location.
  EXPECT_TRUE(again.fileEdit()->text().startsWith(folder_.path()));
}

// With TOLVAR_SCREENSHOT_DIR set, saves each dialog as a picture to look at.
void Screenshot(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariable("TOLVAR_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  // adjustSize lays the widget out at its preferred size before it is grabbed.
  widget.adjustSize();
  widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Each format shows the file box and its own options with its note, nothing of another
// format's; with TOLVAR_SCREENSHOT_DIR set each dialog is also saved as a picture.
TEST_F(ExportSettingsDialogTest, EachFormatShowsItsOwnOptions) {
  TextReportExporter text;
  CsvReportExporter csv;
  HtmlReportExporter html;
  // Each case names an exporter, whether the six text-only options are shown, whether the
  // separator box is shown, and the note expected among the visible labels.
  struct Case {
    ReportExporter& exporter;
    const char* picture;
    bool textOptions;
    bool separator;
    QString note;
  };
  const Case cases[] = {
      {text, "export-text", true, false, QStringLiteral("Çerçeveler yazılmaz; metin UTF-8.")},
      {csv, "export-csv", false, true, QStringLiteral("UTF-8 (Türkçe harfler için imli).")},
      {html, "export-html", false, false,
       QStringLiteral("Sabit genişlik, arka plan yok, ortalanmamış; boş satırlar korunur.")},
  };
  QSettings s = settings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    ExportSettingsDialog dialog(c.exporter, s);
    // show is needed because isVisible is true only once the window is shown; without it a hidden
    // option and a shown one would look the same.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dışa aktar: ") + FormatName(c.exporter.Format()));
    EXPECT_TRUE(dialog.fileEdit()->isVisible());
    EXPECT_TRUE(dialog.fileEdit()->text().endsWith(QStringLiteral("Stok Zararı Faturası.") +
                                                   FormatSuffix(c.exporter.Format())));
    for (QWidget* option : std::initializer_list<QWidget*>{
             dialog.scaleXEdit(), dialog.scaleYEdit(), dialog.pageBreaksBox(),
             dialog.emptyLinesBox(), dialog.leadingSpacesBox(), dialog.printAfterBox()}) {
      // A null option counts as not shown, so the check holds whether a format hides the widget or
      // never creates it.
      EXPECT_EQ(option != nullptr && option->isVisible(), c.textOptions);
    }
    EXPECT_EQ(dialog.separatorBox() != nullptr && dialog.separatorBox()->isVisible(), c.separator);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->isVisible()) labels << label->text();
    }
    EXPECT_TRUE(labels.contains(c.note)) << labels.join(u'|').toStdString();
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->isVisible()) buttons << button->text();
    }
    // Sorting makes the comparison independent of the order of the buttons in the layout; the
    // expected list is already sorted.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Dışa aktar"), QStringLiteral("Gözat…"),
                                    QStringLiteral("Vazgeç")}));
    Screenshot(dialog, QLatin1String(c.picture));
  }
}

TEST_F(ExportSettingsDialogTest, CsvSeparatorDefaultsToSemicolon) {
  CsvReportExporter exporter;
  QSettings s = settings();
  ExportSettingsDialog dialog(exporter, s);
  // The separator box's item data holds the separator character itself, ";" by default.
  EXPECT_EQ(dialog.separatorBox()->currentData().toString(), QStringLiteral(";"));
  // Index 2 is the entry whose data is a tab, as the options check after accept shows.
  dialog.separatorBox()->setCurrentIndex(2);
  dialog.accept();
  EXPECT_EQ(exporter.options().separator, QLatin1Char('\t'));
}

}  // namespace
}  // namespace tolvar
