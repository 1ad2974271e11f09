/*
 * Renders a PreparedReport into a PDF file, one PDF page for each prepared page, with the title,
 * creator and XMP metadata filled in. Output goes through a QSaveFile, so the target is replaced
 * only when QSaveFile::commit succeeds, and any earlier failure leaves it untouched and puts a
 * Turkish message in error_. Each page is drawn by PaintReportPage at the report's exact paper
 * size with no margins, and progress is reported before the first page and after each one.
 */
#include "output/pdf_report_exporter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "output/qt_path.h"
#include "output/report_renderer.h"

namespace tolvar {
namespace {

const QString kTitle = QStringLiteral("Stok Zararı Fatura Özeti");
const QString kProgram = QStringLiteral("Tolvar");

// toHtmlEscaped turns <, >, & and " into entities, so these names can sit inside XML text.
QByteArray XmlEscaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// Built from kTitle and kProgram, the same values given to setTitle and setCreator, so the XMP
// packet and the document information agree.
QByteArray XmpMetadata() {
  return QByteArray(
             "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
             "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
             "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
             "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
             " xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
             "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>") +
         XmlEscaped(kTitle) +
         "</rdf:li></rdf:Alt></dc:title>\n"
         "<dc:creator><rdf:Seq><rdf:li>" +
         XmlEscaped(kProgram) +
         "</rdf:li></rdf:Seq></dc:creator>\n"
         "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" +
         XmlEscaped(kProgram + QStringLiteral(" stok zararı faturası")) +
         "</rdf:li></rdf:Alt></dc:description>\n"
         "<xmp:CreatorTool>" +
         XmlEscaped(kProgram) +
         "</xmp:CreatorTool>\n"
         "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

}  // namespace

QString PdfReportExporter::formatName() const { return QStringLiteral("PDF"); }

QString PdfReportExporter::fileSuffix() const { return QStringLiteral("pdf"); }

bool PdfReportExporter::write(const PreparedReport& report, const std::filesystem::path& target,
                              const Progress& progress) {
  // Cleared first so that a successful write leaves no message from an earlier failure.
  error_.clear();
  const QString name = PathToQString(target);
  // A temporary file beside the target, renamed over it only when everything was written.
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) {
    error_ = QStringLiteral("%1 dosyası oluşturulamadı: %2").arg(name, file.errorString());
    return false;
  }
  const int total = static_cast<int>(report.pages.size());
  {
    // The writer and painter live in this block so both are destroyed before commit renames the
    // file.
    QPdfWriter writer(&file);
    writer.setTitle(kTitle);
    writer.setCreator(kProgram);
    writer.setDocumentXmpMetadata(XmpMetadata());
    // At 1200 dpi one millimetre is 1200 / 25.4 ≈ 47.24 device units, so a 210 mm wide page is
    // about 9921 units across.
    writer.setResolution(1200);
    // ExactMatch keeps the report's own size instead of snapping it to the nearest standard paper
    // size.
    const QPageSize paper(report.pageSize, QPageSize::Millimeter, QString(),
                          QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
      // After cancelWriting, commit cannot succeed and the temporary file is discarded, so the
      // target stays as it was.
      file.cancelWriting();
      error_ = QStringLiteral("%1 dosyasına PDF yazılamadı.").arg(name);
      return false;
    }
    const double pixelsPerMillimetre = writer.resolution() / 25.4;
    const QRectF paperRect(QPointF(0, 0), report.pageSize * pixelsPerMillimetre);
    RenderOptions options;
    options.background = options_.background;
    if (progress) progress(0, total);
    for (int i = 0; i < total; ++i) {
      // The writer already starts with one page, so a new page is added only between pages.
      if (i > 0) writer.newPage();
      PaintReportPage(painter, report.pages[static_cast<std::size_t>(i)], report.pageSize,
                      paperRect, options);
      if (progress) progress(i + 1, total);
    }
    // An empty report still makes a valid document of one blank page.
    painter.end();
  }
  if (!file.commit()) {
    error_ = QStringLiteral("%1 dosyası kaydedilemedi: %2").arg(name, file.errorString());
    return false;
  }
  return true;
}

}  // namespace tolvar
