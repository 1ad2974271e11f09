#include "core/line_reader.h"

#include <cerrno>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/text_file.h"

namespace tolvar {
namespace {

constexpr std::size_t kChunk = 1 << 20;

// Line breaks in a block: every LF and every CR that no LF follows (a CR LF pair ends one line).
// Sixteen octets at a time where the processor has SSE2 (every x86-64 one).
std::size_t CountBreaks(const char* p, std::size_t n) {
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Each of the sixteen lanes counts its breaks (at most 2 per step) for up to 127 steps, then
  // the lanes are summed.
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i zero = _mm_setzero_si128();
  __m128i lanes = zero;
  int steps = 0;
  for (; i + 17 <= n; i += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    const __m128i lfs = _mm_cmpeq_epi8(here, lf);
    const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr));
    lanes = _mm_sub_epi8(_mm_sub_epi8(lanes, lfs), lone);  // a match is -1
    if (++steps == 127) {
      const __m128i sums = _mm_sad_epu8(lanes, zero);
      count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) +
                                        _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
      lanes = zero;
      steps = 0;
    }
  }
  const __m128i sums = _mm_sad_epu8(lanes, zero);
  count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) +
                                    _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
#endif
  for (; i < n; ++i) {
    if (p[i] == '\n') {
      ++count;
    } else if (p[i] == '\r' && !(i + 1 < n && p[i + 1] == '\n')) {
      ++count;
    }
  }
  return count;
}

std::size_t Find(const std::vector<char>& buffer, std::size_t from, std::size_t end, char c) {
  const void* at = std::memchr(buffer.data() + from, c, end - from);
  return at == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(at) - buffer.data());
}

}  // namespace

LineReader::LineReader(const std::filesystem::path& path)
    : path_(path), file_(OpenForReading(path)), buffer_(kChunk) {}

LineReader::~LineReader() { std::fclose(file_); }

std::size_t LineReader::Read(char* into, std::size_t size) {
  errno = 0;
  const std::size_t n = std::fread(into, 1, size, file_);
  if (n < size && std::ferror(file_)) throw FileErrorFromErrno(FileAction::kRead, path_, errno);
  return n;
}

void LineReader::Rewind() {
  if (std::fseek(file_, 0, SEEK_SET) != 0) throw FileErrorFromErrno(FileAction::kRead, path_, errno);
  begin_ = end_ = 0;
  eof_ = false;
  scanned_ = false;
}

void LineReader::Survey() {
  if (surveyed_) return;
  Utf8Survey utf8;
  bool bom = false;
  if (std::fseek(file_, 0, SEEK_SET) != 0) {
    // A pipe: it can be read only once, so it is read whole and the lines are cut from memory.
    seekable_ = false;
    std::size_t size = 0;
    for (;;) {
      if (size == buffer_.size()) Grow();
      const std::size_t n = Read(buffer_.data() + size, buffer_.size() - size);
      if (n == 0) break;
      size += n;
    }
    begin_ = 0;
    end_ = size;
    eof_ = true;
    scanned_ = false;
    const std::string_view all(buffer_.data(), size);
    if (all.find('\0') != std::string_view::npos) {
      throw FileError(FileAction::kRead, path_, ErrorKind::kNotText);
    }
    lines_ = CountBreaks(all.data(), all.size());
    if (!all.empty() && all.back() != '\r' && all.back() != '\n') ++lines_;
    bom = all.substr(0, kUtf8Bom.size()) == kUtf8Bom;
    utf8.Feed(all);
  } else {
    Rewind();
    std::size_t lines = 0;
    char last = '\0';  // the last octet of the previous block
    bool any = false;
    for (;;) {
      const std::size_t n = Read(buffer_.data(), buffer_.size());
      if (n == 0) break;
      const char* p = buffer_.data();
      // No text list holds NUL: a file with one is binary, whatever else it holds.
      if (std::memchr(p, '\0', n) != nullptr) {
        throw FileError(FileAction::kRead, path_, ErrorKind::kNotText);
      }
      if (!any) bom = std::string_view(p, n).substr(0, kUtf8Bom.size()) == kUtf8Bom;
      utf8.Feed(std::string_view(p, n));
      lines += CountBreaks(p, n);
      // A CR LF pair split between two blocks was counted as two breaks.
      if (last == '\r' && p[0] == '\n') --lines;
      last = p[n - 1];
      any = true;
    }
    if (any && last != '\r' && last != '\n') ++lines;  // a last line without a break
    lines_ = lines;
    Rewind();
  }
  encoding_ = bom ? ListEncoding::kUtf8WithBom : utf8.Encoding();
  surveyed_ = true;
}

void LineReader::Restart() {
  if (seekable_) {
    Rewind();
  } else {
    begin_ = 0;
    scanned_ = false;
  }
  atStart_ = true;
  lineNumber_ = 0;
  invalidUtf8Lines_.clear();
}

void LineReader::Grow() {
  try {
    buffer_.resize(buffer_.size() * 2);
  } catch (const std::bad_alloc&) {
    throw FileError(FileAction::kRead, path_, ErrorKind::kOutOfMemory);
  } catch (const std::length_error&) {
    throw FileError(FileAction::kRead, path_, ErrorKind::kOutOfMemory);
  }
}

std::size_t LineReader::CountLines() {
  if (surveyed_) {
    Restart();
  } else {
    Survey();
  }
  return lines_;
}

ListEncoding LineReader::encoding() {
  Survey();
  return encoding_;
}

bool LineReader::Refill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) Grow();  // one very long line
  const std::size_t n = Read(buffer_.data() + end_, buffer_.size() - end_);
  if (n == 0) eof_ = true;
  end_ += n;
  scanned_ = false;
  return n > 0;
}

bool LineReader::NextLine(std::string_view& line) {
  Survey();
  if (!NextRawLine(line)) return false;
  if (atStart_ && encoding_ == ListEncoding::kUtf8WithBom) line.remove_prefix(kUtf8Bom.size());
  atStart_ = false;
  ++lineNumber_;
  if (encoding_ != ListEncoding::kCp1254) {
    std::size_t invalid = 0;
    converted_ = Utf8ToCp1254(line, invalid);
    if (invalid != 0) invalidUtf8Lines_.push_back(lineNumber_);
    line = converted_;
  }
  return true;
}

bool LineReader::NextRawLine(std::string_view& line) {
  for (;;) {
    if (!scanned_) {
      nextLf_ = Find(buffer_, begin_, end_, '\n');
      nextCr_ = Find(buffer_, begin_, end_, '\r');
      scanned_ = true;
    }
    if (nextLf_ < begin_) nextLf_ = Find(buffer_, begin_, end_, '\n');
    if (nextCr_ < begin_) nextCr_ = Find(buffer_, begin_, end_, '\r');
    const std::size_t stop = nextLf_ < nextCr_ ? nextLf_ : nextCr_;
    if (stop < end_) {
      const bool cr = stop == nextCr_;
      if (cr && stop + 1 == end_ && !eof_) {
        // A CR at the end of what was read: whether a LF follows decides where the line ends.
        if (Refill() || eof_) continue;
      }
      line = std::string_view(buffer_.data() + begin_, stop - begin_);
      begin_ = stop + 1;
      if (cr && begin_ < end_ && buffer_[begin_] == '\n') ++begin_;
      return true;
    }
    if (Refill()) continue;
    if (begin_ < end_) {
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
    return false;
  }
}

}  // namespace tolvar
