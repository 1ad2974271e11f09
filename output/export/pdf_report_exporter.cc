#include "output/export/pdf_report_exporter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>

#include "core/error.h"
#include "core/file_error.h"
#include "core/file_replacement.h"
#include "output/qt_path.h"
#include "output/unicode_text.h"
#include "output/report/report_renderer.h"

namespace tolvar {
namespace {

const QString kTitle = QStringLiteral("Stok Zararı Fatura Özeti");
const QString kProgram = QStringLiteral("Tolvar");

QByteArray XmlEscaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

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

namespace {

// The system's error behind a failed QFile: Qt keeps only its text, the C library's text for
// that error, which is matched back to the error (a full disk must be told as one).
int SystemErrorOf(const QFile& file) {
  const QString text = file.errorString();
  for (int code : {ENOSPC, EFBIG,
#ifdef EDQUOT
                   EDQUOT,
#endif
                   EACCES, EROFS, EIO}) {
    if (text == QString::fromLocal8Bit(std::strerror(code))) return code;
  }
  return EIO;
}

}  // namespace

const ReportFormat& PdfReportExporter::Format() const { return *FindReportFormat("pdf"); }

void PdfReportExporter::Write(const PreparedReport& report, const std::filesystem::path& target,
                              const WriteProgress& progress) {
  FileReplacement out(target);
  const int total = static_cast<int>(report.pages.size());
  // The PDF goes through the replacement's own file handle, so that every write is checked.
  QFile file;
  if (!file.open(out.file(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    throw FileError(FileAction::kWrite, target, ErrorKind::kIoError,
                    ToCp1254(file.errorString()));
  }
  {
    QPdfWriter writer(&file);
    writer.setTitle(kTitle);
    writer.setCreator(kProgram);
    writer.setDocumentXmpMetadata(XmpMetadata());
    writer.setResolution(1200);
    const QPageSize paper(report.pageSize, QPageSize::Millimeter, QString(),
                          QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
      throw FileError(FileAction::kWrite, target, ErrorKind::kIoError,
                      ToCp1254(QStringLiteral("PDF başlatılamadı")));
    }
    const double pixelsPerMillimetre = writer.resolution() / 25.4;
    const QRectF paperRect(QPointF(0, 0), report.pageSize * pixelsPerMillimetre);
    RenderOptions options;
    options.background = options_.background;
    if (progress) progress(0, total);
    for (int i = 0; i < total; ++i) {
      if (i > 0) writer.newPage();
      PaintReportPage(painter, report.pages[static_cast<std::size_t>(i)], report.pageSize,
                      paperRect, options);
      if (progress) progress(i + 1, total);
    }
    // An empty report still makes a valid document of one blank page.
    painter.end();
  }
  // QFile keeps a failed write to itself: it is asked before the replacement checks the rest.
  const bool written = file.flush() && file.error() == QFileDevice::NoError;
  const int reason = written ? 0 : SystemErrorOf(file);
  file.close();
  if (!written) throw FileErrorFromErrno(FileAction::kWrite, target, reason != 0 ? reason : EIO);
  out.Commit();
}

}  // namespace tolvar
