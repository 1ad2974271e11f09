/*
 * Writes a sheet source to an .xlsx through libxlsxwriter in constant-memory mode. Write() checks
 * the column count, opens an XlsxFile, measures column widths in a first pass over the source,
 * then lets a Writer emit the rows in order. Whenever the current worksheet is full, a new one
 * starts with the captions, and the footer comes last. XlsxFile::Commit() finally reports the
 * first library error kept along the way. The order matters: in constant-memory mode a row once
 * left cannot be written again.
 */
#include "output/xls/xlsx_workbook_writer.h"

#include <xlsxwriter.h>

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/cp1254.h"
#include "output/xls/excel_number_format.h"
#include "core/file_error.h"
#include "output/xls/xlsx_file.h"

namespace tolvar {
namespace {

// Column widths in characters, as the longest content shows (within Excel's limits).
std::vector<double> ColumnWidths(const SheetSource& source) {
  std::vector<int> longest(static_cast<std::size_t>(source.ColumnCount()), 0);
  const auto fit = [&](int column, const SheetCell& cell, const QString& format) {
    int length = 0;
    // A text's length counts UTF-16 units, as QString::size does.
    if (cell.kind == SheetCell::Kind::kText) length = static_cast<int>(cell.text.size());
    if (cell.kind == SheetCell::Kind::kNumber) length = ShownNumberLength(cell.number, format);
    int& widest = longest[static_cast<std::size_t>(column)];
    widest = std::max(widest, length);
  };
  for (int column = 0; column < source.ColumnCount(); ++column) {
    // Captions are measured as texts with no number format.
    fit(column, SheetCell::Text(source.Caption(column)), QString());
    for (int row = 0; row < source.RowCount(); ++row) {
      fit(column, source.Cell(row, column), source.NumberFormat(column));
    }
    // The footer counts only when Write() puts it in the file, that is, under at least one row.
    if (source.HasFooter() && source.RowCount() > 0) {
      fit(column, source.FooterCell(column), source.FooterFormat(column));
    }
  }
  std::vector<double> widths;
  // Example: a longest content of 10 characters gives 10 * 1.1 + 2 = 13.0; an empty column gives
  // 2, raised to 8.43; 300 characters give 332, cut to 255.
  for (int length : longest) widths.push_back(std::min(255.0, std::max(8.43, length * 1.1 + 2)));
  return widths;
}

// Holds the formats made once per workbook and writes captions, rows and footer into the current
// sheet. Every library error goes to the XlsxFile. While no sheet could be made, every cell is
// skipped.
class Writer {
 public:
  Writer(XlsxFile& file, const SheetSource& source)
      : file_(file), workbook_(file.workbook()), source_(source) {
    lxw_workbook* workbook = workbook_;
    caption_ = workbook_add_format(workbook);
    format_set_bold(caption_);
    format_set_align(caption_, LXW_ALIGN_CENTER);
    // Each column gets a plain format for its body cells and a bold one for the footer, made once
    // and shared by all sheets.
    for (int column = 0; column < source.ColumnCount(); ++column) {
      columnFormats_.push_back(NumberFormat(source.NumberFormat(column), false));
      footerFormats_.push_back(NumberFormat(source.FooterFormat(column), true));
    }
    footerText_ = workbook_add_format(workbook);
    format_set_bold(footerText_);
  }

  lxw_worksheet* NewSheet(int number, const std::vector<double>& widths) {
    QString name = source_.SheetName();
    // The first sheet takes the source's name; later ones add " (2)", " (3)" and so on, and the
    // result is cut to 31 UTF-16 units.
    if (number > 1) name += QStringLiteral(" (%1)").arg(number);
    const QByteArray utf8 = name.left(31).toUtf8();
    sheet_ = workbook_add_worksheet(workbook_, utf8.constData());
    // A sheet that could not be made is kept as a failure, so Write() stops its loop through
    // file.Failed(), and sheet_ stays null so that Cell() and Text() write nothing.
    if (sheet_ == nullptr) {
      Keep(LXW_ERROR_MEMORY_MALLOC_FAILED);
      return nullptr;
    }
    for (std::size_t column = 0; column < widths.size(); ++column) {
      worksheet_set_column(sheet_, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                           widths[column], nullptr);
    }
    return sheet_;
  }

  void Captions(lxw_row_t row) {
    for (int column = 0; column < source_.ColumnCount(); ++column) {
      Text(row, column, source_.Caption(column), caption_);
    }
  }

  void Cells(lxw_row_t row, int sourceRow) {
    for (int column = 0; column < source_.ColumnCount(); ++column) {
      Cell(row, column, source_.Cell(sourceRow, column),
           columnFormats_[static_cast<std::size_t>(column)], nullptr);
    }
  }

  void Footer(lxw_row_t row) {
    for (int column = 0; column < source_.ColumnCount(); ++column) {
      Cell(row, column, source_.FooterCell(column),
           footerFormats_[static_cast<std::size_t>(column)], footerText_);
    }
  }

 private:
  lxw_format* NumberFormat(const QString& displayFormat, bool bold) {
    lxw_format* format = workbook_add_format(workbook_);
    const QByteArray excel = ExcelNumberFormat(displayFormat).toUtf8();
    // An empty translation leaves the cell in the general format.
    if (!excel.isEmpty()) format_set_num_format(format, excel.constData());
    if (bold) format_set_bold(format);
    return format;
  }

  void Cell(lxw_row_t row, int column, const SheetCell& cell, lxw_format* numberFormat,
            lxw_format* textFormat) {
    if (sheet_ == nullptr) return;
    switch (cell.kind) {
      case SheetCell::Kind::kText:
        Text(row, column, cell.text, textFormat);
        break;
      case SheetCell::Kind::kNumber:
        Keep(worksheet_write_number(sheet_, row, static_cast<lxw_col_t>(column), cell.number,
                                    numberFormat));
        break;
      // An empty source cell writes nothing, so the cell stays empty in the file.
      case SheetCell::Kind::kEmpty:
        break;
    }
  }

  void Text(lxw_row_t row, int column, const QString& text, lxw_format* format) {
    // Empty texts write no cell, the same as empty source cells.
    if (text.isEmpty() || sheet_ == nullptr) return;
    const QByteArray utf8 = text.toUtf8();
    Keep(worksheet_write_string(sheet_, row, static_cast<lxw_col_t>(column), utf8.constData(),
                                format));
  }

  void Keep(lxw_error error) { file_.Keep(error); }

  XlsxFile& file_;
  lxw_workbook* workbook_;
  const SheetSource& source_;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* caption_;
  lxw_format* footerText_;
  std::vector<lxw_format*> columnFormats_;
  std::vector<lxw_format*> footerFormats_;
};

}  // namespace

void XlsxWorkbookWriter::Write(const SheetSource& source, const std::filesystem::path& target,
                               const WriteProgress& progress) {
  if (source.ColumnCount() > kMaxColumns) {
    throw FileErrorBecause(FileAction::kWrite, target, ErrorKind::kTooManyColumns,
                           Utf8ToCp1254("Excel çalışma kitabı en çok ") +
                               std::to_string(kMaxColumns) + Utf8ToCp1254(" sütun alır"));
  }
  // true selects constant-memory mode, in which rows are written as they come.
  XlsxFile file(target, true);
  const std::vector<double> widths = ColumnWidths(source);
  Writer out(file, source);

  const int rows = source.RowCount();
  // At least 2, so that each sheet holds its captions and one row. Example with 3 and five rows:
  // sheet 1 holds rows 0 and 1, sheet 2 holds rows 2 and 3, sheet 3 holds row 4 and then the
  // footer on its row 2.
  const lxw_row_t sheetRows = static_cast<lxw_row_t>(std::max(2, sheetRows_));
  int sheet = 0;
  lxw_row_t row = 0;
  const auto startSheet = [&] {
    out.NewSheet(++sheet, widths);
    out.Captions(0);
    row = 1;
  };
  startSheet();
  // The loop stops at the first kept failure; Commit() then throws it.
  for (int i = 0; i < rows && !file.Failed(); ++i) {
    if (row >= sheetRows) startSheet();
    out.Cells(row++, i);
    // Progress is reported every 4,096 rows and once at the last row.
    if (progress && ((i + 1) % 4096 == 0 || i + 1 == rows)) progress(i + 1, rows);
  }
  if (source.HasFooter() && rows > 0) {
    // A full sheet makes the footer start a new sheet, which then holds only the captions and the
    // footer.
    if (row >= sheetRows) startSheet();
    out.Footer(row);
  }
  file.Commit();
  // An empty source reports (0, 0) once, and only after a successful commit.
  if (progress && rows == 0) progress(0, 0);
}

}  // namespace tolvar
