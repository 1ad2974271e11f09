// SurveyedList: a stock-loss list whose reader is opened and surveyed (lines counted, NUL
// octets refused, encoding told; see core/line_reader.h) ahead of its pass, so that the survey
// can run on another thread while the calculation waits for the pharmacy database. Reading a
// list changes nothing, so doing it early changes no result; an error that opening or surveying
// raises is kept and thrown when the pass asks for the reader, the moment it was always thrown.
//
// Only regular files are surveyed ahead: a pipe can be read only once and may block until its
// writer ends, so it is opened by the pass as before.
#ifndef TOLVAR_CORE_SURVEYED_LIST_H_
#define TOLVAR_CORE_SURVEYED_LIST_H_

#include <exception>
#include <filesystem>
#include <memory>

#include "core/line_reader.h"

namespace tolvar {

class SurveyedList {
 public:
  explicit SurveyedList(std::filesystem::path path) : path_(std::move(path)) {}

  // Opens and surveys the list now when it is a regular file; never throws, whatever happens
  // is kept for Reader(). Safe to call on another thread than the one that calls Reader(),
  // once that thread has been joined.
  void SurveyAhead() noexcept;

  // The reader, at the first line (opened and surveyed now if it was not ahead). Throws the
  // error that opening or surveying the list raised.
  LineReader& Reader();

  const std::filesystem::path& path() const { return path_; }

  // The number of lines when SurveyAhead() has counted them, else 0. Never throws.
  std::size_t LinesCountedAhead() const noexcept { return linesAhead_; }

 private:
  std::filesystem::path path_;
  std::unique_ptr<LineReader> reader_;
  std::exception_ptr error_;
  std::size_t linesAhead_ = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_SURVEYED_LIST_H_
