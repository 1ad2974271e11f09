// Prepared reports saved and opened again.
#include "output/unicode_text.h"
#include "output/report/prepared_report_file.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "output/report/invoice_report_layout.h"
#include "output/report/report_renderer.h"
#include "report_test_util.h"
#include "tests/core/temp_dir.h"

namespace tolvar {
namespace {

// Paints one page into a fixed 440 x 594 pixel white image, so two reports can be compared pixel
// for pixel with QImage equality. pages.at throws for a page index past the end instead of reading
// out of range.
QImage Render(const PreparedReport& report, std::size_t page) {
  QImage image(440, 594, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintReportPage(painter, report.pages.at(page), report.pageSize, QRectF(image.rect()));
  return image;
}

// 52 firms fill more than one page, and the round-trip test asserts exactly two. The names carry
// non-ASCII octets, so the saved file has to keep the text's encoding intact.
PreparedReport SampleReport() {
  LossTables tables;
  for (int i = 0; i < 52; ++i) {
    test::AddFirm(tables.memRapor, "Firma " + std::to_string(i) + " \xDE\xFD\xF0", 2, 10.8 + i);
  }
  return LayOutInvoiceReport(test::ShippedTemplate(), tables.memRapor);
}

TEST(PreparedReportFile, OpenedReportRendersTheSamePages) {
  test::TempDir dir;
  const PreparedReport report = SampleReport();
  ASSERT_EQ(report.pages.size(), 2u);
  SavePreparedReport(report, dir.path() / "rapor.tzr");
  const PreparedReport opened = OpenPreparedReport(dir.path() / "rapor.tzr");

  // The texts and lines are compared by index, so the file must keep every element in its original
  // order, not just the same set.
  ASSERT_EQ(opened.pages.size(), report.pages.size());
  for (std::size_t page = 0; page < report.pages.size(); ++page) {
    ASSERT_EQ(opened.pages[page].texts.size(), report.pages[page].texts.size());
    ASSERT_EQ(opened.pages[page].lines.size(), report.pages[page].lines.size());
    for (std::size_t i = 0; i < report.pages[page].texts.size(); ++i) {
      const PageText& a = report.pages[page].texts[i];
      const PageText& b = opened.pages[page].texts[i];
      EXPECT_EQ(a.box, b.box);
      EXPECT_EQ(a.text, b.text);
      EXPECT_EQ(a.alignment, b.alignment);
      EXPECT_EQ(a.font.family, b.font.family);
      EXPECT_EQ(a.font.bold, b.font.bold);
    }
    // The rendered comparison also covers what the loop above does not check, such as the line
    // positions and the font size.
    EXPECT_EQ(Render(opened, page), Render(report, page)) << "page " << page;
  }
  // Besides the pages, the table rows, the total and the page size must survive the file as well.
  EXPECT_EQ(opened.rows.size(), 52u);
  EXPECT_EQ(opened.rows[3].firmName, report.rows[3].firmName);
  EXPECT_EQ(opened.totalAmount, report.totalAmount);
  EXPECT_EQ(opened.pageSize, report.pageSize);
}

// Every case is written to the same name, bozuk.tzr, overwriting the previous case. Each must
// raise kDamaged with a message that contains both the stated reason and the file name.
TEST(PreparedReportFile, DamagedOrForeignFilesAreRefused) {
  test::TempDir dir;
  SavePreparedReport(SampleReport(), dir.path() / "rapor.tzr");
  const std::string good = test::FileBytes(dir.path() / "rapor.tzr");
  // A good file whose version field is changed, so that only the version check can refuse it.
  std::string newer = good;
  newer[11] = '\x03';  // the version's low octet
  struct Case {
    const char* what;
    std::string content;
    const char* says;
  };
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "bozuk"},
      {"trailing octets", good + "x", "bozuk"},
      {"another program's file", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", "hazırlanmış rapor dosyası değil"},
      {"empty", "", "hazırlanmış rapor dosyası değil"},
      {"newer version", newer, "sürümü (3) desteklenmiyor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir.Write("bozuk.tzr", c.content);
    try {
      OpenPreparedReport(path);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kDamaged);
      // The exception text is decoded with FromCp1254 before searching it, because the expected
      // phrases hold Turkish letters.
      EXPECT_TRUE(FromCp1254(e.what()).contains(QString::fromUtf8(c.says))) << FromCp1254(e.what()).toStdString();
      EXPECT_TRUE(FromCp1254(e.what()).contains(QStringLiteral("bozuk.tzr")));
    }
  }
  // A path that does not exist gives a different kind of error, kFileNotFound, not kDamaged.
  try {
    OpenPreparedReport(dir.path() / "yok.tzr");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
  }
}

}  // namespace
}  // namespace tolvar
