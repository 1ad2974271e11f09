// tolvar-batch --out DIR: the invoice report as a PDF, prepared by the same engine as the
// window's preview from the template carried in the program (store item 5).
#ifndef TOLVAR_APP_BATCH_INVOICE_PDF_H_
#define TOLVAR_APP_BATCH_INVOICE_PDF_H_

#include <filesystem>

#include "core/mem_table.h"
#include "store/storage.h"

namespace tolvar {

// The file name of the invoice PDF inside the --out folder.
inline constexpr const char* kInvoicePdfName = "stok_zarari_faturasi.pdf";

// Sorts the invoice table as the invoice command does and writes its report to `pdf`. Needs a
// QGuiApplication. Throws tolvar::Error with a Turkish message naming the file.
void WriteInvoicePdf(MemTable& invoiceTable, const TmxStorage& store,
                     const std::filesystem::path& pdf);

}  // namespace tolvar

#endif  // TOLVAR_APP_BATCH_INVOICE_PDF_H_
