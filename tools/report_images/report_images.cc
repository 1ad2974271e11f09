// report_images: makes a sample invoice report of 60 firms for looking at: the PDF, and a
// screenshot of the preview window as the invoice command opens it.
//
//   report_images OUTPUT-FOLDER
//
// writes OUTPUT-FOLDER/fatura.pdf, preview.png (the first page at 100 %) and preview-find.png
// (the second page with the hits of a search). tools/report-images.sh runs it under Xvfb and
// turns the PDF into page images.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <string>

#include "core/loss_tables.h"
#include "output/report/invoice_report_layout.h"
#include "core/invoice_table_order.h"
#include "output/export/pdf_report_exporter.h"
#include "output/qt_path.h"
#include "output/report/report_template_reader.h"
#include "output/unicode_text.h"
#include "ui/report_exports.h"
#include "ui/report_preview_dialog.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: report_images OUTPUT-FOLDER\n");
    return 1;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  using namespace tolvar;
  LossTables tables;
  const char* firms[] = {"Abdi İbrahim İlaç", "Bayer Türk", "Deva Holding", "Çekmece İlaç",
                         "Eczacıbaşı", "Koçak Farma", "Nobel İlaç", "Sanovel", "Şifa Ecza Deposu",
                         "ülkü İlaç"};
  const std::string registry = "34-12345";
  const std::string warehouse = ToCp1254(QStringLiteral("Merkez Ecza Deposu"));
  const std::string pharmacy = ToCp1254(QStringLiteral("Şifa Eczanesi"));
  const std::string gln = "8680001234567";
  for (int i = 0; i < 60; ++i) {
    const std::string name =
        ToCp1254(QString::fromUtf8(firms[i % 10]) + u' ' + QString::number(i / 10 + 1));
    for (int pack = 0; pack <= i % 4; ++pack) {
      const double vatBase = 3.25 + i * 1.37 + pack;
      AccumulateInvoice(tables.memRapor, name, vatBase * 1.08, vatBase, vatBase * 1.08 - vatBase,
                        registry, warehouse, pharmacy, gln);
    }
  }
  AccumulateInvoice(tables.memRapor,
                    ToCp1254(QStringLiteral("ÇOK UZUN ADLI İLAÇ SANAYİ VE TİCARET ANONİM ŞİRKETİ "
                                            "İSTANBUL ŞUBESİ ÜRETİM TESİSLERİ")),
                    12.5, 12.5 / 1.08, 12.5 - 12.5 / 1.08, registry, warehouse, pharmacy, gln);
  SortInvoiceTable(tables.memRapor);
  const ReportTemplate reportTemplate = ReadReportTemplateFile(
      std::filesystem::path(TOLVAR_SOURCE_DIR) / "data" / "frZararListesi.fr3",
      tables.memRapor.Fields());
  const PreparedReport report = LayOutInvoiceReport(reportTemplate, tables.memRapor);

  try {
    PdfReportExporter().Write(report, QStringToPath(out.filePath(QStringLiteral("fatura.pdf"))));
  } catch (const Error& e) {
    std::fprintf(stderr, "%s\n", qPrintable(FromCp1254(e.what())));
    return 1;
  }

  // Maximised, as the invoice command shows it.
  ReportPreviewDialog dialog(report, ReportExports());
  dialog.show();
  int status = 0;
  QTimer::singleShot(500, [&] {
    if (!dialog.grab().save(out.filePath(QStringLiteral("preview.png")))) status = 1;
    for (QAction* action : dialog.toolBar()->actions()) {
      if (action->text() == QStringLiteral("Küçük resimler")) action->trigger();
    }
    dialog.Find(QStringLiteral("eczac"));
    dialog.LastPage();
    QTimer::singleShot(300, [&] {
      if (!dialog.grab().save(out.filePath(QStringLiteral("preview-find.png")))) status = 1;
      application.quit();
    });
  });
  application.exec();
  return status;
}
