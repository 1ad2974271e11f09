// The BIFF8 records that the workbook writer uses, in one place: their ids, their layouts and
// their sizes. Every function writes one whole record.
#ifndef TOLVAR_OUTPUT_XLS_BIFF8_RECORDS_H_
#define TOLVAR_OUTPUT_XLS_BIFF8_RECORDS_H_

#include <QString>

#include <cstddef>
#include <cstdint>

#include "output/xls/biff8_stream.h"

namespace tolvar::biff8 {

enum RecordId : std::uint16_t {
  kBof = 0x0809,
  kEof = 0x000A,
  kCodePage = 0x0042,
  kWindow1 = 0x003D,
  kFont = 0x0031,
  kFormat = 0x041E,
  kXf = 0x00E0,
  kStyle = 0x0293,
  kBoundSheet = 0x0085,
  kSst = 0x00FC,
  kContinue = 0x003C,
  kExtSst = 0x00FF,
  kColInfo = 0x007D,
  kDimensions = 0x0200,
  kWindow2 = 0x023E,
  kLabelSst = 0x00FD,
  kNumber = 0x0203,
  kRk = 0x027E,
  kBlank = 0x0201,
};

enum class Substream : std::uint16_t { kGlobals = 0x0005, kWorksheet = 0x0010 };

// Limits of the format.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;
inline constexpr int kMaxCellChars = 32767;
inline constexpr int kMaxSheetNameChars = 31;

// Fonts: records 0 to 3 and then 5 on (index 4 is never used by the format).
inline constexpr std::uint16_t kRegularFont = 0;
inline constexpr std::uint16_t kBoldFont = 1;
inline constexpr int kFontRecords = 5;

// Number formats: 0 is General; formats of the workbook's own start at 164.
inline constexpr std::uint16_t kGeneralFormat = 0;
inline constexpr std::uint16_t kFirstCustomFormat = 164;

// XFs: 0 to 14 are the style XFs every workbook carries, 15 the default cell XF, and the
// writer's own cell XFs follow.
inline constexpr int kStyleXfs = 15;
inline constexpr std::uint16_t kDefaultCellXf = 15;
inline constexpr std::uint16_t kFirstCustomXf = 16;

// Sizes of the cell records, header included.
inline constexpr std::size_t kLabelSstBytes = 4 + 10;
inline constexpr std::size_t kNumberBytes = 4 + 14;
inline constexpr std::size_t kRkBytes = 4 + 10;
inline constexpr std::size_t kBlankBytes = 4 + 6;
// The records of a worksheet besides its cells: BOF, one COLINFO per column, DIMENSIONS,
// WINDOW2 and EOF.
inline constexpr std::size_t SheetFrameBytes(int columns) {
  return (4 + 16) + static_cast<std::size_t>(columns) * (4 + 12) + (4 + 14) + (4 + 18) + 4;
}

// The smallest Workbook stream; a shorter one is padded with zero bytes after the last EOF.
inline constexpr std::size_t kMinStreamBytes = 4096;

void WriteBof(Biff8Stream& s, Substream type);
void WriteEof(Biff8Stream& s);
void WriteCodePage(Biff8Stream& s);  // UTF-16: every string of the workbook is Unicode
void WriteWindow1(Biff8Stream& s);
void WriteFont(Biff8Stream& s, bool bold);
void WriteFormat(Biff8Stream& s, std::uint16_t id, const QString& format);
void WriteStyleXf(Biff8Stream& s, bool normalStyle);
struct CellXf {
  std::uint16_t font = kRegularFont;
  std::uint16_t format = kGeneralFormat;
  bool centred = false;
};
void WriteCellXf(Biff8Stream& s, const CellXf& xf, bool ownAttributes);
void WriteNormalStyle(Biff8Stream& s);
void WriteBoundSheet(Biff8Stream& s, std::uint32_t bofPosition, const QString& name);

// Width in 1/256 of the width of the character "0" in the default font.
void WriteColInfo(Biff8Stream& s, int column, int width, std::uint16_t xf);
void WriteDimensions(Biff8Stream& s, int rows, int columns);
void WriteWindow2(Biff8Stream& s, bool activeSheet);

void WriteLabelSst(Biff8Stream& s, int row, int column, std::uint16_t xf, std::uint32_t index);
void WriteNumber(Biff8Stream& s, int row, int column, std::uint16_t xf, double value);
void WriteRk(Biff8Stream& s, int row, int column, std::uint16_t xf, std::uint32_t rk);
void WriteBlank(Biff8Stream& s, int row, int column, std::uint16_t xf);

// The RK form of a number (a 30-bit integer or the top 30 bits of a double, either divided by
// 100 on reading), when it gives back exactly the same double; false when it does not.
bool EncodeRk(double value, std::uint32_t* rk);
double DecodeRk(std::uint32_t rk);

}  // namespace tolvar::biff8

#endif  // TOLVAR_OUTPUT_XLS_BIFF8_RECORDS_H_
