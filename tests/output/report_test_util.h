// Helpers of the report tests: invoice tables, the shipped template and the independent PDF
// readers of poppler-utils.
#ifndef TOLVAR_TESTS_OUTPUT_REPORT_TEST_UTIL_H_
#define TOLVAR_TESTS_OUTPUT_REPORT_TEST_UTIL_H_

#include <QString>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/loss_tables.h"
#include "output/report/report_template_reader.h"
#include "tests/core/shell_command.h"

namespace tolvar::test {

inline std::filesystem::path ShippedTemplatePath() {
  return std::filesystem::path(TOLVAR_SOURCE_DIR) / "data" / "frZararListesi.fr3";
}

inline ReportTemplate ShippedTemplate() {
  return ReadReportTemplateFile(ShippedTemplatePath(), LossTables().memRapor.Fields());
}

// Adds one firm's invoice row (firm name and warehouse in Windows-1254) with a loss that is
// VAT base times 1.08, as the calculation records it.
inline void AddFirm(MemTable& invoice, const std::string& firm, int packs, double loss,
                    const std::string& warehouse = "Depo", const std::string& registry = "1234567",
                    const std::string& pharmacy = "Eczane", const std::string& gln = "8680001") {
  for (int i = 0; i < packs; ++i) {
    const double perPack = loss / packs;
    AccumulateInvoice(invoice, firm, perPack, perPack / 1.08, perPack - perPack / 1.08, registry,
                      warehouse, pharmacy, gln);
  }
}

// The PDF's text as pdftotext reads it, pages separated by form feeds.
inline QString PdfText(const std::filesystem::path& pdf, bool layout = true) {
  return QString::fromStdString(CommandOutput(std::string("pdftotext ") +
                                              (layout ? "-layout " : "") + "'" + pdf.string() +
                                              "' -"));
}

inline QStringList PdfPages(const std::filesystem::path& pdf) {
  QStringList pages = PdfText(pdf).split(u'\f');
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

inline QString PdfInfo(const std::filesystem::path& pdf) {
  return QString::fromStdString(CommandOutput("pdfinfo '" + pdf.string() + "'"));
}

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_OUTPUT_REPORT_TEST_UTIL_H_
