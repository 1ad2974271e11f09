// The writer of each format of the table of formats (report_formats.h), with its default
// settings.
#ifndef TOLVAR_OUTPUT_EXPORT_REPORT_EXPORTER_FACTORY_H_
#define TOLVAR_OUTPUT_EXPORT_REPORT_EXPORTER_FACTORY_H_

#include <memory>
#include <string_view>

#include "output/export/report_exporter.h"

namespace tolvar {

// The writer for `suffix`; nullptr for a suffix that is not in the table.
std::unique_ptr<ReportExporter> MakeReportExporter(std::string_view suffix);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_EXPORT_REPORT_EXPORTER_FACTORY_H_
