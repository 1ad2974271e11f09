/*
 * Turns a prepared invoice report into CSV text and writes it to a file. Render emits four
 * labelled header lines, a blank line, the column captions, one line per report row, another blank
 * line and four total lines, each ending in CRLF, and returns the text as UTF-8 behind a byte
 * order mark. Text goes through TextField, which guards formula-like text and quotes where needed.
 * Amounts go through Amount, whose decimal mark is the opposite of the separator. Write renders
 * with the exporter's own options and hands the bytes to ReplaceFileContent.
 */
#include "output/export/csv_report_exporter.h"

#include <QStringList>

#include <array>
#include <charconv>

#include "core/file_replacement.h"

namespace tolvar {
namespace {

// Two decimals, no grouping, with `decimalMark`, whatever the process locale.
QString Amount(double value, QChar decimalMark) {
  // std::to_chars ignores the process locale, so 1234.5 always becomes "1234.50", and with a ','
  // mark "1234,50".
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  QString text =
      QString::fromLatin1(buffer.data(), static_cast<qsizetype>(result.ptr - buffer.data()));
  text.replace(QLatin1Char('.'), decimalMark);
  return text;
}

// True when the text begins with a character that a spreadsheet may take as the start of a
// formula.
bool LooksLikeFormula(const QString& text) {
  if (text.isEmpty()) return false;
  switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

}  // namespace

const ReportFormat& CsvReportExporter::Format() const { return *FindReportFormat("csv"); }

QString CsvReportExporter::TextField(const QString& text, QChar separator) {
  QString field = text;
  const bool guarded = LooksLikeFormula(field);
  // A guarded text gets a leading apostrophe and is then always quoted, so "=SUM(A1)" is written
  // as "'=SUM(A1)" inside quotes.
  if (guarded) field.prepend(QLatin1Char('\''));
  // Fields are quoted when they hold the separator, a quote or a line break, or when they begin or
  // end with a space. Inner quotes are doubled, so a"b becomes "a""b".
  const bool quote = guarded || field.contains(separator) || field.contains(QLatin1Char('"')) ||
                     field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                     field.startsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char(' '));
  if (!quote) return field;
  field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + field + QLatin1Char('"');
}

QByteArray CsvReportExporter::Render(const PreparedReport& report,
                                     const CsvReportOptions& options, const WriteProgress& progress) {
  const QChar sep = options.separator;
  auto text = [sep](const QString& value) { return TextField(value, sep); };
  // A ";" file is what a Turkish spreadsheet reads, "," being its decimal mark; a "," file is
  // for the spreadsheets that write "." instead.
  const QChar mark = sep == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
  auto amount = [mark](double value) { return Amount(value, mark); };
  QString csv;
  auto line = [&csv, sep](const QStringList& fields) {
    csv += fields.join(sep);
    csv += QStringLiteral("\r\n");
  };

  line({text(QStringLiteral("Depo Adı")), text(report.warehouseName)});
  line({text(QStringLiteral("Zaviri Adı")), text(report.pharmacyName)});
  line({text(QStringLiteral("SGK Sicil No")), text(report.registryNumber)});
  line({text(QStringLiteral("GLN No")), text(report.gln)});
  line({});
  line({text(QStringLiteral("No")), text(QStringLiteral("Firma Adı")),
        text(QStringLiteral("İlaç Kutu Adedi")), text(QStringLiteral("Stok Zararı(TL)"))});
  const int total = static_cast<int>(report.rows.size());
  int done = 0;
  for (const InvoiceReportRow& row : report.rows) {
    // The row number and the count are written as plain integers, not through TextField.
    line({QString::number(row.number), text(row.firmName), QString::number(row.count),
          amount(row.amount)});
    // Reports every 256th row and the last one, so a 600-row report gives 256, 512 and 600.
    if (progress && (++done % 256 == 0 || done == total)) progress(done, total);
  }
  line({});
  line({QString(), QString(), text(QStringLiteral("Toplam")), amount(report.totalAmount)});
  line({QString(), QString(), text(QStringLiteral("KDV Matrahı")), amount(report.totalVatBase)});
  // arg replaces only the %1, so a rate of 8 gives "KDV %8".
  line({QString(), QString(), text(QStringLiteral("KDV %%1").arg(report.vatRate)), amount(report.totalVat)});
  line({QString(), QString(), text(QStringLiteral("Genel Toplam")), amount(report.grandTotal())});
  // A report with no rows still reports once, as (0, 0).
  if (progress && total == 0) progress(0, 0);
  // The UTF-8 byte order mark lets spreadsheets recognise the encoding.
  return QByteArrayLiteral("\xEF\xBB\xBF") + csv.toUtf8();
}

void CsvReportExporter::Write(const PreparedReport& report, const std::filesystem::path& target,
                              const WriteProgress& progress) {
  const QByteArray content = Render(report, options_, progress);
  ReplaceFileContent(target, std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}

}  // namespace tolvar
