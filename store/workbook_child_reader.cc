/*
 * Runs the separate workbook reader program on a chosen file and turns its tab-separated standard
 * output into sheet cells, mapping every way the child can fail to a tolvar::Error that names the
 * file. ReadWorkbookFirstSheetInChild finds the program through WorkbookReaderProgram, starts it
 * with the format and the path, checks how it ended and only then hands the captured output to
 * ParseWorkbookReaderOutput. The parser works on any output string given to it directly. The
 * helpers split fields and read whole decimal or hexadecimal fields, refusing partial matches.
 */
#include "store/workbook_child_reader.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/child_process.h"
#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/program_path.h"
#include "core/text_file.h"

namespace tolvar {
namespace {

#ifdef _WIN32
constexpr const char* kProgramName = "tolvar-read-workbook.exe";
#else
constexpr const char* kProgramName = "tolvar-read-workbook";
#endif

// Failures about the workbook go through here as read errors on `file`, so they share one message
// form; `detail` stays empty unless a cause is known.
[[noreturn]] void Unreadable(const std::filesystem::path& file, ErrorKind kind,
                             const std::string& reason, const std::string& detail = {}) {
  throw FileErrorBecause(FileAction::kRead, file, kind, reason, detail);
}

// Cuts the first field off `line` and moves `line` past the tab; with no tab the rest is the field
// and `line` becomes empty, so "3\t0" yields "3", then "0", then "".
std::string_view NextField(std::string_view& line) {
  const std::size_t tab = line.find('\t');
  const std::string_view field = line.substr(0, tab);
  line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
  return field;
}

// Succeeds only when from_chars consumes every character: "12" passes, while "12x", " 12", "" and
// out-of-range values fail.
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Two hex digits per octet, so "4142" gives "AB"; an odd length or a bad pair fails, and an empty
// field succeeds with empty output.
bool ParseHex(std::string_view hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto result = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (result.ec != std::errc() || result.ptr != hex.data() + i + 2) return false;
    out += static_cast<char>(value);
  }
  return true;
}

// The last ErrorKind's value: a larger one is no kind this program knows.
constexpr int kLastErrorKind = static_cast<int>(ErrorKind::kMailRefused);

std::string FreeXlCodeReason(int code) {
  // FreeXL's codes (freexl.h) for a file that is no workbook of this kind: an invalid compound
  // document header or signature, no workbook stream.
  if (code == -7 || code == -10 || code == -17) {
    return Utf8ToCp1254("Excel 97-2003 çalışma kitabı değil ya da bozuk");
  }
  return Utf8ToCp1254("çalışma kitabı bozuk (FreeXL hata kodu ") + std::to_string(code) + ")";
}

}  // namespace

// Without the build path, the fallback is the name beside the running program even when it is
// absent, or the bare name when the running path is unknown; the caller's is_regular_file check
// then reports it missing.
std::filesystem::path WorkbookReaderProgram() {
  const std::filesystem::path running = RunningProgramPath();
  if (!running.empty()) {
    const std::filesystem::path beside = running.parent_path() / kProgramName;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(beside, ignored)) return beside;
  }
#ifdef TOLVAR_READ_WORKBOOK_BUILD_PATH
  return std::filesystem::path(TOLVAR_READ_WORKBOOK_BUILD_PATH);
#else
  return running.empty() ? std::filesystem::path(kProgramName)
                         : running.parent_path() / kProgramName;
#endif
}

// Lines end only at LF, and every line, the last too, must have one. After "E" any further line,
// even an empty one, is damage; at the end "E" must have been seen with no unterminated tail left.
// X and R lines never return: they throw the child's reason.
SheetCells ParseWorkbookReaderOutput(std::string_view output, const std::filesystem::path& file) {
  const std::string damaged = Utf8ToCp1254("okuyucu programın çıktısı bozuk");
  SheetCells cells;
  bool ended = false;
  std::size_t start = 0;
  while (start < output.size()) {
    const std::size_t end = output.find('\n', start);
    if (end == std::string_view::npos) break;  // a cut last line: no "E" follows
    std::string_view line = output.substr(start, end - start);
    start = end + 1;
    const std::string_view tag = NextField(line);
    if (ended) Unreadable(file, ErrorKind::kDamaged, damaged);
    // "E" followed by fields is not the end marker; it falls through and fails as a cell.
    if (tag == "E" && line.empty()) {
      ended = true;
      continue;
    }
    if (tag == "X") {
      int code = 0;
      if (!ParseWhole(line, code)) Unreadable(file, ErrorKind::kDamaged, damaged);
      // Even a well-formed code throws; FreeXlCodeReason only picks the message.
      Unreadable(file, ErrorKind::kDamaged, FreeXlCodeReason(code));
    }
    if (tag == "R") {
      int kind = 0;
      std::string rest;
      std::string detail;
      // The kind must lie within ErrorKind's known values so the cast below names a real kind; the
      // reason must be nonempty, the detail may be empty.
      if (!ParseWhole(NextField(line), kind) || kind < 0 || kind > kLastErrorKind ||
          !ParseHex(NextField(line), rest) || !ParseHex(line, detail) || rest.empty()) {
        Unreadable(file, ErrorKind::kDamaged, damaged);
      }
      // Rethrows the reader's refusal with its kind and detail, the message prefixed by the quoted
      // path.
      throw Error(static_cast<ErrorKind>(kind), "\"" + PathText(file) + "\" " + rest, detail);
    }
    SheetCell cell;
    const std::string_view row = NextField(line);
    const std::string_view column = NextField(line);
    // Rows are 1-based, so row 0 is refused like an unparsable field.
    if (!ParseWhole(row, cell.row) || !ParseWhole(column, cell.column) || cell.row == 0) {
      Unreadable(file, ErrorKind::kDamaged, damaged);
    }
    if (tag == "N") {
      cell.kind = SheetCell::Kind::kNumber;
      if (!ParseWhole(line, cell.number)) Unreadable(file, ErrorKind::kDamaged, damaged);
    } else if (tag == "T") {
      cell.kind = SheetCell::Kind::kText;
      if (!ParseHex(line, cell.text)) Unreadable(file, ErrorKind::kDamaged, damaged);
    } else {
      Unreadable(file, ErrorKind::kDamaged, damaged);
    }
    cells.push_back(std::move(cell));
  }
  // A cut line after "E" leaves start short of the output's size, so truncated output is damaged.
  if (!ended || start != output.size()) Unreadable(file, ErrorKind::kDamaged, damaged);
  return cells;
}

SheetCells ReadWorkbookFirstSheetInChild(const std::filesystem::path& file, WorkbookFormat format,
                                         std::chrono::milliseconds timeout) {
  std::error_code error;
  // exists with an error code does not throw; a failed check counts as a missing file.
  if (!std::filesystem::exists(file, error)) {
    throw FileError(FileAction::kOpen, file, ErrorKind::kFileNotFound);
  }
  const std::filesystem::path program = WorkbookReaderProgram();
  if (!std::filesystem::is_regular_file(program, error)) {
    Unreadable(file, ErrorKind::kFileNotFound,
               Utf8ToCp1254("okuyucu program bulunamadı (") + PathText(program) + ")");
  }
  ChildLimits limits;
  limits.timeout = timeout;
  limits.maxErrors = 400;
  ChildResult child;
  try {
    child =
        RunChildProcess(program, {format == WorkbookFormat::kXls ? "xls" : "xlsx", file}, limits);
  } catch (const Error& e) {
    // A failure to start is reported as kOther on the workbook, keeping the runner's detail.
    Unreadable(file, ErrorKind::kOther, Utf8ToCp1254("okuyucu program başlatılamadı"), e.detail());
  }
  // Timeout and crash are checked before any parsing, so partial output from such a child is never
  // read as cells.
  if (child.end == ChildResult::End::kTimedOut) {
    Unreadable(file, ErrorKind::kTimeout,
               Utf8ToCp1254("çalışma kitabı okunurken okuyucu program zamanında bitmedi"));
  }
  if (child.end == ChildResult::End::kCrashed) {
    Unreadable(file, ErrorKind::kDamaged,
               Utf8ToCp1254("çalışma kitabı okunurken okuyucu program çöktü"),
               Utf8ToCp1254(child.errors));
  }
  // Hundreds of megabytes of cells: no price list is that long.
  if (child.outputCut) {
    Unreadable(file, ErrorKind::kDamaged, Utf8ToCp1254("okuyucu programın çıktısı bozuk"));
  }
  // Status 3 is the reader's refusal, and parsing its X or R line throws that reason; output that
  // parses as plain cells instead falls through to the status check below.
  if (child.status == 3) {
    ParseWorkbookReaderOutput(child.output, file);  // throws with the reader's reason
  }
  if (child.status != 0) {
    Unreadable(
        file, ErrorKind::kDamaged,
        Utf8ToCp1254("okuyucu program hata durumuyla bitti (") + std::to_string(child.status) + ")",
        Utf8ToCp1254(child.errors));
  }
  // Only status 0 reaches here; a malformed line still fails as damage.
  return ParseWorkbookReaderOutput(child.output, file);
}

}  // namespace tolvar
