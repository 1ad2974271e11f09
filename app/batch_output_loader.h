// Loads the module tolvar-batch-output (app/batch_output_module.h) from the folder that holds
// the running program, and hands it the --out request. The module stays loaded until the
// process ends: Qt and GLib inside it keep state that must not be unmapped.
#ifndef TOLVAR_APP_BATCH_OUTPUT_LOADER_H_
#define TOLVAR_APP_BATCH_OUTPUT_LOADER_H_

#include "app/batch_output_module.h"

namespace tolvar {

// True when the module wrote every file. False with the Turkish line to show in
// request.error (UTF-8) when the module cannot be found or loaded, comes from another build,
// or a file could not be written.
bool RunBatchOutputModule(BatchOutputRequest& request);

}  // namespace tolvar

#endif  // TOLVAR_APP_BATCH_OUTPUT_LOADER_H_
