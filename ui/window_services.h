// What the window needs from outside the widget library: the pharmacy database, the reference
// data of the chosen data set, the data sets of the working folder and the invoice report's
// template file. The program's entry point
// builds them (app/program_window_services.h); tests may give their own.
#ifndef TOLVAR_UI_WINDOW_SERVICES_H_
#define TOLVAR_UI_WINDOW_SERVICES_H_

#include <functional>
#include <memory>
#include <string>

#include "core/calculation.h"
#include "core/wait_indicator.h"
#include "ui/data_set_catalog.h"

namespace tolvar {

struct WindowServices {
  // Read once at the start of every calculation; it holds no connection between runs.
  std::unique_ptr<PharmacyInfoSource> pharmacySource;
  // The reference data of one calculation: the stored data set of that name (Windows-1254), or
  // the data the program carries for the empty name; `wait` is shown while the price rows are
  // loaded. Throws tolvar::Error when the set does not load.
  std::function<std::unique_ptr<ReferenceData>(const std::string& dataSetName, WaitIndicator* wait)>
      referenceData;
  // The data sets imported into the working folder; null where there are none to offer (the
  // window then knows the carried data alone).
  std::shared_ptr<DataSetCatalog> dataSets;
  // Writes the invoice report's template into the working folder, in place of a file left
  // there. Called once the window is first on screen; throws tolvar::Error when it cannot.
  std::function<void()> writeReportTemplate;
  // Deletes the template when the window closes; a failure is not reported.
  std::function<void()> deleteReportTemplate;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_WINDOW_SERVICES_H_
