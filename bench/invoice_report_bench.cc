// The invoice report of a large invoice table: 2,000 firms, 38 pages. Sorting by firm name,
// preparing the pages from the shipped template, and writing the PDF, each alone and all three
// together as the invoice command and tolvar-batch --out do them.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>
#include <string>

#include "core/loss_tables.h"
#include "output/report/invoice_report_layout.h"
#include "core/invoice_table_order.h"
#include "output/export/pdf_report_exporter.h"
#include "output/report/report_template_reader.h"

namespace tolvar {
namespace {

constexpr int kFirms = 2000;

// Firm names in no particular order, as a calculation run records them.
void FillInvoiceTable(MemTable& invoice) {
  invoice.EmptyTable();
  for (int i = 0; i < kFirms; ++i) {
    const int scrambled = (i * 7919) % kFirms;
    const std::string name = (scrambled % 3 == 0 ? "\xDDla\xE7 Firmas\xFD " : "ilac firmasi ") +
                             std::to_string(scrambled);
    const double vatBase = 1.25 + scrambled * 0.37;
    AccumulateInvoice(invoice, name, vatBase * 1.08, vatBase, vatBase * 1.08 - vatBase,
                      "34-12345", "Merkez Ecza Deposu", "\xDEifa Eczanesi", "8680001234567");
  }
}

const ReportTemplate& Template() {
  static const ReportTemplate reportTemplate = ReadReportTemplateFile(
      std::filesystem::path(TOLVAR_SOURCE_DIR) / "data" / "frZararListesi.fr3",
      LossTables().memRapor.Fields());
  return reportTemplate;
}

}  // namespace

std::filesystem::path PdfPath() {
  return std::filesystem::temp_directory_path() / "tolvar_invoice_report_bench.pdf";
}

namespace {

void BM_SortInvoiceTable(benchmark::State& state) {
  LossTables tables;
  for (auto _ : state) {
    state.PauseTiming();
    FillInvoiceTable(tables.memRapor);
    state.ResumeTiming();
    SortInvoiceTable(tables.memRapor);
  }
}
BENCHMARK(BM_SortInvoiceTable)->Unit(benchmark::kMillisecond);

void BM_PrepareInvoiceReport(benchmark::State& state) {
  LossTables tables;
  FillInvoiceTable(tables.memRapor);
  SortInvoiceTable(tables.memRapor);
  std::size_t pages = 0;
  for (auto _ : state) {
    const PreparedReport report = LayOutInvoiceReport(Template(), tables.memRapor);
    pages = report.pages.size();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_PrepareInvoiceReport)->Unit(benchmark::kMillisecond);

void BM_WritePdf(benchmark::State& state) {
  LossTables tables;
  FillInvoiceTable(tables.memRapor);
  const PreparedReport report = LayOutInvoiceReport(Template(), tables.memRapor);
  PdfReportExporter exporter;
  for (auto _ : state) exporter.Write(report, PdfPath());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(PdfPath()));
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond);

// What the 1 s goal is about: from the unsorted table to the written PDF.
void BM_InvoiceReportToPdf(benchmark::State& state) {
  LossTables tables;
  std::size_t pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FillInvoiceTable(tables.memRapor);
    state.ResumeTiming();
    SortInvoiceTable(tables.memRapor);
    const PreparedReport report = LayOutInvoiceReport(Template(), tables.memRapor);
    PdfReportExporter().Write(report, PdfPath());
    pages = report.pages.size();
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_InvoiceReportToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvar

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(tolvar::PdfPath());
  return 0;
}
