// The writer of each format of the table of formats (report_formats.h), with its default
// settings.
#ifndef TOLVAR_OUTPUT_EXPORT_REPORT_EXPORTER_FACTORY_H_
#define TOLVAR_OUTPUT_EXPORT_REPORT_EXPORTER_FACTORY_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/export/report_exporter.h"

namespace tolvar {

// The writer for `suffix`; nullptr for a suffix that is not in the table.
std::unique_ptr<ReportExporter> MakeReportExporter(std::string_view suffix);

// The writers for `suffixes`, in their order; throws tolvar::Error (kInvalidArgument,
// "Bilinmeyen biçim: ...") for a suffix that is not in the table.
std::vector<std::unique_ptr<ReportExporter>> MakeReportExporters(
    const std::vector<std::string>& suffixes);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_EXPORT_REPORT_EXPORTER_FACTORY_H_
