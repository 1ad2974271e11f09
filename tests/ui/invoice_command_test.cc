// The invoice command with the real template file, as the window writes and deletes it.
#include "output/unicode_text.h"
#include "ui/invoice_command.h"

#include <gtest/gtest.h>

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
  void ShowPreview(const PreparedReport& report) override { previews.push_back(report); }

  std::vector<QString> messages;
  std::vector<PreparedReport> previews;
};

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

  void Run() {
    InvoiceCommand(tables_.memRapor, files_.reportTemplate, view_).ShowInvoiceReport();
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

TEST_F(InvoiceCommandTest, TwoCommandsInARowGiveTheSameRowsTheTitleFollowsTheCurrentRow) {
  WriteReportTemplate(EmbeddedStore(), files_);
  AddFirm(tables_.memRapor, "Gamma", 1, 3, "Depo C");
  AddFirm(tables_.memRapor, "Alfa", 2, 7.5, "Depo A");
  AddFirm(tables_.memRapor, "Beta", 1, 2, "Depo B");  // the last update: current row
  Run();
  Run();
  ASSERT_EQ(view_.previews.size(), 2u);
  const PreparedReport& first = view_.previews[0];
  const PreparedReport& second = view_.previews[1];
  EXPECT_EQ(first.warehouseName, "Depo B");
  EXPECT_EQ(second.warehouseName, "Depo C");  // the last row after the first report
  EXPECT_EQ(BodyTexts(first), BodyTexts(second));
  EXPECT_TRUE(BodyTexts(first).contains(QStringLiteral(" 12.50 TL")));
  ASSERT_EQ(first.rows.size(), 3u);
  EXPECT_EQ(first.rows[0].firmName, "Alfa");
  EXPECT_EQ(first.rows[2].firmName, "Gamma");
}

}  // namespace
}  // namespace tolvar
