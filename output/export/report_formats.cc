/*
 * Holds the static table of formats and three lookups over it; the returned span and pointers
 * point into that table and stay valid for the whole run.
 */
#include "output/export/report_formats.h"

#include <array>

namespace tolvar {
namespace {

// Array order is the menu order; only the PDF entry has a quick button, and only it asks for the
// PDF options dialog.
constexpr std::array<ReportFormat, 5> kFormats{{
    {"pdf", "PDF", "PDF dosyası...", "application/pdf", true, ReportSettingsDialog::kPdfOptions},
    {"html", "HTML", "HTML dosyası...", "text/html; charset=UTF-8", false,
     ReportSettingsDialog::kFileOptions},
    {"csv", "CSV", "CSV dosyası...", "text/csv; charset=UTF-8", false,
     ReportSettingsDialog::kFileOptions},
    {"txt", "Metin (nokta vuruşlu yazıcılar için)", "Metin dosyası (nokta vuruşlu yazıcılar için)...",
     "text/plain; charset=UTF-8", false, ReportSettingsDialog::kFileOptions},
    {"xlsx", "Excel tablosu (xlsx)", "Excel tablosu (xlsx)...",
     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", false,
     ReportSettingsDialog::kFileOptions},
}};

}  // namespace

std::span<const ReportFormat> ReportFormats() { return kFormats; }

const ReportFormat* FindReportFormat(std::string_view suffix) {
  for (const ReportFormat& format : kFormats) {
    // Linear search; the first entry with exactly this suffix wins.
    if (format.suffix == suffix) return &format;
  }
  return nullptr;
}

std::string ReportFormatSuffixes(std::string_view separator) {
  std::string list;
  for (const ReportFormat& format : kFormats) {
    // The separator goes only between entries: with "|" the result is "pdf|html|csv|txt|xlsx".
    if (!list.empty()) list += separator;
    list += format.suffix;
  }
  return list;
}

}  // namespace tolvar
