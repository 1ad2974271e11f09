// tolvar-batch --out DIR: the detail list as an Excel 97-2003 workbook and the invoice report
// in each of --formats, written into DIR. This is the part of the batch that needs Qt's GUI side
// and the file writers; it lives in the module tolvar-batch-output (app/batch_output_module.h),
// which the batch loads only for --out, so that a run without it starts without those libraries.
#ifndef TOLVAR_APP_BATCH_OUTPUTS_H_
#define TOLVAR_APP_BATCH_OUTPUTS_H_

#include <filesystem>
#include <string>
#include <vector>

#include "core/loss_tables.h"
#include "store/storage.h"

namespace tolvar {

// The detail workbook's name inside the --out folder.
inline constexpr const char* kDetailWorkbookName = "stok_zarar_listesi.xls";

// Writes the detail workbook, then the invoice reports (the invoice table is sorted as the
// invoice command sorts it), creating `folder` when needed. Makes its own QGuiApplication from
// argc and argv (offscreen unless QT_QPA_PLATFORM says otherwise). The files go into place
// together once every one is complete; at the first failure it throws tolvar::Error (Turkish,
// naming the file), and the folder then holds what it held before.
// With `mailTo`, the invoice files, once in place, are sent as one message to those addresses
// (app/batch_mail.h); a send that fails is a failure of the run.
void WriteBatchOutputs(LossTables& tables, const Storage& store,
                       const std::filesystem::path& folder, const std::vector<std::string>& formats,
                       const std::string& warehouseName, int vatRate, const std::string& mailTo,
                       int argc, char** argv);

}  // namespace tolvar

#endif  // TOLVAR_APP_BATCH_OUTPUTS_H_
