/*
 * Writes a PreparedReport as a one-sheet .xlsx with libxlsxwriter. SheetWriter adds the cell
 * formats to the workbook once and sends every string and number write through the XlsxFile. Write
 * lays the sheet out top to bottom with one running row counter: title block, captions, rows,
 * totals, then the legal note. Page breaks are gathered while the rows go in and are set only at
 * the end, just before the file is committed.
 */
#include "output/export/xlsx_report_exporter.h"

#include <xlsxwriter.h>

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <vector>

#include "output/report/report_row_pages.h"
#include "output/xls/xlsx_file.h"

namespace tolvar {
namespace {

constexpr lxw_col_t kNumber = 0;
constexpr lxw_col_t kFirm = 1;
constexpr lxw_col_t kCount = 2;
constexpr lxw_col_t kAmount = 3;

// Excel keeps at most this many manual page breaks per sheet.
constexpr std::size_t kMaxPageBreaks = 1023;

// The legal note: the text of the last page that begins with "Not:", its heading on a line of
// its own and the rest as one paragraph (the sheet wraps it to the merged cells' width).
QString LegalNote(const PreparedReport& report) {
  // Empty when there are no pages, or when no text on the last page starts with "Not:". For
  // example "Not:\r\nA\nB" becomes "Not:\nA B", and a note with no line break is returned
  // unchanged.
  if (report.pages.empty()) return {};
  for (const PageText& text : report.pages.back().texts) {
    if (!text.text.startsWith(QStringLiteral("Not:"))) continue;
    QString note = text.text;
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype heading = note.indexOf(QLatin1Char('\n'));
    if (heading < 0) return note;
    QString paragraph = note.mid(heading + 1);
    paragraph.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return note.left(heading) + QLatin1Char('\n') + paragraph;
  }
  return {};
}

class SheetWriter {
 public:
  // The writer adds its seven formats to the workbook when it is built, so one SheetWriter per
  // sheet is enough. The public format pointers are what Write passes to each cell.
  SheetWriter(XlsxFile& file, lxw_worksheet* sheet) : sheet_(sheet), file_(file) {
    lxw_workbook* workbook = file.workbook();
    bold_ = workbook_add_format(workbook);
    format_set_bold(bold_);
    caption_ = workbook_add_format(workbook);
    format_set_bold(caption_);
    format_set_align(caption_, LXW_ALIGN_CENTER);
    format_set_border(caption_, LXW_BORDER_THIN);
    whole_ = workbook_add_format(workbook);
    format_set_num_format(whole_, "0");
    format_set_border(whole_, LXW_BORDER_THIN);
    text_ = workbook_add_format(workbook);
    format_set_border(text_, LXW_BORDER_THIN);
    amount_ = workbook_add_format(workbook);
    format_set_num_format(amount_, "0.00");
    format_set_border(amount_, LXW_BORDER_THIN);
    total_ = workbook_add_format(workbook);
    format_set_bold(total_);
    format_set_num_format(total_, "0.00\" TL\"");
    note_ = workbook_add_format(workbook);
    format_set_bold(note_);
    format_set_font_size(note_, 9);
    format_set_text_wrap(note_);
    format_set_align(note_, LXW_ALIGN_VERTICAL_TOP);
  }

  // Qt strings are written as UTF-8, which is the encoding libxlsxwriter takes.
  lxw_error text(lxw_row_t row, lxw_col_t column, const QString& value, lxw_format* format) {
    const QByteArray utf8 = value.toUtf8();
    return Keep(worksheet_write_string(sheet_, row, column, utf8.constData(), format));
  }
  lxw_error number(lxw_row_t row, lxw_col_t column, double value, lxw_format* format) {
    return Keep(worksheet_write_number(sheet_, row, column, value, format));
  }
  lxw_error captions(lxw_row_t row) {
    text(row, kNumber, QStringLiteral("No"), caption_);
    text(row, kFirm, QStringLiteral("Firma Adı"), caption_);
    text(row, kCount, QStringLiteral("İlaç Kutu Adedi"), caption_);
    return text(row, kAmount, QStringLiteral("Stok Zararı(TL)"), caption_);
  }
  lxw_worksheet* sheet_;
  lxw_format* bold_;
  lxw_format* caption_;
  lxw_format* whole_;
  lxw_format* text_;
  lxw_format* amount_;
  lxw_format* total_;
  lxw_format* note_;

 private:
  lxw_error Keep(lxw_error error) { return file_.Keep(error); }

  XlsxFile& file_;
};

}  // namespace

const ReportFormat& XlsxReportExporter::Format() const { return *FindReportFormat("xlsx"); }

void XlsxReportExporter::Write(const PreparedReport& report, const std::filesystem::path& target,
                               const WriteProgress& progress) {
  XlsxFile file(target, false);
  lxw_worksheet* sheet = workbook_add_worksheet(file.workbook(), "Stok Zararı");
  SheetWriter out(file, sheet);

  // Margins are in inches, so 0.39 is about one centimetre; column widths are in character units.
  worksheet_set_paper(sheet, 9);  // A4
  worksheet_set_portrait(sheet);
  worksheet_set_margins(sheet, 0.39, 0.39, 0.39, 0.39);
  worksheet_set_column(sheet, kNumber, kNumber, 7, nullptr);
  worksheet_set_column(sheet, kFirm, kFirm, 52, nullptr);
  worksheet_set_column(sheet, kCount, kCount, 16, nullptr);
  worksheet_set_column(sheet, kAmount, kAmount, 16, nullptr);

  const QStringList titleCaptions = {QStringLiteral("Depo Adı"), QStringLiteral("Zaviri Adı"),
                                     QStringLiteral("SGK Sicil No"), QStringLiteral("GLN No")};
  const QStringList titleValues = {report.warehouseName, report.pharmacyName,
                                   report.registryNumber, report.gln};
  // Rows 0 to 3 hold the title captions in column A and their values in column B; a missing value
  // leaves B blank. Row 4 stays empty and the captions go on row 5, so the first report row lands
  // on row 6.
  lxw_row_t row = 0;
  for (qsizetype i = 0; i < titleCaptions.size(); ++i, ++row) {
    out.text(row, kNumber, titleCaptions.at(i), out.bold_);
    if (!titleValues.at(i).isEmpty()) out.text(row, kFirm, titleValues.at(i), nullptr);
  }
  ++row;
  out.captions(row++);

  // RowPages gives each report row's page index. Rows of page 0 need no break. Each change of page
  // puts a break and the captions before the row, so pages 0, 0, 1 give one break just above the
  // third row.
  const std::vector<int> rowPages = RowPages(report);
  std::vector<lxw_row_t> breaks;
  int page = 0;
  const int total = static_cast<int>(report.rows.size());
  for (int i = 0; i < total; ++i) {
    const InvoiceReportRow& invoiceRow = report.rows[static_cast<std::size_t>(i)];
    if (rowPages[static_cast<std::size_t>(i)] != page) {
      page = rowPages[static_cast<std::size_t>(i)];
      breaks.push_back(row);
      out.captions(row++);
    }
    out.number(row, kNumber, invoiceRow.number, out.whole_);
    out.text(row, kFirm, invoiceRow.firmName, out.text_);
    out.number(row, kCount, invoiceRow.count, out.whole_);
    out.number(row, kAmount, invoiceRow.amount, out.amount_);
    ++row;
    // Progress is reported every 256 rows and for the last row, so 600 rows report 256, 512 and
    // 600.
    if (progress && ((i + 1) % 256 == 0 || i + 1 == total)) progress(i + 1, total);
  }

  // The summary prints on the last page; when that is a page of its own, break before it.
  const int lastPage = report.pages.empty() ? 0 : static_cast<int>(report.pages.size()) - 1;
  // A blank row separates the rows from the totals. When the summary's page comes after the last
  // row's page, a break, the captions and another blank row come first.
  ++row;
  if (lastPage > page) {
    breaks.push_back(row);
    out.captions(row++);
    ++row;
  }
  // With a VAT rate of 8 the third caption reads "KDV %8". The captions go in column C and the
  // amounts beside them in column D.
  const QStringList totalCaptions = {QStringLiteral("Toplam"), QStringLiteral("KDV Matrahı"),
                                     QStringLiteral("KDV %%1").arg(report.vatRate), QStringLiteral("Genel Toplam")};
  const double totals[] = {report.totalAmount, report.totalVatBase, report.totalVat,
                           report.grandTotal()};
  for (qsizetype i = 0; i < totalCaptions.size(); ++i, ++row) {
    out.text(row, kCount, totalCaptions.at(i), out.bold_);
    out.number(row, kAmount, totals[i], out.total_);
  }

  const QString note = LegalNote(report);
  if (!note.isEmpty()) {
    ++row;
    // The note fills a block nine rows tall across columns A to D, where the wrapping format flows
    // the paragraph.
    const lxw_row_t noteRows = 9;
    const QByteArray utf8 = note.toUtf8();
    worksheet_merge_range(sheet, row, kNumber, row + noteRows - 1, kAmount, utf8.constData(),
                          out.note_);
  }

  // Breaks are set in one call once all rows are written; those past the limit are dropped from
  // the end.
  if (!breaks.empty()) {
    if (breaks.size() > kMaxPageBreaks) breaks.resize(kMaxPageBreaks);
    breaks.push_back(0);  // the list ends with a zero
    worksheet_set_h_pagebreaks(sheet, breaks.data());
  }
  file.Commit();
  // An empty report still gets one progress call, (0, 0), after the file is committed.
  if (progress && total == 0) progress(0, 0);
}

}  // namespace tolvar
