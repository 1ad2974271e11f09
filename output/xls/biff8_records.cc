#include "output/xls/biff8_records.h"

#include <bit>
#include <cmath>

namespace tolvar::biff8 {
namespace {

void CellHeader(Biff8Stream& s, int row, int column, std::uint16_t xf) {
  s.U16(static_cast<std::uint16_t>(row));
  s.U16(static_cast<std::uint16_t>(column));
  s.U16(xf);
}

// Pattern colours of an XF: the system window colours (64 and 65).
constexpr std::uint16_t kXfPatternColours = 0x20C0;

}  // namespace

void WriteBof(Biff8Stream& s, Substream type) {
  s.Begin(kBof);
  s.U16(0x0600);  // BIFF8
  s.U16(static_cast<std::uint16_t>(type));
  s.U16(0x0DBB);  // build and year of the writing application, as Excel 97 writes them
  s.U16(0x07CC);
  s.U32(0);       // file history
  s.U32(0x0006);  // lowest version that can read the file: BIFF8
  s.End();
}

void WriteEof(Biff8Stream& s) {
  s.Begin(kEof);
  s.End();
}

void WriteCodePage(Biff8Stream& s) {
  s.Begin(kCodePage);
  s.U16(1200);
  s.End();
}

void WriteWindow1(Biff8Stream& s) {
  s.Begin(kWindow1);
  s.U16(0);       // left, top, width and height of the window in twips
  s.U16(0);
  s.U16(0x3A5C);
  s.U16(0x23BE);
  s.U16(0x0038);  // horizontal and vertical scroll bars, sheet tabs
  s.U16(0);       // active sheet
  s.U16(0);       // first visible tab
  s.U16(1);       // selected sheets
  s.U16(0x0258);  // width of the tab bar, in 1/1000 of the window
  s.End();
}

void WriteFont(Biff8Stream& s, bool bold) {
  s.Begin(kFont);
  s.U16(200);     // 10 points, in twips
  s.U16(bold ? 0x0001 : 0x0000);  // bold (repeated below), not italic or struck out
  s.U16(0x7FFF);  // automatic colour
  s.U16(bold ? 700 : 400);
  s.U16(0);       // no super- or subscript
  s.U8(0);        // no underline
  s.U8(0);        // family
  s.U8(0);        // character set
  s.U8(0);
  s.ShortUnicodeString(QStringLiteral("Arial"));
  s.End();
}

void WriteFormat(Biff8Stream& s, std::uint16_t id, const QString& format) {
  s.Begin(kFormat);
  s.U16(id);
  s.UnicodeString(format);
  s.End();
}

void WriteStyleXf(Biff8Stream& s, bool normalStyle) {
  s.Begin(kXf);
  s.U16(kRegularFont);
  s.U16(kGeneralFormat);
  s.U16(0xFFF5);  // locked, style XF, no parent
  s.U8(0x20);     // aligned at the bottom
  s.U8(0);
  s.U8(0);
  s.U8(normalStyle ? 0x00 : 0xF4);  // the other style XFs leave all but the format to Normal
  s.U32(0);
  s.U32(0);
  s.U16(kXfPatternColours);
  s.End();
}

void WriteCellXf(Biff8Stream& s, const CellXf& xf, bool ownAttributes) {
  s.Begin(kXf);
  s.U16(xf.font);
  s.U16(xf.format);
  s.U16(0x0001);  // locked, cell XF, parent style XF 0 (Normal)
  s.U8(static_cast<std::uint8_t>(0x20 | (xf.centred ? 0x02 : 0x00)));
  s.U8(0);
  s.U8(0);
  s.U8(ownAttributes ? 0xFC : 0x00);  // number format, font, alignment, borders, fill, protection
  s.U32(0);
  s.U32(0);
  s.U16(kXfPatternColours);
  s.End();
}

void WriteNormalStyle(Biff8Stream& s) {
  s.Begin(kStyle);
  s.U16(0x8000);  // built-in style on style XF 0
  s.U8(0);        // Normal
  s.U8(0xFF);
  s.End();
}

void WriteBoundSheet(Biff8Stream& s, std::uint32_t bofPosition, const QString& name) {
  s.Begin(kBoundSheet);
  s.U32(bofPosition);
  s.U8(0);  // visible
  s.U8(0);  // worksheet
  s.ShortUnicodeString(name);
  s.End();
}

void WriteColInfo(Biff8Stream& s, int column, int width, std::uint16_t xf) {
  s.Begin(kColInfo);
  s.U16(static_cast<std::uint16_t>(column));
  s.U16(static_cast<std::uint16_t>(column));
  s.U16(static_cast<std::uint16_t>(width));
  s.U16(xf);
  s.U16(0);
  s.U16(0);
  s.End();
}

void WriteDimensions(Biff8Stream& s, int rows, int columns) {
  s.Begin(kDimensions);
  s.U32(0);
  s.U32(static_cast<std::uint32_t>(rows));  // one past the last row
  s.U16(0);
  s.U16(static_cast<std::uint16_t>(columns));  // one past the last column
  s.U16(0);
  s.End();
}

void WriteWindow2(Biff8Stream& s, bool activeSheet) {
  s.Begin(kWindow2);
  // grid lines, row and column headings, zeros, automatic grid colour, outline symbols;
  // the active sheet is also selected and shown
  s.U16(static_cast<std::uint16_t>(0x00B6 | (activeSheet ? 0x0600 : 0x0000)));
  s.U16(0);     // top row
  s.U16(0);     // left column
  s.U32(0x40);  // grid line colour: the window text colour
  s.U16(0);
  s.U16(0);
  s.U32(0);
  s.End();
}

void WriteLabelSst(Biff8Stream& s, int row, int column, std::uint16_t xf, std::uint32_t index) {
  s.Begin(kLabelSst);
  CellHeader(s, row, column, xf);
  s.U32(index);
  s.End();
}

void WriteNumber(Biff8Stream& s, int row, int column, std::uint16_t xf, double value) {
  s.Begin(kNumber);
  CellHeader(s, row, column, xf);
  s.F64(value);
  s.End();
}

void WriteRk(Biff8Stream& s, int row, int column, std::uint16_t xf, std::uint32_t rk) {
  s.Begin(kRk);
  CellHeader(s, row, column, xf);
  s.U32(rk);
  s.End();
}

void WriteBlank(Biff8Stream& s, int row, int column, std::uint16_t xf) {
  s.Begin(kBlank);
  CellHeader(s, row, column, xf);
  s.End();
}

double DecodeRk(std::uint32_t rk) {
  double value;
  if ((rk & 0x02) != 0) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    value = std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
  }
  return (rk & 0x01) != 0 ? value / 100.0 : value;
}

bool EncodeRk(double value, std::uint32_t* rk) {
  if (!std::isfinite(value)) return false;
  const auto same = [value](std::uint32_t candidate) {
    return std::bit_cast<std::uint64_t>(DecodeRk(candidate)) ==
           std::bit_cast<std::uint64_t>(value);
  };
  constexpr double kLimit = 536870912.0;  // 2^29: the 30-bit integers
  for (const bool hundredths : {false, true}) {
    const double scaled = hundredths ? value * 100.0 : value;
    const std::uint32_t flag = hundredths ? 0x01u : 0x00u;
    if (scaled >= -kLimit && scaled < kLimit && scaled == std::floor(scaled)) {
      const auto whole = static_cast<std::int32_t>(scaled);
      const std::uint32_t candidate = (static_cast<std::uint32_t>(whole) << 2) | 0x02u | flag;
      if (same(candidate)) {
        *rk = candidate;
        return true;
      }
    }
    const auto bits = std::bit_cast<std::uint64_t>(scaled);
    if ((bits & 0x3FFFFFFFFull) == 0) {
      const std::uint32_t candidate = static_cast<std::uint32_t>(bits >> 32) | flag;
      if (same(candidate)) {
        *rk = candidate;
        return true;
      }
    }
  }
  return false;
}

}  // namespace tolvar::biff8
