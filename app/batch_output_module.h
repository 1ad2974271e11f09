// The entry of the module tolvar-batch-output, which holds the batch's --out step
// (app/batch_outputs.h). The batch and the module are built together from the same sources and
// compiler, so the request carries C++ objects; nothing is thrown across the boundary.
#ifndef TOLVAR_APP_BATCH_OUTPUT_MODULE_H_
#define TOLVAR_APP_BATCH_OUTPUT_MODULE_H_

#include <filesystem>
#include <string>
#include <vector>

#include "core/loss_tables.h"
#include "store/storage.h"

namespace tolvar {

// Changed whenever BatchOutputRequest changes: a module from another build is refused.
inline constexpr int kBatchOutputModuleVersion = 4;

struct BatchOutputRequest {
  int version = kBatchOutputModuleVersion;
  LossTables* tables = nullptr;
  const Storage* store = nullptr;
  std::filesystem::path folder;
  std::vector<std::string> formats;
  std::string warehouseName;  // --depo, Windows-1254: the summary invoice's warehouse
  int vatRate = 8;            // the run's data set's, for the VAT's label
  std::string mailTo;  // UTF-8; empty: the files are not mailed
  int argc = 0;
  char** argv = nullptr;
  std::string error;  // out: the Turkish line to show when the call fails (UTF-8)
};

// The exported function: true when every file was written; false with request->error set.
using WriteBatchOutputsEntry = bool (*)(BatchOutputRequest* request);
inline constexpr const char* kWriteBatchOutputsSymbol = "tolvar_write_batch_outputs";

}  // namespace tolvar

#endif  // TOLVAR_APP_BATCH_OUTPUT_MODULE_H_
