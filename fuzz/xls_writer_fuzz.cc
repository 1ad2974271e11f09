// Our .xls writer, read back: a sheet made from the fuzzer's input is written with
// XlsWorkbookWriter and read again with FreeXL, a reader that shares nothing with the writer.
// Every caption, text and number must come back as written (texts up to a NUL, see Expected).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_file.h"
#include "output/xls/xls_workbook_writer.h"
#include "fuzz/freexl_cells.h"

using tolvar::fuzz::Check;

namespace {

using namespace tolvar;

// Hands out the fuzzer's octets in order; once they run out, Byte gives 0 and Bytes returns fewer
// octets, so an input of any size still builds a sheet.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Bytes(std::size_t n) {
    std::string out;
    while (n-- > 0 && at_ < size_) out += static_cast<char>(data_[at_++]);
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The first octet modulo 3 picks the kind: 1 gives a text of up to 39 octets read as UTF-8, 2
// gives a double from 8 raw octets, and 0 gives an empty cell.
SheetCell MakeCell(Input& in) {
  switch (in.Byte() % 3) {
    case 1: {
      const QString text = QString::fromUtf8(in.Bytes(in.Byte() % 40));
      // A text that decodes to nothing becomes an empty cell.
      return text.isEmpty() ? SheetCell::Empty() : SheetCell::Text(text);
    }
    case 2: {
      const std::string octets = in.Bytes(8);
      double value = 0;
      // With fewer than 8 octets left, the value stays 0; NaN and infinities are written as 0.
      if (octets.size() == 8) std::memcpy(&value, octets.data(), 8);
      return std::isfinite(value) ? SheetCell::Number(value) : SheetCell::Number(0);
    }
    default:
      return SheetCell::Empty();
  }
}

class FuzzSheet : public SheetSource {
 public:
  // The input fixes the shape: 1 to 6 columns, 0 to 47 rows and a footer flag from the low bit.
  // Footer cells are read even when the flag is off, so that later octets keep their meaning.
  explicit FuzzSheet(Input& in) : columns_(1 + in.Byte() % 6) {
    const int rows = in.Byte() % 48;
    hasFooter_ = (in.Byte() & 1) != 0;
    for (int r = 0; r < rows; ++r) {
      cells_.emplace_back();
      for (int c = 0; c < columns_; ++c) cells_.back().push_back(MakeCell(in));
    }
    for (int c = 0; c < columns_; ++c) footer_.push_back(MakeCell(in));
  }
  QString SheetName() const override { return QStringLiteral("Stok Zarar\u0131"); }
  int ColumnCount() const override { return columns_; }
  QString Caption(int column) const override {
    return QStringLiteral("S\u00fctun %1").arg(column + 1);
  }
  QString NumberFormat(int column) const override {
    // Even columns carry a number format and odd ones none, so that both kinds of column are
    // written.
    return column % 2 == 0 ? QStringLiteral(",0.00;-,0.00") : QString();
  }
  int RowCount() const override { return static_cast<int>(cells_.size()); }
  SheetCell Cell(int row, int column) const override {
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  bool HasFooter() const override { return hasFooter_; }
  SheetCell FooterCell(int column) const override {
    return footer_[static_cast<std::size_t>(column)];
  }

 private:
  int columns_;
  bool hasFooter_ = false;
  std::vector<std::vector<SheetCell>> cells_;
  std::vector<SheetCell> footer_;
};

// The cell that FreeXL should hand back for a written cell.
fuzz::Cell Expected(const SheetCell& cell) {
  switch (cell.kind) {
    case SheetCell::Kind::kText: {
      // FreeXL hands texts out as C strings: a text comes back up to its first NUL.
      const qsizetype nul = cell.text.indexOf(QChar(u'\0'));
      return fuzz::TextCell((nul < 0 ? cell.text : cell.text.left(nul)).toStdString());
    }
    case SheetCell::Kind::kNumber:
      return fuzz::NumberCell(cell.number);
    default:
      return fuzz::Cell();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const FuzzSheet sheet(in);
  // The same path on every run; each run's file replaces the last.
  const auto file = fuzz::ScratchFolder() / "export.xls";
  XlsWorkbookWriter().Write(sheet, file);

  std::vector<std::vector<std::vector<fuzz::Cell>>> sheets;
  Check(fuzz::ReadSheets(file, sheets));
  Check(sheets.size() == 1);
  // The expected row 0 holds the captions as text; the data rows follow, and a footer row is
  // expected only when the sheet has data rows.
  std::vector<std::vector<fuzz::Cell>> expected;
  expected.emplace_back();
  for (int c = 0; c < sheet.ColumnCount(); ++c) {
    expected.back().push_back(fuzz::TextCell(sheet.Caption(c).toStdString()));
  }
  for (int r = 0; r < sheet.RowCount(); ++r) {
    expected.emplace_back();
    for (int c = 0; c < sheet.ColumnCount(); ++c) expected.back().push_back(Expected(sheet.Cell(r, c)));
  }
  if (sheet.HasFooter() && sheet.RowCount() > 0) {
    expected.emplace_back();
    for (int c = 0; c < sheet.ColumnCount(); ++c) expected.back().push_back(Expected(sheet.FooterCell(c)));
  }
  const auto& rows = sheets[0];
  // The file may report fewer rows or columns than were written; any cell it does not report is
  // compared as empty, so only trailing empty cells may be missing.
  Check(rows.size() <= expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r) {
    for (std::size_t c = 0; c < expected[r].size(); ++c) {
      const fuzz::Cell got = r < rows.size() && c < rows[r].size() ? rows[r][c] : fuzz::Cell();
      Check(got == expected[r][c]);
    }
  }
  return 0;
}
