// The invoice report's template file in the working folder: written from the store when the
// window is shown, deleted when it closes, loaded afresh by every invoice command in
// between (ui/invoice_command.h).
#ifndef TOLVAR_STORE_REPORT_TEMPLATE_FILE_H_
#define TOLVAR_STORE_REPORT_TEMPLATE_FILE_H_

#include "core/settings.h"
#include "store/storage.h"

namespace tolvar {

// Deletes a file left at the template path, then writes store item 5 there. Throws
// tolvar::Error when the file cannot be written (a missing or read-only working folder); the
// window's general error report shows it, and the invoice command later reports the missing
// template.
void WriteReportTemplate(const Storage& store, const WorkingFiles& files);

// Deletes the template file if there is one. A deletion that fails is not reported.
void DeleteReportTemplate(const WorkingFiles& files);

}  // namespace tolvar

#endif  // TOLVAR_STORE_REPORT_TEMPLATE_FILE_H_
