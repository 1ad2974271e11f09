/*
 * Turns a prepared report into one HTML document: Render writes a style sheet sized from the
 * report's page, then for each page a fixed-size block holding an SVG of its lines and one
 * absolutely placed div per text. Mm formats every length, TextStyle builds each text's inline
 * style and Escaped prepares each text for the markup; Write only stores the finished bytes.
 */
#include "output/export/html_report_exporter.h"

#include <QString>

#include <array>
#include <charconv>

#include "core/file_replacement.h"

namespace tolvar {
namespace {

// Millimetres with up to three decimals and ".", whatever the process locale.
QString Mm(double value) {
  // to_chars writes "." whatever the locale, with exactly three decimals; trailing zeros and a
  // bare point are then trimmed, so 12.5 gives "12.500" and then "12.5", and 210 gives "210".
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 3);
  std::string text(buffer.data(), result.ptr);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A small negative value rounds to "-0.000", which the trimming leaves as "-0".
  if (text == "-0") text = "0";
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString Escaped(const QString& text) {
  // toHtmlEscaped covers &, <, > and the double quote; the apostrophe is added below. Every line
  // break becomes a single line feed.
  QString escaped = text.toHtmlEscaped();
  escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  escaped.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
  return escaped;
}

QString TextStyle(const PageText& text) {
  QString style = QStringLiteral("left:%1mm;top:%2mm;width:%3mm;height:%4mm;font-size:%5pt;")
                      .arg(Mm(text.box.left()), Mm(text.box.top()), Mm(text.box.width()),
                           Mm(text.box.height()), Mm(text.font.pointSize));
  if (!text.font.family.isEmpty()) {
    QString family = text.font.family;
    // These are dropped rather than escaped: the family sits in a quoted CSS string inside the
    // style attribute, where a quote would end the string and a semicolon the declaration.
    family.remove(QLatin1Char('"')).remove(QLatin1Char(';')).remove(QLatin1Char('<'));
    style += QStringLiteral("font-family:&quot;%1&quot;,&quot;Liberation Sans&quot;,sans-serif;")
                 .arg(Escaped(family));
  }
  if (text.font.bold) style += QStringLiteral("font-weight:bold;");
  // Right wins over centre, and bottom over vertical centre; because .t is a flex column,
  // justify-content places the text vertically in its box.
  if (text.alignment & Qt::AlignRight) {
    style += QStringLiteral("text-align:right;");
  } else if (text.alignment & Qt::AlignHCenter) {
    style += QStringLiteral("text-align:center;");
  }
  if (text.alignment & Qt::AlignBottom) {
    style += QStringLiteral("justify-content:flex-end;");
  } else if (text.alignment & Qt::AlignVCenter) {
    style += QStringLiteral("justify-content:center;");
  }
  // Overrides the class's pre-wrap, so an unwrapped text breaks only at its own line breaks.
  if (!text.wordWrap) style += QStringLiteral("white-space:pre;");
  return style;
}

}  // namespace

const ReportFormat& HtmlReportExporter::Format() const { return *FindReportFormat("html"); }

QByteArray HtmlReportExporter::Render(const PreparedReport& report, const WriteProgress& progress) {
  const QString width = Mm(report.pageSize.width());
  const QString height = Mm(report.pageSize.height());
  QString html;
  html += QStringLiteral(
      "<!DOCTYPE html>\n"
      "<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Stok Zararı Faturası</title>\n<style>\n"
      "body{margin:0;padding:0;color:#000}\n"
      ".page{position:relative;width:%1mm;height:%2mm;overflow:hidden;"
      "break-after:page;page-break-after:always}\n"
      ".page svg{position:absolute;left:0;top:0;width:%1mm;height:%2mm}\n"
      ".t{position:absolute;box-sizing:border-box;overflow:hidden;display:flex;"
      "flex-direction:column;justify-content:flex-start;padding:0.26mm 0.53mm 0 0.53mm;"
      "line-height:1.15;white-space:pre-wrap;overflow-wrap:break-word}\n"
      "</style>\n</head>\n<body>\n")
              .arg(width, height);
  const int total = static_cast<int>(report.pages.size());
  for (int index = 0; index < total; ++index) {
    const ReportPage& page = report.pages[static_cast<std::size_t>(index)];
    html += QStringLiteral("<div class=\"page\" id=\"sayfa%1\">\n").arg(index + 1);
    if (!page.lines.empty()) {
      // The viewBox is the page size in millimetres, so each line's coordinates and stroke width
      // map straight onto the page; a page without lines gets no SVG.
      html += QStringLiteral("<svg viewBox=\"0 0 %1 %2\" aria-hidden=\"true\">").arg(width, height);
      for (const PageLine& line : page.lines) {
        html += QStringLiteral(
                    "<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"#000\" "
                    "stroke-width=\"%5\"/>")
                    .arg(Mm(line.from.x()), Mm(line.from.y()), Mm(line.to.x()), Mm(line.to.y()),
                         Mm(line.width));
      }
      html += QStringLiteral("</svg>\n");
    }
    for (const PageText& text : page.texts) {
      html += QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n")
                  .arg(TextStyle(text), Escaped(text.text));
    }
    html += QStringLiteral("</div>\n");
    // Reported after each finished page as (done, total); an empty report gives no call.
    if (progress) progress(index + 1, total);
  }
  html += QStringLiteral("</body>\n</html>\n");
  return html.toUtf8();
}

void HtmlReportExporter::Write(const PreparedReport& report, const std::filesystem::path& target,
                               const WriteProgress& progress) {
  // The whole document is built before the target is touched.
  const QByteArray content = Render(report, progress);
  ReplaceFileContent(target, std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}

}  // namespace tolvar
