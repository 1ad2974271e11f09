// The window's services as the program runs it: the pharmacy database named by the settings,
// the reference data from the embedded store or from a data set stored under the settings'
// working folder (Veri/NAME), those data sets for the "Veri Seti" dialog, and the report
// template written from the store into the working folder.
#ifndef TOLVAR_APP_PROGRAM_WINDOW_SERVICES_H_
#define TOLVAR_APP_PROGRAM_WINDOW_SERVICES_H_

#include "core/settings.h"
#include "ui/window_services.h"

namespace tolvar {

WindowServices ProgramWindowServices(const Settings& settings);

}  // namespace tolvar

#endif  // TOLVAR_APP_PROGRAM_WINDOW_SERVICES_H_
