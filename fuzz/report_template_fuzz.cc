// The report template reader and the layout behind it: any input is either read, or refused
// with a ReportTemplateError of kind kDamaged that names a line of the input. A template that
// is read is laid out over a small invoice table; the layout fails only with tolvar::Error and
// never makes more than two pages a row, plus a few for the title and the summary.
#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/error.h"
#include "core/loss_tables.h"
#include "fuzz/fuzz_check.h"
#include "output/report/invoice_report_layout.h"
#include "output/report/report_template_reader.h"

using tolvar::fuzz::Check;

namespace {

using namespace tolvar;

const LossTables& Tables() {
  static LossTables* tables = [] {
    auto* made = new LossTables;
    const char* firms[] = {"ABDI \xDD\x42RAH\xDDM", "Bayer T\xFCrk", "Deva Holding A.\xDE."};
    for (int i = 0; i < 12; ++i) {
      const double loss = 10.8 * (i + 1);
      AccumulateInvoice(made->memRapor, firms[i % 3], loss, loss / 1.08, loss - loss / 1.08,
                        "1234567", "Sel\xE7uk Ecza Deposu", "Eczane", "8680001");
    }
    return made;
  }();
  return *tables;
}

// Lines as XML counts them: "\r\n", a lone "\r" and "\n" each end one.
qsizetype XmlLineCount(const QByteArray& content) {
  qsizetype lines = 1;
  for (qsizetype i = 0; i < content.size(); ++i) {
    if (content[i] == '\n' && (i == 0 || content[i - 1] != '\r')) ++lines;
    if (content[i] == '\r') ++lines;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const MemTable& invoice = Tables().memRapor;
  ReportTemplate reportTemplate;
  try {
    reportTemplate = ReadReportTemplate(content, QStringLiteral("fuzz.fr3"), invoice.Fields());
  } catch (const ReportTemplateError& e) {
    Check(e.kind() == ErrorKind::kDamaged);
    Check(e.line() >= 1 && e.line() <= XmlLineCount(content));
    return 0;
  }
  try {
    const PreparedReport report = LayOutInvoiceReport(reportTemplate, invoice);
    Check(report.pages.size() <= static_cast<std::size_t>(invoice.RecordCount()) * 2 + 4);
  } catch (const Error&) {
  }
  return 0;
}
