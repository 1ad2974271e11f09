// The invoice command with the real template file, as the window writes and deletes it: the
// summary invoice and, when the lists name several warehouses, each warehouse's.
#include "output/unicode_text.h"
#include "ui/invoice_command.h"

#include <gtest/gtest.h>

#include "core/loss_tables.h"
#include "core/settings.h"
#include "output/report/report_template_reader.h"
#include "store/embedded_store.h"
#include "tests/core/temp_dir.h"
#include "tests/output/report_test_util.h"
#include "store/report_template_file.h"

namespace tolvar {
namespace {

using test::AddFirm;

class RecordingView : public InvoiceReportView {
 public:
  void ShowPlainMessage(const QString& text) override { messages.push_back(text); }
  std::optional<int> ChooseWarehouse(const QStringList& offered) override {
    choices.push_back(offered);
    return answer;
  }
  void ShowPreview(const PreparedReport& report) override { previews.push_back(report); }

  std::vector<QString> messages;
  std::vector<QStringList> choices;
  std::optional<int> answer;
  std::vector<PreparedReport> previews;
};

// One pack of `firm` from the list line naming `warehouse`, counted as a calculation counts it.
void AddPack(LossTables& tables, const std::string& warehouse, const std::string& firm,
             double loss) {
  AccumulateInvoice(tables.memRapor, firm, loss, loss / 1.1, loss - loss / 1.1, "1234567",
                    warehouse, "Eczane", "8680001");
  int row = -1;
  AccumulateWarehouseInvoice(tables.memDepoFatura, warehouse, firm, loss, loss / 1.1,
                             loss - loss / 1.1, row);
}

// The texts of a page below the title, in order.
QStringList BodyTexts(const PreparedReport& report) {
  QStringList texts;
  for (const ReportPage& page : report.pages) {
    for (const PageText& text : page.texts) {
      if (text.box.top() >= 34) texts << text.text;  // below title and page header
    }
  }
  return texts;
}

class InvoiceCommandTest : public ::testing::Test {
 protected:
  InvoiceCommandTest() : files_(dir_.path()) {}

  void Run(const std::string& typedWarehouse = "") {
    InvoiceCommand(tables_, typedWarehouse, files_.reportTemplate, view_).ShowInvoiceReport();
  }

  test::TempDir dir_;
  WorkingFiles files_;
  LossTables tables_;
  RecordingView view_;
};

TEST_F(InvoiceCommandTest, MissingTemplateShowsTheMessageWithItsPath) {
  AddFirm(tables_.memRapor, "Beta", 1, 1);
  Run();
  ASSERT_EQ(view_.messages.size(), 1u);
  EXPECT_EQ(view_.messages[0], QStringLiteral("HATA!!!") +
                                   QString::fromStdString(files_.reportTemplate.string()) +
                                   QStringLiteral(" Rapor Dosyası bulunamadı!"));
  EXPECT_TRUE(view_.previews.empty());
}

TEST_F(InvoiceCommandTest, TemplateDeletedWhileRunningThenWrittenAgain) {
  AddFirm(tables_.memRapor, "Beta", 1, 1);
  WriteReportTemplate(EmbeddedStore(), files_);
  EXPECT_EQ(test::FileBytes(files_.reportTemplate),
            test::FileBytes(test::ShippedTemplatePath()));
  Run();
  EXPECT_EQ(view_.previews.size(), 1u);
  DeleteReportTemplate(files_);
  DeleteReportTemplate(files_);  // nothing there: not an error
  Run();
  EXPECT_EQ(view_.previews.size(), 1u);
  EXPECT_EQ(view_.messages.size(), 1u);
  // A longer file left at the path is replaced, with nothing of it left.
  dir_.Write("frZararListesi.fr3", std::string(50000, 'x'));
  WriteReportTemplate(EmbeddedStore(), files_);
  EXPECT_EQ(test::FileBytes(files_.reportTemplate),
            test::FileBytes(test::ShippedTemplatePath()));
  Run();
  EXPECT_EQ(view_.previews.size(), 2u);
}

TEST_F(InvoiceCommandTest, DamagedTemplateIsAnErrorNamingItsLine) {
  std::string content = test::FileBytes(test::ShippedTemplatePath());
  const std::size_t at = content.find("height=\"24\"");
  ASSERT_NE(at, std::string::npos);
  content.replace(at, 11, "height=\"2x\"");
  dir_.Write("frZararListesi.fr3", content);
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const ReportTemplateError& e) {
    EXPECT_EQ(e.line(), 11);
    EXPECT_TRUE(FromCp1254(e.what()).contains(QStringLiteral("satır 11"))) << FromCp1254(e.what()).toStdString();
    EXPECT_TRUE(FromCp1254(e.what()).contains(QStringLiteral("frZararListesi.fr3")));
  }
  EXPECT_TRUE(view_.previews.empty());
}

// The summary's title names the typed warehouse, whatever warehouse the invoice table's rows
// happen to hold.
TEST_F(InvoiceCommandTest, TwoCommandsInARowGiveTheSameRowsAndTheTypedWarehouse) {
  WriteReportTemplate(EmbeddedStore(), files_);
  AddFirm(tables_.memRapor, "Gamma", 1, 3, "Depo C");
  AddFirm(tables_.memRapor, "Alfa", 2, 7.5, "Depo A");
  AddFirm(tables_.memRapor, "Beta", 1, 2, "Depo B");  // the last update: current row
  Run("Merkez Depo");
  Run("Merkez Depo");
  ASSERT_EQ(view_.previews.size(), 2u);
  const PreparedReport& first = view_.previews[0];
  const PreparedReport& second = view_.previews[1];
  EXPECT_EQ(first.warehouseName, "Merkez Depo");
  EXPECT_EQ(second.warehouseName, "Merkez Depo");
  EXPECT_EQ(BodyTexts(first), BodyTexts(second));
  EXPECT_TRUE(BodyTexts(first).contains(QStringLiteral(" 12.50 TL")));
  ASSERT_EQ(first.rows.size(), 3u);
  EXPECT_EQ(first.rows[0].firmName, "Alfa");
  EXPECT_EQ(first.rows[2].firmName, "Gamma");
  EXPECT_TRUE(view_.choices.empty());  // the table names no warehouse: nothing to choose
}

// The lists name no warehouse or one: the summary at once, its title the typed warehouse, else
// the one the lists name.
TEST_F(InvoiceCommandTest, OneWarehouseIsPreparedWithoutAChoice) {
  WriteReportTemplate(EmbeddedStore(), files_);
  AddPack(tables_, "Akdeniz Ecza", "Beta", 4);
  AddPack(tables_, "Akdeniz Ecza", "Alfa", 6);
  const struct {
    std::string typed;
    QString title;
  } cases[] = {{"", QStringLiteral("Akdeniz Ecza")}, {"Merkez", QStringLiteral("Merkez")}};
  for (const auto& c : cases) {
    view_.previews.clear();
    Run(c.typed);
    ASSERT_EQ(view_.previews.size(), 1u) << c.typed;
    EXPECT_EQ(view_.previews[0].warehouseName, c.title);
    EXPECT_EQ(view_.previews[0].rows.size(), 2u);
  }
  EXPECT_TRUE(view_.choices.empty());
}

// Several warehouses: the choice offers the summary, then each warehouse in Turkish order with
// the lines naming none last; each choice's preview holds the right title and rows.
TEST_F(InvoiceCommandTest, SeveralWarehousesAskWhichInvoiceEachWithItsTitleAndRows) {
  WriteReportTemplate(EmbeddedStore(), files_);
  AddPack(tables_, "\xDDzmir", "Gamma", 5);  // İzmir
  AddPack(tables_, "Ba\xFEkent", "Beta", 2);  // Başkent
  AddPack(tables_, "", "Alfa", 1.25);
  AddPack(tables_, "Ba\xFEkent", "Alfa", 3);
  AddPack(tables_, "\xDDzmir", "Beta", 1);
  AddPack(tables_, "Ba\xFEkent", "Beta", 2);

  const QStringList expected{QStringLiteral("Tüm depolar (özet)"), QStringLiteral("Başkent"),
                             QStringLiteral("İzmir"), QStringLiteral("(depo adı yok)")};
  const struct {
    int choice;
    QString title;
    QStringList firms;
    std::vector<int> packs;
    double total;
  } cases[] = {
      {0, QStringLiteral("Merkez"), {"Alfa", "Beta", "Gamma"}, {2, 3, 1}, 14.25},
      {1, QStringLiteral("Başkent"), {"Alfa", "Beta"}, {1, 2}, 7},
      {2, QStringLiteral("İzmir"), {"Beta", "Gamma"}, {1, 1}, 6},
      {3, QStringLiteral("(depo adı yok)"), {"Alfa"}, {1}, 1.25},
  };
  for (const auto& c : cases) {
    view_.choices.clear();
    view_.previews.clear();
    view_.answer = c.choice;
    Run("Merkez");
    ASSERT_EQ(view_.choices.size(), 1u);
    EXPECT_EQ(view_.choices[0], expected);
    ASSERT_EQ(view_.previews.size(), 1u) << c.choice;
    const PreparedReport& report = view_.previews[0];
    EXPECT_EQ(report.warehouseName, c.title);
    QStringList firms;
    std::vector<int> numbers, packs;
    for (const InvoiceReportRow& row : report.rows) {
      firms << row.firmName;
      numbers.push_back(row.number);
      packs.push_back(row.count);
    }
    EXPECT_EQ(firms, c.firms) << c.choice;
    EXPECT_EQ(packs, c.packs) << c.choice;
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_EQ(numbers.back(), static_cast<int>(c.firms.size()));
    EXPECT_DOUBLE_EQ(report.totalAmount, c.total) << c.choice;
  }

  // İptal: nothing prepared, nothing shown.
  view_.previews.clear();
  view_.answer.reset();
  Run();
  EXPECT_TRUE(view_.previews.empty());
  EXPECT_TRUE(view_.messages.empty());
}

}  // namespace
}  // namespace tolvar
