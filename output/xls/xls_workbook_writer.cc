/*
 * Writes a sheet source as an Excel 97-2003 BIFF8 workbook inside a compound document.
 * WriteWorkbookStream reads the source twice. PlanWorkbook walks every cell to collect the
 * formats, the XFs, the shared strings, the column widths and each sheet's byte size. The globals
 * are then written to a measuring stream so that every sheet's offset is known for BOUNDSHEET, and
 * after that the globals and sheets are written for real, with each position checked against the
 * plan. XlsWorkbookWriter::Write does all this in a temporary file, which replaces the target only
 * once every stage has finished.
 */
#include "output/xls/xls_workbook_writer.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/file_replacement.h"
#include "output/xls/biff8_records.h"
#include "output/xls/excel_number_format.h"
#include "output/unicode_text.h"
#include "output/xls/xls_string_table.h"

namespace tolvar {
namespace {

// Rows of a sheet after its caption row.
constexpr int kLinesPerSheet = biff8::kMaxRows - 1;
// The progress callback fires every 4096 lines and on the last one, rather than on every line.
constexpr int kProgressStep = 4096;

// How a cell is written.
enum class CellRecord { kLabelSst, kNumber, kRk, kBlank };

// Planning and writing both pick records here, so the sizes counted in the plan match the bytes
// written. Empty texts and non-finite numbers become BLANK records. A number that EncodeRk accepts
// takes the compact RK record; any other number takes a full NUMBER record.
CellRecord RecordFor(const SheetCell& cell, std::uint32_t* rk) {
  switch (cell.kind) {
    case SheetCell::Kind::kText:
      return cell.text.isEmpty() ? CellRecord::kBlank : CellRecord::kLabelSst;
    case SheetCell::Kind::kNumber:
      if (!std::isfinite(cell.number)) return CellRecord::kBlank;
      return biff8::EncodeRk(cell.number, rk) ? CellRecord::kRk : CellRecord::kNumber;
    case SheetCell::Kind::kEmpty:
      break;
  }
  return CellRecord::kBlank;
}

// Byte sizes for each record kind, added up per sheet so the offsets are known before anything is
// written.
std::size_t RecordBytes(CellRecord record) {
  switch (record) {
    case CellRecord::kLabelSst: return biff8::kLabelSstBytes;
    case CellRecord::kNumber: return biff8::kNumberBytes;
    case CellRecord::kRk: return biff8::kRkBytes;
    case CellRecord::kBlank: return biff8::kBlankBytes;
  }
  return 0;
}

QString SheetNameBase(const QString& name) {
  QString base;
  for (QChar c : name) {
    // Characters that sheet names forbid, and control characters, become underscores.
    base += QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20 ? QChar(u'_') : c;
  }
  base = base.trimmed();
  // A sheet name may not begin or end with an apostrophe.
  while (base.startsWith(u'\'')) base.remove(0, 1);
  while (base.endsWith(u'\'')) base.chop(1);
  // A name left empty after cleaning falls back to a fixed default.
  return base.isEmpty() ? QStringLiteral("Sayfa") : base;
}

QString SheetName(const QString& base, int sheet) {
  // Sheet 0 has no suffix and sheet 1 gets " (2)". The base is shortened by the suffix's length so
  // the whole name stays within kMaxSheetNameChars and the suffix is never cut.
  const QString suffix = sheet == 0 ? QString() : QStringLiteral(" (%1)").arg(sheet + 1);
  return base.left(biff8::kMaxSheetNameChars - suffix.size()) + suffix;
}

// One per source column: the XF ids chosen for body and footer cells, and the widest content,
// which later sets the column width.
struct ColumnPlan {
  std::uint16_t bodyXf = biff8::kDefaultCellXf;
  std::uint16_t footerXf = biff8::kDefaultCellXf;
  QString bodyFormat;    // display formats, for the widths
  QString footerFormat;
  int chars = 0;         // the longest content, in characters
};

// Everything the writer needs to know before the first byte: the formats, the strings, the
// widths and the size of every sheet.
struct Plan {
  int columns = 0;
  int rows = 0;
  int lines = 0;  // rows and the footer
  bool footer = false;
  // Never less than one, so a source without rows still gets a single sheet holding its captions.
  int sheets = 1;
  QString sheetName;
  std::vector<ColumnPlan> cols;
  std::uint16_t captionXf = biff8::kDefaultCellXf;
  std::vector<QString> formats;                 // Excel formats from 164 on
  std::vector<biff8::CellXf> xfs;               // cell XFs from 16 on
  XlsStringTable strings;
  std::uint32_t references = 0;                 // LABELSST cells
  // One total per sheet: the frame bytes plus every cell record counted during planning, including
  // the caption row.
  std::vector<std::uint64_t> sheetBytes;

  // Identical Excel formats share one id. An id is kFirstCustomFormat plus the format's position
  // in formats, and position is taken before push_back, so a new format gets the index it is about
  // to occupy.
  std::uint16_t FormatId(const QString& displayFormat) {
    const QString excel = ExcelNumberFormat(displayFormat);
    if (excel.isEmpty()) return biff8::kGeneralFormat;
    const auto it = std::find(formats.begin(), formats.end(), excel);
    const auto position = static_cast<std::size_t>(it - formats.begin());
    if (it == formats.end()) formats.push_back(excel);
    return static_cast<std::uint16_t>(biff8::kFirstCustomFormat + position);
  }
  // A linear search makes equal font, format and alignment reuse one XF; a new combination gets
  // the next id after those already stored.
  std::uint16_t Xf(const biff8::CellXf& xf) {
    for (std::size_t i = 0; i < xfs.size(); ++i) {
      if (xfs[i].font == xf.font && xfs[i].format == xf.format && xfs[i].centred == xf.centred) {
        return static_cast<std::uint16_t>(biff8::kFirstCustomXf + i);
      }
    }
    xfs.push_back(xf);
    return static_cast<std::uint16_t>(biff8::kFirstCustomXf + xfs.size() - 1);
  }
};

SheetCell LineCell(const SheetSource& source, const Plan& plan, int line, int column) {
  // Any line past the last data row is the footer, which exists only when plan.footer is set.
  return line < plan.rows ? source.Cell(line, column) : source.FooterCell(column);
}

class ProgressCounter {
 public:
  ProgressCounter(const WriteProgress& progress, int total)
      : progress_(progress), total_(total) {}
  void Line() {
    ++done_;
    // Reports done out of a total that covers both passes over the source.
    if (progress_ && (done_ % kProgressStep == 0 || done_ == total_)) progress_(done_, total_);
  }

 private:
  const WriteProgress& progress_;
  int total_;
  int done_ = 0;
};

// Must see exactly the cells that WriteSheet will see later; any difference shows up as a position
// mismatch or a missing string.
void PlanWorkbook(const SheetSource& source, Plan& plan, ProgressCounter& progress) {
  plan.columns = source.ColumnCount();
  if (plan.columns > biff8::kMaxColumns) {
    throw Error(ErrorKind::kTooManyColumns,
                "Excel 97-2003 " + Utf8ToCp1254("çalışma kitabı en çok ") +
                    std::to_string(biff8::kMaxColumns) + Utf8ToCp1254(" sütun alır"));
  }
  // A negative row count is treated as zero.
  plan.rows = std::max(0, source.RowCount());
  // The footer is planned only when there is at least one row, as the contract requires.
  plan.footer = plan.rows > 0 && source.HasFooter();
  plan.lines = plan.rows + (plan.footer ? 1 : 0);
  // Ceiling division: 0 lines still give 1 sheet, and kLinesPerSheet + 1 lines give 2.
  plan.sheets = std::max(1, (plan.lines + kLinesPerSheet - 1) / kLinesPerSheet);
  plan.sheetName = SheetNameBase(source.SheetName());
  plan.cols.resize(static_cast<std::size_t>(plan.columns));
  plan.captionXf = plan.Xf({biff8::kBoldFont, biff8::kGeneralFormat, true});
  // Every sheet starts from the fixed frame size for this column count; cell records are added to
  // it below.
  plan.sheetBytes.assign(static_cast<std::size_t>(plan.sheets), biff8::SheetFrameBytes(plan.columns));

  for (int c = 0; c < plan.columns; ++c) {
    ColumnPlan& col = plan.cols[static_cast<std::size_t>(c)];
    col.bodyFormat = source.NumberFormat(c);
    col.footerFormat = source.FooterFormat(c);
    col.bodyXf = plan.Xf({biff8::kRegularFont, plan.FormatId(col.bodyFormat), false});
    col.footerXf = plan.Xf({biff8::kBoldFont, plan.FormatId(col.footerFormat), false});
    const QString caption = CellText(source.Caption(c));
    col.chars = static_cast<int>(caption.size()) + 1;  // bold is wider
    // Each sheet repeats the caption row, so each non-empty caption is counted once per sheet as a
    // reference and as a LABELSST record.
    for (int sheet = 0; sheet < plan.sheets; ++sheet) {
      if (caption.isEmpty()) {
        plan.sheetBytes[static_cast<std::size_t>(sheet)] += biff8::kBlankBytes;
      } else {
        plan.strings.Add(caption);
        ++plan.references;
        plan.sheetBytes[static_cast<std::size_t>(sheet)] += biff8::kLabelSstBytes;
      }
    }
  }

  for (int line = 0; line < plan.lines; ++line) {
    // line / kLinesPerSheet picks the sheet the line lands in, using the same split WriteSheet
    // uses.
    std::uint64_t& bytes = plan.sheetBytes[static_cast<std::size_t>(line / kLinesPerSheet)];
    const bool footer = line >= plan.rows;
    for (int c = 0; c < plan.columns; ++c) {
      ColumnPlan& col = plan.cols[static_cast<std::size_t>(c)];
      const SheetCell cell = LineCell(source, plan, line, c);
      std::uint32_t rk = 0;
      const CellRecord record = RecordFor(cell, &rk);
      bytes += RecordBytes(record);
      if (record == CellRecord::kLabelSst) {
        plan.strings.Add(cell.text);
        ++plan.references;
        // Text widths are capped at 255 characters, the same cap WriteSheet applies to widths.
        col.chars = std::max(col.chars, static_cast<int>(std::min<qsizetype>(cell.text.size(), 255)));
      } else if (record != CellRecord::kBlank) {
        // Numbers are measured in the format they will be shown with; a footer number gets one
        // more character for bold.
        col.chars = std::max(
            col.chars, ShownNumberLength(cell.number, footer ? col.footerFormat : col.bodyFormat) +
                           (footer ? 1 : 0));
      }
    }
    progress.Line();
  }
}

// The record order here is what WriteWorkbookStream measures, so the measuring pass and the real
// pass must run this same code.
void WriteGlobals(Biff8Stream& s, const Plan& plan, const std::vector<std::uint64_t>& sheetAt) {
  biff8::WriteBof(s, biff8::Substream::kGlobals);
  biff8::WriteCodePage(s);
  biff8::WriteWindow1(s);
  for (int i = 0; i < biff8::kFontRecords; ++i) {
    biff8::WriteFont(s, i == biff8::kBoldFont);
  }
  for (std::size_t i = 0; i < plan.formats.size(); ++i) {
    biff8::WriteFormat(s, static_cast<std::uint16_t>(biff8::kFirstCustomFormat + i),
                       plan.formats[i]);
  }
  for (int i = 0; i < biff8::kStyleXfs; ++i) biff8::WriteStyleXf(s, i == 0);
  // The default cell XF comes before the plan's XFs, and those follow in vector order, which is
  // the order behind the ids Plan::Xf returned.
  biff8::WriteCellXf(s, {}, false);
  for (const biff8::CellXf& xf : plan.xfs) biff8::WriteCellXf(s, xf, true);
  biff8::WriteNormalStyle(s);
  for (int sheet = 0; sheet < plan.sheets; ++sheet) {
    // In the measuring pass every offset is zero. Only the values change in the real pass, not the
    // record sizes, so the measured length still holds.
    biff8::WriteBoundSheet(s, static_cast<std::uint32_t>(sheetAt[static_cast<std::size_t>(sheet)]),
                           SheetName(plan.sheetName, sheet));
  }
  plan.strings.Write(s, plan.references);
  biff8::WriteEof(s);
}

void WriteCell(Biff8Stream& s, const Plan& plan, int row, int column, std::uint16_t xf,
               const SheetCell& cell) {
  std::uint32_t rk = 0;
  switch (RecordFor(cell, &rk)) {
    case CellRecord::kLabelSst:
      // IndexOf throws when a text was never planned, which happens only when the source gave
      // different text on this pass.
      biff8::WriteLabelSst(s, row, column, xf, plan.strings.IndexOf(cell.text));
      break;
    case CellRecord::kNumber:
      biff8::WriteNumber(s, row, column, xf, cell.number);
      break;
    case CellRecord::kRk:
      biff8::WriteRk(s, row, column, xf, rk);
      break;
    case CellRecord::kBlank:
      biff8::WriteBlank(s, row, column, xf);
      break;
  }
}

void WriteSheet(Biff8Stream& s, const SheetSource& source, const Plan& plan, int sheet,
                ProgressCounter& progress) {
  const int firstLine = sheet * kLinesPerSheet;
  const int lastLine = std::min(plan.lines, firstLine + kLinesPerSheet);
  biff8::WriteBof(s, biff8::Substream::kWorksheet);
  for (int c = 0; c < plan.columns; ++c) {
    const ColumnPlan& col = plan.cols[static_cast<std::size_t>(c)];
    // Adds two characters of padding and keeps the result within 6 .. 255. The width is written in
    // 1/256 of a character, so 10 content characters give 12 * 256 = 3072.
    const int chars = std::clamp(col.chars + 2, 6, 255);
    biff8::WriteColInfo(s, c, chars * 256, biff8::kDefaultCellXf);
  }
  // The row count includes the caption row that opens every sheet.
  biff8::WriteDimensions(s, 1 + lastLine - firstLine, plan.columns);
  for (int c = 0; c < plan.columns; ++c) {
    // Captions are cut the same way as in planning, so IndexOf finds them in the string table.
    WriteCell(s, plan, 0, c, plan.captionXf, SheetCell::Text(CellText(source.Caption(c))));
  }
  for (int line = firstLine; line < lastLine; ++line) {
    const bool footer = line >= plan.rows;
    // Sheet-local rows start at 1, below the captions, so the first line of sheet 1 lands on row 1
    // again.
    const int row = 1 + line - firstLine;
    for (int c = 0; c < plan.columns; ++c) {
      const ColumnPlan& col = plan.cols[static_cast<std::size_t>(c)];
      WriteCell(s, plan, row, c, footer ? col.footerXf : col.bodyXf,
                LineCell(source, plan, line, c));
    }
    progress.Line();
  }
  // Only the first sheet passes true.
  biff8::WriteWindow2(s, sheet == 0);
  biff8::WriteEof(s);
}

void CheckPosition(const Biff8Stream& s, std::uint64_t expected) {
  if (s.Position() != expected) {
    // Reached when a sheet does not begin or end where the plan's byte sizes put it.
    throw std::logic_error("the sheet source changed while the workbook was written");
  }
}

}  // namespace

void WriteWorkbookStream(const SheetSource& source, ByteSink& sink,
                         const WriteProgress& progress) {
  Plan plan;
  const int rows = std::max(0, source.RowCount());
  const int lines = rows + (rows > 0 && source.HasFooter() ? 1 : 0);
  // The total counts each line twice, once for planning and once for writing, so progress reaches
  // its end only when the last sheet is done.
  ProgressCounter counter(progress, 2 * lines);
  PlanWorkbook(source, plan, counter);

  // Where each sheet begins: the globals are written once without a sink to measure them.
  std::vector<std::uint64_t> sheetAt(static_cast<std::size_t>(plan.sheets), 0);
  {
    // A stream without a sink only counts bytes, which gives the size of the globals.
    Biff8Stream measure(nullptr);
    WriteGlobals(measure, plan, sheetAt);
    std::uint64_t at = measure.Position();
    for (int sheet = 0; sheet < plan.sheets; ++sheet) {
      sheetAt[static_cast<std::size_t>(sheet)] = at;
      at += plan.sheetBytes[static_cast<std::size_t>(sheet)];
    }
    // BOUNDSHEET stores sheet offsets as 32-bit values, so larger workbooks are refused before any
    // byte reaches the sink.
    if (at > 0xFFFFFFFFull) throw std::length_error("workbook larger than 4 GB");
  }

  Biff8Stream s(&sink);
  WriteGlobals(s, plan, sheetAt);
  for (int sheet = 0; sheet < plan.sheets; ++sheet) {
    CheckPosition(s, sheetAt[static_cast<std::size_t>(sheet)]);
    WriteSheet(s, source, plan, sheet, counter);
  }
  CheckPosition(s, sheetAt.back() + plan.sheetBytes.back());
  // Short streams are padded up to kMinStreamBytes after the last sheet's position has been
  // checked.
  if (s.Position() < biff8::kMinStreamBytes) {
    s.Padding(static_cast<std::size_t>(biff8::kMinStreamBytes - s.Position()));
  }
  s.Flush();
}

// ---------------------------------------------------------------------------------------------
// The file: a compound document in a temporary file, renamed over the target when complete.

namespace {

// The library's failure as an error naming the file, its own text as the detail.
Error GsfError(GsfOutput* output, const std::filesystem::path& target) {
  // A null output, or an error without a message, yields an empty detail text.
  const GError* error = output != nullptr ? gsf_output_error(output) : nullptr;
  return FileError(FileAction::kWrite, target, ErrorKind::kIoError,
                   error != nullptr && error->message != nullptr ? error->message : "");
}

// Writes to a libgsf output and turns its failures into errors.
class GsfStreamSink : public ByteSink {
 public:
  GsfStreamSink(GsfOutput* output, const std::filesystem::path& target)
      : output_(output), target_(target) {}
  void Write(const std::uint8_t* data, std::size_t size) override {
    // A failed write throws at once, carrying the library's message for this output.
    if (!gsf_output_write(output_, size, data)) throw GsfError(output_, target_);
  }

 private:
  GsfOutput* output_;
  const std::filesystem::path& target_;
};

// The compound document around the Workbook stream, over an open file.
class CompoundDocument {
 public:
  CompoundDocument(std::FILE* file, const std::filesystem::path& name,
                   const std::filesystem::path& target)
      : target_(target) {
    // The function-local static runs gsf_init exactly once, the first time a document is created.
    static const bool initialised = (gsf_init(), true);
    (void)initialised;
    // The library takes the name as UTF-8, so the path is converted through UTF-16.
    const std::string utf8 = QString::fromStdU16String(name.u16string()).toStdString();
    file_ = gsf_output_stdio_new_FILE(utf8.c_str(), file, TRUE);  // the caller closes `file`
    if (file_ != nullptr) ole_ = gsf_outfile_msole_new(file_);
    if (ole_ != nullptr) stream_ = gsf_outfile_new_child(ole_, "Workbook", FALSE);
    // A failure at any of the three steps releases whatever was created and throws.
    if (stream_ == nullptr) {
      Release();
      throw GsfError(nullptr, target_);
    }
  }
  ~CompoundDocument() { Release(); }
  CompoundDocument(const CompoundDocument&) = delete;
  CompoundDocument& operator=(const CompoundDocument&) = delete;

  GsfOutput* stream() const { return stream_; }

  // Finishes the stream, the directory and the file, in that order (closing the document
  // closes the file too).
  void Close() {
    for (GsfOutput* output : {stream_, GSF_OUTPUT(ole_), file_}) {
      // Outputs already closed are skipped, and a failed close throws with that output's own
      // error.
      if (gsf_output_is_closed(output)) continue;
      if (!gsf_output_close(output)) throw GsfError(output, target_);
    }
  }

 private:
  void Release() {
    // Closes whatever is still open, ignoring failures, and drops every reference. Because the
    // destructor calls it, an exception thrown mid-write leaves nothing open.
    for (GsfOutput* output : {stream_, GSF_OUTPUT(ole_), file_}) {
      if (output == nullptr) continue;
      if (!gsf_output_is_closed(output)) gsf_output_close(output);
      g_object_unref(output);
    }
    stream_ = nullptr;
    ole_ = nullptr;
    file_ = nullptr;
  }

  // Refers to the caller's path, so the caller's path must outlive the document.
  const std::filesystem::path& target_;
  GsfOutput* file_ = nullptr;
  GsfOutfile* ole_ = nullptr;
  GsfOutput* stream_ = nullptr;
};

}  // namespace

void XlsWorkbookWriter::Write(const SheetSource& source, const std::filesystem::path& target,
                              const WriteProgress& progress) {
  // The workbook goes to a temporary file; the target is replaced only when Commit is reached.
  FileReplacement out(target);
  try {
    {
      // The inner scope destroys the document and the sink before Check runs.
      CompoundDocument document(out.file(), out.temporaryPath(), target);
      GsfStreamSink sink(document.stream(), target);
      WriteWorkbookStream(source, sink, progress);
      document.Close();
    }
    out.Check();
  } catch (const Error& e) {
    // The column limit is not a file fault, so it is rethrown as a write error carrying the
    // original message.
    if (e.kind() == ErrorKind::kTooManyColumns) {
      throw FileErrorBecause(FileAction::kWrite, target, e.kind(), e.message());
    }
    // The file's own error (a full disk) says more than the library's text.
    out.Check();
    throw;
  } catch (const std::exception& e) {
    // The sheet source failed.
    throw FileError(FileAction::kWrite, target, ErrorKind::kIoError, e.what());
  }
  // Reached only when every stage above succeeded, so a failed write never replaces the target.
  out.Commit();
}

}  // namespace tolvar
