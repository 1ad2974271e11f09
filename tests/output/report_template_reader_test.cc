// The template reader: the shipped template, and faults that name their line.
#include "output/unicode_text.h"
#include "output/report/report_template_reader.h"

#include <gtest/gtest.h>

#include "core/loss_tables.h"
#include "output/report/invoice_report_layout.h"
#include "report_test_util.h"
#include "tests/core/temp_dir.h"

namespace tolvar {
namespace {

// The field list is built once from a function-local static LossTables, so the returned reference
// stays valid for the whole test run. The unknown-field and SUM faults below depend on which names
// this list holds.
const std::vector<FieldDef>& InvoiceFields() {
  static const LossTables tables;
  return tables.memRapor.Fields();
}

// Reads the real data file through test::ShippedTemplate. Any change there to the page, the band
// order or the summary note fails one of these checks.
TEST(ReportTemplateReader, ShippedTemplateHasTheInvoiceLayout) {
  const ReportTemplate t = test::ShippedTemplate();
  EXPECT_EQ(t.dataSet, "frRapor");
  EXPECT_EQ(t.pageSize, QSizeF(220, 297));
  EXPECT_EQ(t.marginTop, 10);
  // This is an ASSERT rather than an EXPECT because the checks below index bands[0] to bands[4]
  // directly.
  ASSERT_EQ(t.bands.size(), 5u);
  EXPECT_EQ(t.bands[0].kind, BandKind::kTitle);
  EXPECT_EQ(t.bands[0].height, 24);
  EXPECT_EQ(t.bands[1].kind, BandKind::kPageHeader);
  EXPECT_EQ(t.bands[2].kind, BandKind::kGroupHeader);
  EXPECT_EQ(t.bands[2].groupBy, "FirmaAdi");
  EXPECT_TRUE(t.bands[2].keepTogether);
  EXPECT_EQ(t.bands[3].kind, BandKind::kMasterData);
  EXPECT_EQ(t.bands[4].kind, BandKind::kSummary);
  EXPECT_EQ(t.bands[4].height, 59);

  // The summary band's last text must be a single segment, so it holds no bracketed expression. It
  // must also be set in a bold 9-point font.
  const TemplateText& note = t.bands[4].texts.back();
  EXPECT_EQ(note.font.pointSize, 9);
  EXPECT_TRUE(note.font.bold);
  ASSERT_EQ(note.segments.size(), 1u);
  const QString text = note.segments[0].text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("Not:\n\"10 Kasım 2011 tarihli")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("ecza depolarına fatura edilmesi\"")));
  // The note must hold four U+2019 marks, no ASCII apostrophes, and only the two straight double
  // quotes that open and close the quoted sentence. A read or conversion that turned the
  // typographic apostrophe into an ASCII one would fail here.
  EXPECT_EQ(text.count(QChar(0x2019)), 4);
  EXPECT_EQ(text.count(u'\''), 0);
  EXPECT_EQ(text.count(u'"'), 2);

  // The fourth text of the master-data band must carry a numeric format with width 2 and precision
  // 2, aligned right and top.
  const TemplateText& amount = t.bands[3].texts[3];
  ASSERT_TRUE(amount.format.has_value());
  EXPECT_EQ(amount.format->width, 2);
  EXPECT_EQ(amount.format->precision, 2);
  EXPECT_EQ(amount.alignment, Qt::AlignRight | Qt::AlignTop);
  const TemplateText& grandTotal = t.bands[4].texts[7];  // [SUM(KDVMatrahi) + SUM(KDV)]
  // Only the middle segment's terms are checked: it must hold two terms, one for each SUM.
  ASSERT_EQ(grandTotal.segments.size(), 3u);
  EXPECT_EQ(grandTotal.segments[1].terms.size(), 2u);
}

// A minimal valid template around one band body; the band starts on line 6.
QByteArray Template(const char* band, const char* extraFont = "") {
  return QByteArray(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<report format=\"tolvar-report\" version=\"1\" name=\"t\" dataset=\"frRapor\">\n"
             "<page width=\"220\" height=\"297\" orientation=\"portrait\" left=\"10\" top=\"10\""
             " right=\"10\" bottom=\"10\"/>\n"
             "<font name=\"regular\" family=\"Arial\" size=\"9.75\"/>") +
         extraFont +
         "\n"
         "<text-style padding-left=\"0.5\" padding-right=\"0.5\" padding-top=\"0.25\""
         " line-spacing=\"0.5\" frame-width=\"0.26\"/>\n" +
         band + "\n</report>\n";
}

TEST(ReportTemplateReader, FaultsNameTheirLine) {
  struct Case {
    const char* what;
    QByteArray content;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"unknown element",
       Template("<band kind=\"master-data\" name=\"m\" height=\"5\">\n<box/>\n</band>"), 7,
       "bilinmeyen öğe <box>"},
      {"bad number",
       Template("<band kind=\"master-data\" name=\"m\" height=\"5\">\n<text left=\"2,5\" top=\"0\" "
                "width=\"1\" height=\"1\" font=\"regular\">x</text>\n</band>"),
       7, "\"left\" özniteliğinin değeri geçerli bir sayı değil: \"2,5\""},
      {"number too large",
       Template("<band kind=\"master-data\" name=\"m\" height=\"5\">\n<text left=\"0\" top=\"0\" "
                "width=\"1\" height=\"1e33\" font=\"regular\">x</text>\n</band>"),
       7, "\"height\" özniteliğinin değeri çok büyük: \"1e33\" (en çok 10000)"},
      {"missing attribute", Template("<band kind=\"master-data\" name=\"m\">\n</band>"), 6,
       "\"height\" özniteliği eksik"},
      {"unknown attribute",
       Template("<band kind=\"master-data\" name=\"m\" height=\"5\" colour=\"red\"/>"), 6,
       "bilinmeyen öznitelik \"colour\""},
      {"unknown field",
       Template("<band kind=\"master-data\" name=\"m\" height=\"5\">\n\n<text left=\"2\" top=\"0\" "
                "width=\"1\" height=\"1\" font=\"regular\">[Firma]</text>\n</band>"),
       8, "\"Firma\" alanı yok"},
      {"sum of text",
       Template("<band kind=\"master-data\" name=\"m\" height=\"5\">\n<text left=\"2\" top=\"0\" "
                "width=\"1\" height=\"1\" font=\"regular\">[SUM(FirmaAdi)]</text>\n</band>"),
       7, "SUM yalnız sayısal alanlar için"},
      {"unclosed bracket",
       Template("<band kind=\"master-data\" name=\"m\" height=\"5\">\n<text left=\"2\" top=\"0\" "
                "width=\"1\" height=\"1\" font=\"regular\">[Adet</text>\n</band>"),
       7, "kapanmayan \"[\""},
      {"unknown font",
       Template("<band kind=\"master-data\" name=\"m\" height=\"5\">\n<text left=\"2\" top=\"0\" "
                "width=\"1\" height=\"1\" font=\"bold\">x</text>\n</band>"),
       7, "tanımsız yazı tipi \"bold\""},
      {"two master-data bands",
       Template("<band kind=\"master-data\" name=\"m\" height=\"5\"/>\n"
                "<band kind=\"master-data\" name=\"n\" height=\"5\"/>"),
       7, "\"master-data\" bandı iki kez tanımlı"},
      {"no master-data band", Template("<band kind=\"summary\" name=\"s\" height=\"5\"/>"), 2,
       "master-data bandı eksik"},
      {"broken XML", Template("<band kind=\"master-data\" name=\"m\" height=\"5\">\n</bant>"), 7,
       "XML hatası"},
      {"not XML at all", QByteArray("%PDF-1.4\n"), 1, "XML hatası"},
      {"foreign XML", QByteArray("<?xml version=\"1.0\"?>\n<invoice version=\"1\"/>"), 2,
       "kök öğe <report> olmalı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // Every case must throw. If the call returns, ADD_FAILURE records it and the loop goes on to
      // the next case.
      ReadReportTemplate(c.content, QStringLiteral("/yol/şablon.fr3"), InvoiceFields());
      ADD_FAILURE() << "no error";
    } catch (const ReportTemplateError& e) {
      // Every content fault, XML syntax errors included, is kDamaged. A missing file is reported
      // as kFileNotFound, as the last test shows.
      EXPECT_EQ(e.kind(), ErrorKind::kDamaged);
      // e.what() is decoded with FromCp1254, so the message bytes are Windows-1254. The "ş" in the
      // path has to come through that encoding for the prefix check to pass.
      EXPECT_EQ(e.line(), c.line) << FromCp1254(e.what()).toStdString();
      EXPECT_TRUE(FromCp1254(e.what()).contains(QString::fromUtf8(c.says))) << FromCp1254(e.what()).toStdString();
      // The message must begin with the path and line, then the specific fault. For "unknown
      // element" it begins "…/yol/şablon.fr3, satır 7: ".
      EXPECT_TRUE(FromCp1254(e.what()).startsWith(
          QStringLiteral("Rapor şablonu okunamadı: /yol/şablon.fr3, satır %1: ").arg(c.line)))
          << FromCp1254(e.what()).toStdString();
    }
  }
}

// A font too small to have a measurable line height, in the tallest box the reader allows:
// the text is laid out whole instead of the line count overflowing.
TEST(ReportTemplateReader, TinyFontInATallBoxLaysOut) {
  QByteArray content = Template(
      "<band kind=\"master-data\" name=\"m\" height=\"9000\">\n<text left=\"0\" top=\"0\" "
      "width=\"100\" height=\"9000\" font=\"tiny\">[FirmaAdi]</text>\n</band>",
      "\n<font name=\"tiny\" family=\"Arial\" size=\"0.000001\"/>");
  // The replace only touches the page, because 297 appears nowhere else. The 10000 page height
  // lets the 9000 band fit, and it matches the largest value the "number too large" case quotes.
  content.replace("height=\"297\"", "height=\"10000\"");
  // With zero line spacing, the font alone sets the line height.
  content.replace("line-spacing=\"0.5\"", "line-spacing=\"0\"");
  const ReportTemplate report =
      ReadReportTemplate(content, QStringLiteral("şablon.fr3"), InvoiceFields());
  LossTables tables;
  // One pack with a loss of 5.4 gives AccumulateInvoice a VAT base of 5.4/1.08 = 5.0 and VAT of
  // 0.4.
  test::AddFirm(tables.memRapor, "ABC ECZA DEPOSU", 1, 5.4);
  const PreparedReport prepared = LayOutInvoiceReport(report, tables.memRapor);
  ASSERT_FALSE(prepared.pages.empty());
  QStringList texts;
  // The texts are joined with "|" and their newlines removed, so the firm name is still found if
  // the layout breaks it over lines.
  for (const PageText& text : prepared.pages[0].texts) texts << text.text;
  EXPECT_TRUE(texts.join(u'|').remove(u'\n').contains(QStringLiteral("ABC ECZA DEPOSU")))
      << texts.join(u'|').toStdString();
}

TEST(ReportTemplateReader, MissingFileIsAnErrorWithItsPath) {
  test::TempDir dir;
  try {
    ReadReportTemplateFile(dir.path() / "yok.fr3", InvoiceFields());
    ADD_FAILURE() << "no error";
  } catch (const ReportTemplateError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
    EXPECT_EQ(e.line(), 0);
    EXPECT_TRUE(FromCp1254(e.what()).contains(QStringLiteral("yok.fr3")));
  }
}

}  // namespace
}  // namespace tolvar
