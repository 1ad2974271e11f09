#include "ui/application_setup.h"

#include "ui/number_formats.h"
#include "ui/program_fonts.h"
#include "ui/qt_translations.h"

namespace tolvar {

void SetUpApplication() {
  // The number formats are set before anything is created that formats numbers.
  ApplyProcessNumberFormats();
  LoadProgramFonts();
  InstallQtTranslations();
}

}  // namespace tolvar
