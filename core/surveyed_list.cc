/*
 * Surveys a regular-file list early and keeps the outcome: SurveyAhead() stores the reader and its
 * line count, or the exception, and Reader() rethrows that exception or opens and surveys the list
 * itself.
 */
#include "core/surveyed_list.h"

#include <system_error>

namespace tolvar {

void SurveyedList::SurveyAhead() noexcept {
  if (reader_ != nullptr || error_ != nullptr || path_.empty()) return;
  std::error_code failed;
  // A path that cannot be examined counts as not regular and is left for Reader().
  if (!std::filesystem::is_regular_file(path_, failed)) return;
  try {
    auto reader = std::make_unique<LineReader>(path_);
    linesAhead_ = reader->CountLines();
    reader_ = std::move(reader);
  } catch (...) {
    error_ = std::current_exception();
  }
}

LineReader& SurveyedList::Reader() {
  if (error_ != nullptr) std::rethrow_exception(error_);
  if (reader_ == nullptr) {
    auto reader = std::make_unique<LineReader>(path_);
    reader->CountLines();
    reader_ = std::move(reader);
  }
  return *reader_;
}

}  // namespace tolvar
