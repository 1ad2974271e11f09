// tolvar-batch --out DIR --formats LIST: the invoice report in each listed format, prepared
// once by the same engine as the window's preview from the template carried in the program
// (store item 5) and written by the same writers with their default settings; and, when the
// lists name more than one warehouse, each warehouse's invoice and detail list under
// DIR/depolar/ (output/export/warehouse_invoice_files.h).
#ifndef TOLVAR_APP_BATCH_INVOICE_REPORTS_H_
#define TOLVAR_APP_BATCH_INVOICE_REPORTS_H_

#include <filesystem>
#include <string>
#include <vector>

#include "core/loss_tables.h"
#include "store/storage.h"

namespace tolvar {

// The file name of the invoice report in `format` ("pdf", "html", "csv", "txt", "xlsx") inside
// the --out folder: "stok_zarari_faturasi.<format>".
std::filesystem::path InvoiceReportFileName(const std::string& format);

// The folder of the warehouses' files inside the --out folder.
inline constexpr const char* kWarehouseFolderName = "depolar";

// Sorts the invoice table as the invoice command does and writes its report into `folder` in
// each of `formats`, its title naming `typedWarehouse` (--depo, Windows-1254) or else the one
// warehouse the lists name; then the warehouses' files when the lists name several. Needs a
// QGuiApplication. Throws tolvar::Error with a Turkish message naming the file at the first
// file that fails.
void WriteInvoiceReports(LossTables& tables, const Storage& store,
                         const std::string& typedWarehouse, int vatRate,
                         const std::filesystem::path& folder,
                         const std::vector<std::string>& formats);

}  // namespace tolvar

#endif  // TOLVAR_APP_BATCH_INVOICE_REPORTS_H_
