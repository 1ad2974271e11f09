// Every file format of the invoice report by its file suffix, each writer with its default
// settings: "pdf", "html", "csv", "txt", "xlsx".
#ifndef TOLVAR_OUTPUT_REPORT_EXPORTER_FACTORY_H_
#define TOLVAR_OUTPUT_REPORT_EXPORTER_FACTORY_H_

#include <QString>
#include <QStringList>

#include <memory>

#include "output/report_exporter.h"

namespace tolvar {

// The suffixes, in the order menus and the headless command list them.
QStringList ReportFormatSuffixes();

// The writer for `suffix`; nullptr for an unknown one.
std::unique_ptr<ReportExporter> MakeReportExporter(const QString& suffix);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_EXPORTER_FACTORY_H_
