// The file formats of the invoice report, in the order menus and the headless command list
// them. This table is the one list of formats: the batch's --formats and its usage text, the
// factory of writers (report_exporter_factory.h) and the preview's export menu all read it.
// It has no Qt, so that the batch can check --formats without loading the writers.
//
// Each writer starts from its default settings (the options structs of its header); a format
// whose settingsDialog is kPdfOptions asks for the PDF's options, kFileOptions for the file and
// the format's options together, before the window exports.
#ifndef TOLVAR_OUTPUT_EXPORT_REPORT_FORMATS_H_
#define TOLVAR_OUTPUT_EXPORT_REPORT_FORMATS_H_

#include <span>
#include <string>
#include <string_view>

namespace tolvar {

enum class ReportSettingsDialog {
  kPdfOptions,   // the PDF's options, then the save dialog
  kFileOptions,  // one dialog with the file and the format's options
};

struct ReportFormat {
  std::string_view suffix;    // the file name suffix without the dot: "pdf"
  std::string_view name;      // the format's name in messages (UTF-8): "PDF"
  std::string_view menuText;  // the preview's menu entry (UTF-8): "PDF dosyası..."
  std::string_view mimeType;  // as an e-mail attachment
  bool quickButton;           // also a button on the preview's tool bar
  ReportSettingsDialog settingsDialog;
};

// Every format, in menu order: pdf, html, csv, txt, xlsx.
std::span<const ReportFormat> ReportFormats();

// The format with this suffix; nullptr for an unknown one.
const ReportFormat* FindReportFormat(std::string_view suffix);

// The suffixes joined by `separator`: "pdf, html, csv, txt, xlsx".
std::string ReportFormatSuffixes(std::string_view separator = ", ");

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_EXPORT_REPORT_FORMATS_H_
