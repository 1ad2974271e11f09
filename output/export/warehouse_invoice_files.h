// Every warehouse's invoice and its detail list as files, for the pharmacist to send to each
// warehouse (core/warehouse_invoices.h): into `folder`, for each warehouse NAME (its file name,
// WarehouseFileNames()),
//   "stok_zarari_faturasi - NAME.<suffix>"  the warehouse's invoice in each of `formats`
//                                           (suffixes of report_formats.h);
//   "stok_zarar_listesi - NAME.xls"         the detail rows of the warehouse's packs.
// A warehouse's invoice is prepared from the shipped template as the summary invoice is: the
// title names the warehouse, the rows are its firms in Turkish order, numbered from 1, with
// their own sums. Each file goes into place through core/file_replacement.h (with the others of
// a FileReplacementGroup when the caller has one). Needs a QGuiApplication for the PDF and the
// layout. Throws tolvar::Error at the first file that fails.
#ifndef TOLVAR_OUTPUT_EXPORT_WAREHOUSE_INVOICE_FILES_H_
#define TOLVAR_OUTPUT_EXPORT_WAREHOUSE_INVOICE_FILES_H_

#include <filesystem>
#include <string>
#include <vector>

#include "core/loss_tables.h"
#include "core/write_progress.h"
#include "output/report/report_template.h"

namespace tolvar {

// The names of the files, for one warehouse file name and a suffix.
std::filesystem::path WarehouseInvoiceFileName(const std::string& fileName,
                                               const std::string& suffix);
std::filesystem::path WarehouseDetailListFileName(const std::string& fileName);

// `progress` gets (warehouses done, warehouses).
void WriteWarehouseInvoiceFiles(const LossTables& tables, const ReportTemplate& reportTemplate,
                                const std::filesystem::path& folder,
                                const std::vector<std::string>& formats, int vatRate = 8,
                                const WriteProgress& progress = {});

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_EXPORT_WAREHOUSE_INVOICE_FILES_H_
