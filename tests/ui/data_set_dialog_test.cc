// The "Veri Seti" dialog in the program's window: sets imported from the carried files through
// the dialog's fields into a real working folder, chosen, remembered and used by a run that
// must give what the headless command gives for the same set; broken files refused by name.
#include "ui/data_set_dialog.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/tables_json.h"
#include "output/qt_path.h"
#include "output/unicode_text.h"
#include "tests/core/temp_dir.h"
#include "tests/pharmacydb/server_database.h"
#include "tests/ui/modal_answerer.h"
#include "tests/ui/window_under_test.h"
#include "tools/pharmacy_db/pharmacy_sql.h"
#include "ui/file_box.h"
#include "ui/report_preview_dialog.h"

namespace tolvar::test {
namespace {

namespace fs = std::filesystem;

// Names with Turkish letters, as pharmacists give them: the folder and the settings keep them.
const QString kSetName = QStringLiteral("Şubat İndirimi");

QString SourcePath(const char* relative) {
  return QStringLiteral(TOLVAR_SOURCE_DIR "/") + QString::fromLatin1(relative);
}

template <typename T>
T* Child(QWidget* dialog, const char* name) {
  T* found = dialog->findChild<T*>(QLatin1String(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

QStringList Rows(QWidget* dialog) {
  QStringList rows;
  auto* list = Child<QListWidget>(dialog, "dataSetList");
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

QString SelectedRow(QWidget* dialog) {
  auto* list = Child<QListWidget>(dialog, "dataSetList");
  return list->currentItem() != nullptr ? list->currentItem()->text() : QString();
}

void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// A step for the data set dialog that opens dialogs of its own: it runs from the dialog's event
// loop, where the answerer's next steps can answer them (its timer does not fire within a step).
ModalAnswerer::Step InDialog(std::function<void(QWidget* dialog)> work) {
  return [work = std::move(work)](QWidget* dialog) {
    QTimer::singleShot(0, dialog, [work, dialog] { work(dialog); });
  };
}

// The grab of a widget under TOLVAR_SCREENSHOT_DIR, when it is set.
void Screenshot(QWidget* widget, const char* file) {
  const QString dir = qEnvironmentVariable("TOLVAR_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  EXPECT_TRUE(widget->grab().save(dir + u'/' + QLatin1String(file)));
}

class DataSetWindow : public ::testing::Test {
 protected:
  DataSetWindow() {
    // The window remembers its set in the user's settings: a folder of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       PathToQString(config_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, PathToQString(config_.path()));
    QSettings().clear();
    fs::create_directory(work_.path() / "Rapor");
    for (const char* name : {"dsf_fiyat_listesi.xls", "fiyati_dusenler.csv", "kki_si_artanlar.csv",
                             "fiyati_dusenler_kki_si_artanlar.csv"}) {
      fs::copy_file(fs::path(TOLVAR_SOURCE_DIR) / "data" / name, sources_.path() / name);
    }
    database_.Execute(pharmacysql::Schema());
    database_.Execute(pharmacysql::Rows(PharmacyInfo{"2012.0.0.0",
                                                     "\xDE"
                                                     "ifa Eczanesi",
                                                     "8680001234567"}));
    settings_ = database_.settings();
    settings_.workDir = work_.path();
    OpenWindow();
  }

  void OpenWindow() {
    window_ = std::make_unique<WindowUnderTest>(settings_);
    window_->show();
  }

  WindowUnderTest& w() { return *window_; }

  QString Source(const char* name) { return PathToQString(sources_.path() / name); }

  // Opens the import fields and fills them but the price list, as the user types them.
  void FillImportFields(QWidget* dialog, const QString& name, int vatRate, const QString& kkiList) {
    Click(Child<QPushButton>(dialog, "newSetButton"));
    EXPECT_TRUE(Child<QGroupBox>(dialog, "importPanel")->isVisible());
    Child<QLineEdit>(dialog, "nameEdit")->setText(name);
    Child<QDateEdit>(dialog, "dateEdit")->setDate(QDate(2024, 2, 1));
    Child<QSpinBox>(dialog, "vatRateSpin")->setValue(vatRate);
    Child<FileBox>(dialog, "priceCutListBox")->setText(Source("fiyati_dusenler.csv"));
    Child<FileBox>(dialog, "kkiListBox")->setText(kkiList);
    Child<FileBox>(dialog, "bothCausesListBox")
        ->setText(u'"' + Source("fiyati_dusenler_kki_si_artanlar.csv") + u'"');
  }

  std::string BatchJson(const std::string& dataSet) {
    return SampleBatchJson(settings_, work_.path(), sources_.path(), {"--veri", dataSet});
  }

  TempDir config_;
  TempDir work_;
  TempDir sources_;
  test::ServerDatabase database_;
  Settings settings_;
  std::unique_ptr<WindowUnderTest> window_;
};

TEST_F(DataSetWindow, AnImportedSetChosenIsUsedAndRemembered) {
  EXPECT_EQ(w().dataSetLabel->text(), QStringLiteral("Veri seti: 2012 (KDV %8)"));
  ModalAnswerer answerer;
  QStringList rowsBefore, rowsAfter;
  QString selectedAfter;
  int defaultRate = -1;
  answerer.Then(InDialog([&](QWidget* dialog) {
    rowsBefore = Rows(dialog);
    EXPECT_FALSE(Child<QGroupBox>(dialog, "importPanel")->isVisible());
    Screenshot(dialog, "data-set-dialog.png");
    Click(Child<QPushButton>(dialog, "newSetButton"));
    // The fields as they open.
    defaultRate = Child<QSpinBox>(dialog, "vatRateSpin")->value();
    FillImportFields(dialog, kSetName, 10, Source("kki_si_artanlar.csv"));
    // The price list through its chooser (the next step).
    Child<FileBox>(dialog, "priceListBox")->ellipsis()->click();
    Click(Child<QPushButton>(dialog, "saveButton"));
    Screenshot(dialog, "data-set-dialog-import.png");
    rowsAfter = Rows(dialog);
    selectedAfter = SelectedRow(dialog);
    Click(Child<QPushButton>(dialog, "useButton"));
  }));
  answerer.ThenChooseFile(Source("dsf_fiyat_listesi.xls"));
  Click(w().dataSetButton);

  EXPECT_TRUE(answerer.done());
  for (const SeenDialog& seen : answerer.seen()) {
    EXPECT_NE(seen.className, QStringLiteral("QMessageBox")) << seen.text.toStdString();
  }
  EXPECT_EQ(rowsBefore, QStringList{QStringLiteral("2012 (programdaki veri, KDV %8)")});
  EXPECT_EQ(defaultRate, 10);
  const QString row = kSetName + QStringLiteral(" (2024-02-01, KDV %10)");
  EXPECT_EQ(rowsAfter, (QStringList{rowsBefore.value(0), row}));
  EXPECT_EQ(selectedAfter, row);
  const QString label = QStringLiteral("Veri seti: ") + kSetName + QStringLiteral(" (KDV %10)");
  EXPECT_EQ(w().dataSetLabel->text(), label);
  EXPECT_EQ(QSettings().value(QStringLiteral("VeriSeti/Ad")).toString(), kSetName);
  EXPECT_TRUE(
      fs::is_regular_file(work_.path() / "Veri" / QStringToPath(kSetName) / "veri_seti.txt"));
  Screenshot(&w(), "window-data-set.png");

  // A run on the sample lists gives what the headless command gives for the stored set.
  w().priceCutListBox->setText(SourcePath("data/samples/fiyat_dusen_stok_zarari.csv"));
  w().kkiListBox->setText(SourcePath("data/samples/kki_artan_stok_zarari.csv"));
  w().registryNumberEdit->setText(QStringLiteral("3400123456"));
  answerer.ThenPress(QStringLiteral("&Tamam"));
  Click(w().calculateButton);
  ASSERT_EQ(answerer.seen().back().text, QStringLiteral("Aktarım Tamamlandı"));
  const std::string name = ToCp1254(kSetName);
  EXPECT_TRUE(CalculationToJson(w().pharmacy(), w().tables(), {}, {name, 10}) ==
              BatchJson(kSetName.toStdString()))
      << "the window's tables differ from tolvar-batch --json --veri";
  // The invoice's VAT label takes the run's rate.
  std::optional<PreparedReport> previewed;
  // The sample lists name several warehouses: the summary, first in the choice, is taken.
  answerer.Then([](QWidget* dialog) {
    if (auto* choice = qobject_cast<QDialog*>(dialog)) choice->accept();
  });
  answerer.Then([&previewed](QWidget* dialog) {
    if (auto* preview = qobject_cast<ReportPreviewDialog*>(dialog)) previewed = preview->report();
    dialog->close();
  });
  Click(w().invoiceButton);
  ASSERT_TRUE(previewed.has_value());
  EXPECT_EQ(previewed->vatRate, 10);
  EXPECT_FALSE(previewed->rows.empty());

  // The next start takes the remembered set while it loads, and the carried data with a note
  // once it does not.
  OpenWindow();
  EXPECT_EQ(w().dataSetLabel->text(), label);
  fs::remove(work_.path() / "Veri" / QStringToPath(kSetName) / "kki_si_artanlar.csv");
  OpenWindow();
  EXPECT_EQ(w().dataSetLabel->text(), QStringLiteral("Veri seti: 2012 (KDV %8) — \"") + kSetName +
                                          QStringLiteral("\" yüklenemedi"));
}

// A file that cannot be read is reported by name in the error box and nothing is stored; a
// set of a name already there is replaced only when the user says so.
TEST_F(DataSetWindow, BrokenFilesAreReportedByNameAndASetIsReplacedOnlyWhenAsked) {
  const fs::path broken = sources_.Write("kki_bozuk.csv", "GTIN\r\n8699546090116\r\n86995\r\n");
  struct Case {
    QString kkiList;
    QString named;  // what the error box must name
  };
  const Case cases[] = {
      {PathToQString(broken), QStringLiteral("kki_bozuk.csv")},
      {Source("yok.csv"), QStringLiteral("yok.csv")},
  };
  for (const Case& c : cases) {
    ModalAnswerer answerer;
    QStringList rows;
    answerer.Then(InDialog([&](QWidget* dialog) {
      FillImportFields(dialog, QStringLiteral("Bozuk"), 10, c.kkiList);
      Child<FileBox>(dialog, "priceListBox")->setText(Source("dsf_fiyat_listesi.xls"));
      Click(Child<QPushButton>(dialog, "saveButton"));
      rows = Rows(dialog);
      if (c.named == QStringLiteral("kki_bozuk.csv")) Screenshot(dialog, "data-set-error.png");
      Click(Child<QPushButton>(dialog, "closeButton"));
    }));
    answerer.ThenPress(QStringLiteral("Tamam"));
    Click(w().dataSetButton);
    ASSERT_EQ(answerer.seen().size(), 2u) << c.named.toStdString();
    EXPECT_EQ(answerer.seen()[1].className, QStringLiteral("QMessageBox"));
    EXPECT_TRUE(answerer.seen()[1].text.contains(c.named)) << answerer.seen()[1].text.toStdString();
    EXPECT_EQ(rows.size(), 1);
    EXPECT_FALSE(fs::exists(work_.path() / "Veri" / "Bozuk"));
    EXPECT_EQ(w().dataSetLabel->text(), QStringLiteral("Veri seti: 2012 (KDV %8)"));
  }

  // The same name again: No keeps the stored set, Yes replaces it whole.
  const auto importAgain = [&](int vatRate, const QString& answer) {
    ModalAnswerer answerer;
    QStringList rows;
    answerer.Then(InDialog([&](QWidget* dialog) {
      FillImportFields(dialog, kSetName, vatRate, Source("kki_si_artanlar.csv"));
      Child<FileBox>(dialog, "priceListBox")->setText(Source("dsf_fiyat_listesi.xls"));
      Click(Child<QPushButton>(dialog, "saveButton"));
      rows = Rows(dialog);
      Click(Child<QPushButton>(dialog, "closeButton"));
    }));
    if (!answer.isEmpty()) answerer.ThenPress(answer);
    Click(w().dataSetButton);
    EXPECT_TRUE(answerer.done());
    return rows;
  };
  const QString row = kSetName + QStringLiteral(" (2024-02-01, KDV %");
  EXPECT_EQ(importAgain(10, QString()).value(1), row + QStringLiteral("10)"));
  EXPECT_EQ(importAgain(18, QStringLiteral("&Hayır")).value(1), row + QStringLiteral("10)"));
  EXPECT_EQ(importAgain(18, QStringLiteral("&Evet")).value(1), row + QStringLiteral("18)"));
  // Closing the dialog chooses nothing.
  EXPECT_EQ(w().dataSetLabel->text(), QStringLiteral("Veri seti: 2012 (KDV %8)"));
  EXPECT_FALSE(QSettings().contains(QStringLiteral("VeriSeti/Ad")));
}

}  // namespace
}  // namespace tolvar::test
