// The calculation started from the window's button, with the real store, the sample lists and
// the pharmacy database on the test server.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/tables_json.h"
#include "core/warehouse_invoices.h"
#include "output/export/warehouse_invoice_files.h"
#include "output/unicode_text.h"
#include "tests/core/temp_dir.h"
#include "tests/pharmacydb/server_database.h"
#include "tests/ui/modal_answerer.h"
#include "tests/ui/window_under_test.h"
#include "tools/pharmacy_db/pharmacy_sql.h"
#include "ui/detail_filter_model.h"
#include "ui/file_box.h"
#include "ui/loss_grid.h"
#include "ui/report_preview_dialog.h"
#include "ui/table_roles.h"

namespace tolvar::test {
namespace {

const QString kCompleted = QStringLiteral("Aktarım Tamamlandı");
const QString kRegistryQuestion =
    QStringLiteral("SGK sicil numarası girilmedi. Devam etmek istiyormusunuz!");

QString Sample(const char* name) {
  return QStringLiteral(TOLVAR_SOURCE_DIR "/data/samples/") + QString::fromLatin1(name);
}

class WindowRun : public ::testing::Test {
 protected:
  WindowRun() {
    std::filesystem::create_directory(work_.path() / "Rapor");
    database_.Execute(pharmacysql::Schema());
    database_.Execute(pharmacysql::Rows(
        PharmacyInfo{"2012.0.0.0", "\xDE" "ifa Eczanesi", "8680001234567"}));
    settings_ = database_.settings();
    settings_.workDir = work_.path();
    window_ = std::make_unique<WindowUnderTest>(settings_);
    window_->show();
  }

  WindowUnderTest& w() { return *window_; }

  void FillBoxes() {
    w().priceCutListBox->setText(u'"' + Sample("fiyat_dusen_stok_zarari.csv") + u'"');
    w().kkiListBox->setText(Sample("kki_artan_stok_zarari.csv"));
    w().registryNumberEdit->setText(QStringLiteral("3400123456"));
    w().warehouseEdit->setText(QStringLiteral("Merkez Ecza Deposu"));
  }

  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  void Calculate() {
    FillBoxes();
    ModalAnswerer answerer;
    answerer.ThenPress(QStringLiteral("&Tamam"));
    Click(w().calculateButton);
    ASSERT_EQ(answerer.seen().size(), 1u);
    ASSERT_EQ(answerer.seen()[0].text, kCompleted);
  }

  // The folder dialog's answer: `folder`, as a user opens it and presses Choose.
  static ModalAnswerer::Step ChooseFolder(const std::filesystem::path& folder) {
    return [folder](QWidget* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(files, nullptr);
      files->setDirectory(QString::fromStdString(folder.string()));
      static_cast<QDialog*>(files)->accept();
    };
  }

  static std::set<std::string> FileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  bool CommandsEnabled() {
    return w().calculateButton->isEnabled() && w().clearButton->isEnabled() &&
           w().invoiceButton->isEnabled() && w().closeButton->isEnabled() &&
           w().exportExcelAction->isEnabled() && w().exportXlsAction->isEnabled() &&
           w().priceCutListBox->ellipsis()->isEnabled() && w().kkiListBox->ellipsis()->isEnabled();
  }
  bool CommandsDisabled() {
    return !w().calculateButton->isEnabled() && !w().clearButton->isEnabled() &&
           !w().invoiceButton->isEnabled() && !w().closeButton->isEnabled() &&
           !w().exportExcelAction->isEnabled() && !w().exportXlsAction->isEnabled() &&
           !w().priceCutListBox->ellipsis()->isEnabled() &&
           !w().kkiListBox->ellipsis()->isEnabled();
  }

  bool BoxesReadOnly() {
    return w().registryNumberEdit->isReadOnly() && w().warehouseEdit->isReadOnly() &&
           w().priceCutListBox->edit()->isReadOnly() && w().kkiListBox->edit()->isReadOnly();
  }

  std::string BatchJson() {
    return SampleBatchJson(settings_, work_.path(), lists_.path(),
                           {"--depo", "Merkez Ecza Deposu"});
  }

  TempDir work_;
  TempDir lists_;
  test::ServerDatabase database_;
  Settings settings_;
  std::unique_ptr<WindowUnderTest> window_;
};

TEST_F(WindowRun, FillsTheSameTablesAsTheHeadlessCommand) {
  FillBoxes();
  ModalAnswerer answerer;
  answerer.ThenPress(QStringLiteral("&Tamam"));

  // Meanwhile (the run lets events through) the commands are disabled and a second start is
  // refused by the command itself.
  bool sawDisabled = false;
  bool sawRunning = false;
  bool sawReadOnly = false;
  QTimer::singleShot(0, window_.get(), [&] {
    sawRunning = w().running();
    sawDisabled = CommandsDisabled();
    sawReadOnly = BoxesReadOnly();
    w().Calculate();
  });
  Click(w().calculateButton);

  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].text, kCompleted);
  EXPECT_EQ(answerer.seen()[0].title, QStringLiteral("Uyarı"));
  EXPECT_TRUE(sawRunning);
  EXPECT_TRUE(sawDisabled);
  EXPECT_TRUE(sawReadOnly);  // the boxes were read as the run started and stay so
  EXPECT_TRUE(CommandsEnabled());
  EXPECT_FALSE(w().registryNumberEdit->isReadOnly());
  EXPECT_FALSE(w().warehouseEdit->isReadOnly());
  EXPECT_FALSE(w().priceCutListBox->edit()->isReadOnly());
  EXPECT_FALSE(w().kkiListBox->edit()->isReadOnly());
  EXPECT_FALSE(w().running());
  // The window let go of the pharmacy database as soon as it had read it.
  EXPECT_EQ(database_.QueryText("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
            "0");

  const std::string batch = BatchJson();
  ASSERT_FALSE(batch.empty());
  EXPECT_TRUE(CalculationToJson(w().pharmacy(), w().tables()) == batch)
      << "the window's tables differ from tolvar-batch --json";
  const int details = w().tables().memStokZarar.RecordCount();
  ASSERT_GT(details, 0);
  EXPECT_EQ(w().detailGrid->model()->rowCount(), details);
  EXPECT_EQ(w().detailGrid->FooterText(0), QString::number(details));
  EXPECT_EQ(w().bothCausesGrid->model()->rowCount(), w().tables().memFiyatKKI.RecordCount());
  EXPECT_EQ(w().priceCutProgress->text(), QStringLiteral("100%"));
  EXPECT_EQ(w().kkiProgress->text(), QStringLiteral("100%"));

  // The clear command: every grid empty, bars at 0, boxes empty but the warehouse.
  Click(w().clearButton);
  for (LossGrid* grid :
       {w().priceCutGrid, w().kkiGrid, w().bothCausesGrid, w().detailGrid, w().warehousesGrid}) {
    EXPECT_EQ(grid->model()->rowCount(), 0);
  }
  EXPECT_EQ(w().tables().memRapor.RecordCount(), 0);
  EXPECT_EQ(w().priceCutProgress->value(), 0);
  EXPECT_EQ(w().kkiProgress->value(), 0);
  EXPECT_TRUE(w().registryNumberEdit->text().isEmpty());
  EXPECT_TRUE(w().priceCutListBox->text().isEmpty());
  EXPECT_TRUE(w().priceCutListPath().isEmpty());
  EXPECT_TRUE(w().kkiListPath().isEmpty());
  EXPECT_EQ(w().warehouseEdit->text(), QStringLiteral("Merkez Ecza Deposu"));
  EXPECT_EQ(w().detailGrid->FooterText(0), QString());
}

TEST_F(WindowRun, RegistryQuestionAnsweredNoChangesNothing) {
  FillBoxes();
  ModalAnswerer answerer;
  answerer.ThenPress(QStringLiteral("&Tamam"));
  Click(w().calculateButton);
  const std::string before = CalculationToJson(w().pharmacy(), w().tables());

  w().registryNumberEdit->clear();
  std::vector<QString> focused;
  answerer.Then([&focused](QWidget* dialog) {
    auto* button = qobject_cast<QPushButton*>(dialog->focusWidget());
    focused.push_back(button != nullptr ? button->text() : QString());
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  Click(w().calculateButton);
  ASSERT_EQ(answerer.seen().size(), 2u);
  EXPECT_EQ(answerer.seen()[1].text, kRegistryQuestion);
  ASSERT_EQ(focused.size(), 1u);
  EXPECT_EQ(focused[0], QStringLiteral("&Hayır"));  // No is the default
  EXPECT_TRUE(CalculationToJson(w().pharmacy(), w().tables()) == before);
  EXPECT_TRUE(CommandsEnabled());
}

// A run that fails leaves no result, not even the previous run's: the grids are empty and the
// bars at 0 as the clear command leaves them, and the error says that nothing was computed.
TEST_F(WindowRun, AnErrorIsReportedOnceAndLeavesNoResult) {
  FillBoxes();
  {
    ModalAnswerer first;
    first.ThenPress(QStringLiteral("&Tamam"));
    Click(w().calculateButton);
  }
  ASSERT_GT(w().tables().memStokZarar.RecordCount(), 0);
  ASSERT_EQ(w().priceCutProgress->text(), QStringLiteral("100%"));
  const QString missing = QString::fromStdString((lists_.path() / "yok.csv").string());
  w().kkiListBox->setText(missing);
  ModalAnswerer answerer;
  answerer.ThenPress(QStringLiteral("Tamam"));
  Click(w().calculateButton);

  std::vector<SeenDialog> errors;
  for (const SeenDialog& seen : answerer.seen()) {
    if (seen.className == QStringLiteral("QMessageBox")) errors.push_back(seen);
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].text.contains(QStringLiteral("yok.csv"))) << errors[0].text.toStdString();
  EXPECT_TRUE(errors[0].text.contains(QStringLiteral("Hiçbir sonuç hesaplanmadı.")))
      << errors[0].text.toStdString();
  EXPECT_TRUE(answerer.done());
  EXPECT_TRUE(CommandsEnabled());
  for (LossGrid* grid : {w().priceCutGrid, w().kkiGrid, w().bothCausesGrid, w().detailGrid}) {
    EXPECT_EQ(grid->model()->rowCount(), 0);
  }
  EXPECT_EQ(w().tables().memRapor.RecordCount(), 0);  // the invoice command shows it empty
  EXPECT_EQ(w().priceCutProgress->value(), 0);
  EXPECT_EQ(w().kkiProgress->value(), 0);
  EXPECT_EQ(w().detailGrid->FooterText(0), QString());
  // "Fatura Oluştur" previews an empty invoice.
  std::optional<PreparedReport> previewed;
  answerer.Then([&previewed](QWidget* dialog) {
    if (auto* preview = qobject_cast<ReportPreviewDialog*>(dialog)) previewed = preview->report();
    dialog->close();
  });
  Click(w().invoiceButton);
  ASSERT_TRUE(previewed.has_value());
  EXPECT_TRUE(previewed->rows.empty());
  EXPECT_EQ(previewed->totalAmount, 0.0);
  // The window runs again once the list is there.
  w().kkiListBox->setText(Sample("kki_artan_stok_zarari.csv"));
  answerer.ThenPress(QStringLiteral("&Tamam"));
  Click(w().calculateButton);
  EXPECT_EQ(answerer.seen().back().text, kCompleted);
}

// The same file in both boxes is asked about, No the default: No changes nothing, Yes runs.
// A list with lines that cannot be read is warned of with the completion message.
TEST_F(WindowRun, TheSameFileInBothBoxesIsAskedAboutAndWarningsComeWithTheCompletion) {
  FillBoxes();
  w().kkiListBox->setText(Sample("fiyat_dusen_stok_zarari.csv"));
  const QString question =
      QStringLiteral("Fiyat indirimi listesi ile KKI listesi aynı dosya. Devam etmek istiyor musunuz?");
  ModalAnswerer answerer;
  answerer.ThenPress(QStringLiteral("&Hayır"));
  Click(w().calculateButton);
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].text, question);
  EXPECT_FALSE(w().tables().memStokZarar.Active());  // nothing ran
  EXPECT_TRUE(CommandsEnabled());

  answerer.ThenPress(QStringLiteral("&Evet"));
  answerer.ThenPress(QStringLiteral("&Tamam"));
  Click(w().calculateButton);
  ASSERT_EQ(answerer.seen().size(), 3u);
  EXPECT_EQ(answerer.seen()[2].text, kCompleted);
  EXPECT_GT(w().tables().memStokZarar.RecordCount(), 0);

  // The sample's header and first pack, then the pack twice more with a ";" in the firm's name
  // ("A&amp;B"), which cuts the line wrong.
  std::istringstream sample(FileBytes(Sample("fiyat_dusen_stok_zarari.csv").toStdString()));
  std::string header, pack;
  std::getline(sample, header);
  std::getline(sample, pack);
  const std::string firmStart = "\";\"";
  const std::size_t firm = pack.find(firmStart, pack.find(firmStart) + 1) + firmStart.size();
  const std::size_t firmEnd = pack.find('"', firm);
  std::string hostile = pack;
  hostile.replace(firm, firmEnd - firm, "A&amp;B");
  const auto list =
      lists_.Write("noktali.csv", header + "\n" + pack + "\n" + hostile + "\n" + hostile + "\n");
  w().priceCutListBox->setText(QString::fromStdString(list.string()));
  w().kkiListBox->setText(Sample("kki_artan_stok_zarari.csv"));
  answerer.ThenPress(QStringLiteral("&Tamam"));
  Click(w().calculateButton);
  ASSERT_EQ(answerer.seen().size(), 4u);
  const QString shown = answerer.seen()[3].text;
  EXPECT_TRUE(shown.startsWith(kCompleted + u'\n')) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Fiyat indirimi listesi: 2 satır okunamadı")))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("(satırlar 3, 4)"))) << shown.toStdString();
}

TEST_F(WindowRun, AnUnreachableDatabaseIsReportedBeforeAnythingChanges) {
  settings_.database = "127.0.0.1:/nonexistent/ECZANE.FDB";
  window_ = std::make_unique<WindowUnderTest>(settings_);
  window_->show();
  FillBoxes();
  ModalAnswerer answerer;
  answerer.ThenPress(QStringLiteral("Tamam"));
  Click(w().calculateButton);
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].className, QStringLiteral("QMessageBox"));
  EXPECT_FALSE(w().tables().memStokZarar.Active());
  EXPECT_TRUE(CommandsEnabled());
}

TEST_F(WindowRun, ACloseRequestWaitsForTheRunToEnd) {
  FillBoxes();
  ModalAnswerer answerer;
  answerer.ThenPress(QStringLiteral("&Tamam"));
  bool stillOpen = false;
  QTimer::singleShot(0, window_.get(), [&] {
    w().close();
    stillOpen = w().isVisible();
  });
  Click(w().calculateButton);
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(w().isVisible());
  EXPECT_EQ(answerer.seen().size(), 1u);
  EXPECT_GT(w().tables().memStokZarar.RecordCount(), 0);
}

// After a run on the sample lists: the detail grid's columns keep the relative widths of the
// layout among themselves, while Ürün Adı is the widest, wide enough for most drug names whole
// and for every barcode; the cut drug names show in full as tool tips.
TEST_F(WindowRun, DetailGridGivesTheDrugNamesRoom) {
  FillBoxes();
  ModalAnswerer answerer;
  answerer.ThenPress(QStringLiteral("&Tamam"));
  Click(w().calculateButton);
  ASSERT_EQ(answerer.seen().size(), 1u);
  LossGrid& grid = *w().detailGrid;
  const QAbstractItemModel& model = *grid.model();
  ASSERT_GT(model.rowCount(), 100);

  enum { kSiraNo, kZararTipi, kFirmaAdi, kUrunAdi, kBarkod, kSeriNo, kDepoAdi, kFiyat };
  const QHeaderView& header = *grid.view()->horizontalHeader();
  const auto width = [&header](int column) { return header.sectionSize(column); };
  EXPECT_NEAR(width(kZararTipi), width(kBarkod), 1);
  EXPECT_NEAR(width(kSeriNo), width(kBarkod), 1);
  EXPECT_NEAR(width(kFirmaAdi), width(kDepoAdi), 1);
  EXPECT_NEAR(width(kFirmaAdi), 2 * width(kBarkod), 2);
  EXPECT_NEAR(width(kSiraNo), 0.66 * width(kBarkod), 1);
  for (int column = 0; column < model.columnCount(); ++column) {
    if (column != kUrunAdi) {
      EXPECT_GT(width(kUrunAdi), width(column) + 40) << column;
    }
  }
  RecordProperty("UrunAdiWidth", width(kUrunAdi));

  int wholeNames = 0;
  for (int row = 0; row < model.rowCount(); ++row) {
    if (grid.CutText(model.index(row, kUrunAdi)).isEmpty()) ++wholeNames;
    EXPECT_EQ(grid.CutText(model.index(row, kBarkod)), QString()) << row;
    EXPECT_EQ(grid.CutText(model.index(row, kSiraNo)), QString()) << row;
    EXPECT_EQ(grid.CutText(model.index(row, kFiyat)), QString()) << row;
  }
  RecordProperty("WholeDrugNames", wholeNames);
  // About nine names in ten fit (the rest are the longest suspensions, over 40 letters).
  EXPECT_GE(wholeNames * 10, model.rowCount() * 8)
      << wholeNames << " of " << model.rowCount() << " at " << width(kUrunAdi) << " pixels";
}

// The sample lists name four warehouses, and one KKI line without its closing ";" names none:
// the Depolar page shows the five in Turkish order with that one last, their amounts adding up
// to the invoice's. The invoice command then asks which invoice, and each choice's preview
// names its warehouse and holds its firms.
TEST_F(WindowRun, DepolarPageAndTheInvoiceOfEachWarehouse) {
  Calculate();
  LossGrid& grid = *w().warehousesGrid;
  const QAbstractItemModel& model = *grid.model();
  const QStringList names{"Akdeniz Ecza Deposu", "Başkent Ecza Deposu", "İzmir Ecza Deposu",
                          "Marmara Ecza Deposu", "(depo adı yok)"};
  QStringList shown;
  double amounts = 0;
  for (int row = 0; row < model.rowCount(); ++row) {
    shown << model.index(row, 0).data().toString();
    amounts += model.index(row, 2).data(kRawValueRole).toDouble();
  }
  ASSERT_EQ(shown.size(), 5) << shown.join(u'|').toStdString();
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(shown[i].startsWith(names[i].section(u' ', 0, 0))) << shown[i].toStdString();
  }
  EXPECT_EQ(shown[4], names[4]);
  EXPECT_NEAR(amounts, 9419.76, 0.005);
  EXPECT_EQ(grid.FooterText(2), QStringLiteral("9,419.76"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Adet"));
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("KDV Matrahı"));

  const std::vector<WarehouseInvoice> invoices = WarehouseInvoices(w().tables().memDepoFatura);
  ASSERT_EQ(invoices.size(), 5u);
  for (int choice = 0; choice < 6; ++choice) {
    QStringList offered;
    std::optional<PreparedReport> previewed;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
      auto* list = dialog->findChild<QListWidget*>(QStringLiteral("warehouseChoiceList"));
      if (list == nullptr) return static_cast<void>(dialog->close());
      for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
      list->setCurrentRow(choice);
      QTest::keyClick(list, Qt::Key_Return);  // Enter on a choice takes it
    });
    answerer.Then([&](QWidget* dialog) {
      if (auto* preview = qobject_cast<ReportPreviewDialog*>(dialog)) previewed = preview->report();
      dialog->close();
    });
    Click(w().invoiceButton);
    EXPECT_TRUE(answerer.done()) << choice;
    ASSERT_EQ(offered.size(), 6);
    EXPECT_EQ(offered[0], QStringLiteral("Tüm depolar (özet)"));
    EXPECT_EQ(offered.mid(1), shown);
    ASSERT_TRUE(previewed) << choice;
    if (choice == 0) {
      EXPECT_EQ(previewed->warehouseName, QStringLiteral("Merkez Ecza Deposu"));  // typed
      EXPECT_EQ(previewed->rows.size(),
                static_cast<std::size_t>(w().tables().memRapor.RecordCount()));
      EXPECT_NEAR(previewed->totalAmount, 9419.76,
                  0.005 * static_cast<double>(previewed->rows.size() + 1));
    } else {
      EXPECT_EQ(previewed->warehouseName, shown[choice - 1]);
      EXPECT_EQ(previewed->rows.size(), invoices[static_cast<std::size_t>(choice - 1)].rows.size());
      EXPECT_EQ(previewed->rows.front().number, 1);
      // The invoice rounds each firm's row to kuruş; the page sums the table's amounts.
      EXPECT_NEAR(previewed->totalAmount, model.index(choice - 1, 2).data(kRawValueRole).toDouble(),
                  0.005 * static_cast<double>(previewed->rows.size() + 1));
    }
  }
}

// Every warehouse's invoice (PDF) and detail list (.xls) into the chosen folder, all of them or,
// when one cannot be written, none.
TEST_F(WindowRun, WarehouseFilesAreWrittenTogetherOrNotAtAll) {
  Calculate();
  w().pages->setCurrentIndex(2);
  const std::vector<WarehouseInvoice> invoices = WarehouseInvoices(w().tables().memDepoFatura);
  std::set<std::string> expected;
  for (const std::string& name : WarehouseFileNames(invoices)) {
    expected.insert(WarehouseInvoiceFileName(name, "pdf").string());
    expected.insert(WarehouseDetailListFileName(name).string());
  }
  ASSERT_EQ(expected.size(), 10u);

  const std::filesystem::path good = lists_.path() / "depolar";
  std::filesystem::create_directory(good);
  {
    ModalAnswerer answerer;
    answerer.Then(ChooseFolder(good));
    answerer.ThenPress(QStringLiteral("&Tamam"));
    Click(w().warehouseFilesButton);
    ASSERT_EQ(answerer.seen().size(), 2u);
    EXPECT_EQ(answerer.seen()[0].className, QStringLiteral("QFileDialog"));
    EXPECT_TRUE(answerer.seen()[1].text.contains(QString::fromStdString(good.string())))
        << answerer.seen()[1].text.toStdString();
  }
  EXPECT_EQ(FileNames(good), expected);
  for (const std::string& name : expected) EXPECT_GT(std::filesystem::file_size(good / name), 0u);

  // The last file written is write-protected, and so is the folder: the error box, and the
  // folder as it was.
  const std::filesystem::path bad = lists_.path() / "korumali";
  std::filesystem::create_directory(bad);
  const std::string last = WarehouseDetailListFileName(WarehouseFileNames(invoices).back()).string();
  { std::ofstream(bad / last) << "eski"; }
  std::filesystem::permissions(bad / last, std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::replace);
  std::filesystem::permissions(bad, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::replace);
  {
    ModalAnswerer answerer;
    answerer.Then(ChooseFolder(bad));
    answerer.Then([](QWidget* box) { static_cast<QDialog*>(box)->accept(); });
    Click(w().warehouseFilesButton);
    ASSERT_EQ(answerer.seen().size(), 2u);
    EXPECT_EQ(answerer.seen()[1].className, QStringLiteral("QMessageBox"));
    EXPECT_TRUE(answerer.seen()[1].text.startsWith(QStringLiteral("Kaydetme sırasında hata oluştu")))
        << answerer.seen()[1].text.toStdString();
  }
  std::filesystem::permissions(bad, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  EXPECT_EQ(FileNames(bad), std::set<std::string>{last});
  EXPECT_EQ(FileBytes(bad / last), "eski");
}

}  // namespace
}  // namespace tolvar::test
