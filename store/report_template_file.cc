/*
 * Writes the store's report template item to the template path after removing any earlier file
 * there, and removes that file again without reporting a failure.
 */
#include "store/report_template_file.h"

#include <system_error>

#include "store/embedded_store.h"

namespace tolvar {

void WriteReportTemplate(const Storage& store, const WorkingFiles& files) {
  DeleteReportTemplate(files);
  store.SaveToFile(store.ItemAt(kReportTemplateItem), files.reportTemplate);
}

void DeleteReportTemplate(const WorkingFiles& files) {
  std::error_code ignored;
  std::filesystem::remove(files.reportTemplate, ignored);
}

}  // namespace tolvar
