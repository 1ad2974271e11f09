// LineReader: a text file read in chunks and cut into lines, without holding the whole file.
//
// Lines end at CR LF, CR or LF; a break at the very end of the file starts no further line
// (the same rule as ForEachLine in core/stock_loss_list.h). A line is handed out as a view into
// the reader's buffer, valid until the next call. Memory stays at one chunk (1 MiB) unless a
// single line is longer.
//
// Before the first line the file is surveyed in one sweep: its lines are counted, a file that
// holds a NUL octet is refused (tolvar::Error kNotText naming it: no text list holds one), and
// its encoding is told by the rule of core/list_encoding.h. Lines of a UTF-8 file come out
// converted to Windows-1254, without the byte order mark; the reader notes the lines that held
// an ill-formed part (each one "?" in the line). A pipe, which can be read only once,
// is read whole into memory by the survey.
#ifndef TOLVAR_CORE_LINE_READER_H_
#define TOLVAR_CORE_LINE_READER_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/list_encoding.h"

namespace tolvar {

class LineReader {
 public:
  // Opens the file. Throws tolvar::Error (core/file_error.h) naming the file and the reason
  // when it cannot be opened.
  explicit LineReader(const std::filesystem::path& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The number of lines of the whole file, counted in one sweep over it; the next NextLine()
  // starts again at the first line. Throws tolvar::Error naming the file when reading fails or
  // the file is not text.
  std::size_t CountLines();

  // How the file's octets are taken (surveys the file when it has not been yet).
  ListEncoding encoding();

  // The next line in Windows-1254, or false at the end of the file. Throws tolvar::Error naming
  // the file when reading fails or the file is not text.
  bool NextLine(std::string_view& line);

  // The 1-based numbers, in order, of the lines handed out since the first line that held
  // ill-formed UTF-8 (none for a list taken as Windows-1254).
  const std::vector<std::uint64_t>& InvalidUtf8Lines() const { return invalidUtf8Lines_; }

 private:
  void Survey();
  void Restart();
  void Grow();
  bool NextRawLine(std::string_view& line);
  // Keeps the unread part, reads more behind it; false when the file had nothing more.
  bool Refill();
  std::size_t Read(char* into, std::size_t size);
  void Rewind();

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first unread octet
  std::size_t end_ = 0;    // end of the octets read
  bool eof_ = false;
  // Where the next LF and CR at or after begin_ are (end_ when there is none in the buffer),
  // so that no octet is searched twice.
  std::size_t nextLf_ = 0;
  std::size_t nextCr_ = 0;
  bool scanned_ = false;
  bool surveyed_ = false;
  bool seekable_ = true;
  bool atStart_ = true;
  std::size_t lines_ = 0;
  ListEncoding encoding_ = ListEncoding::kCp1254;
  std::string converted_;  // the current line, when it had to be converted
  std::uint64_t lineNumber_ = 0;  // of the line handed out last
  std::vector<std::uint64_t> invalidUtf8Lines_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_LINE_READER_H_
