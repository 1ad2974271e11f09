/*
 * Renders the invoice report as a PDF. The template is copied out of the store into memory and
 * parsed against the invoice table's fields. The table is then sorted, and the prepared report
 * goes to the PDF writer.
 */
#include "app/batch_invoice_pdf.h"

#include <sstream>

#include "core/error.h"
#include "output/invoice_report_layout.h"
#include "output/invoice_table_order.h"
#include "output/pdf_report_exporter.h"
#include "output/report_template_reader.h"
#include "output/unicode_text.h"
#include "store/embedded_store.h"

namespace tolvar {

void WriteInvoicePdf(MemTable& invoiceTable, const TmxStorage& store,
                     const std::filesystem::path& pdf) {
  std::ostringstream content;
  store.SaveToStream(store.ItemAt(kReportTemplateItem), content);
  const std::string octets = content.str();
  const ReportTemplate reportTemplate =
      ReadReportTemplate(QByteArray(octets.data(), static_cast<qsizetype>(octets.size())),
                         QStringLiteral("frZararListesi.fr3"), invoiceTable.Fields());
  SortInvoiceTable(invoiceTable);
  const PreparedReport report = PrepareInvoiceReport(reportTemplate, invoiceTable);
  PdfReportExporter exporter;
  // A false return from the writer becomes an Error carrying the writer's own text, converted to
  // Windows-1254.
  if (!exporter.write(report, pdf)) throw Error(ToCp1254(exporter.errorString()));
}

}  // namespace tolvar
