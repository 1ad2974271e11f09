// What the window needs from outside the widget library: the pharmacy database, the embedded
// store's reference data and the invoice report's template file. The program's entry point
// builds them (app/program_window_services.h); tests may give their own.
#ifndef TOLVAR_UI_WINDOW_SERVICES_H_
#define TOLVAR_UI_WINDOW_SERVICES_H_

#include <functional>
#include <memory>

#include "core/calculation.h"
#include "core/wait_indicator.h"

namespace tolvar {

struct WindowServices {
  // Read once at the start of every calculation; it holds no connection between runs.
  std::unique_ptr<PharmacyInfoSource> pharmacySource;
  // The reference data of one calculation; `wait` is shown while the price rows are loaded.
  std::function<std::unique_ptr<ReferenceData>(WaitIndicator* wait)> referenceData;
  // Writes the invoice report's template into the working folder, in place of a file left
  // there. Called once the window is first on screen; throws tolvar::Error when it cannot.
  std::function<void()> writeReportTemplate;
  // Deletes the template when the window closes; a failure is not reported.
  std::function<void()> deleteReportTemplate;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_WINDOW_SERVICES_H_
