#include "app/program_window_services.h"

#include <memory>

#include "pharmacydb/detaching_pharmacy_source.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"
#include "store/report_template_file.h"

namespace tolvar {

WindowServices ProgramWindowServices(const Settings& settings) {
  const WorkingFiles files(settings.workDir);
  WindowServices services;
  services.pharmacySource = std::make_unique<DetachingPharmacySource>(settings);
  services.referenceData = [](WaitIndicator* wait) -> std::unique_ptr<ReferenceData> {
    return std::make_unique<EmbeddedReferenceData>(EmbeddedStore(), wait);
  };
  services.writeReportTemplate = [files] { WriteReportTemplate(EmbeddedStore(), files); };
  services.deleteReportTemplate = [files] { DeleteReportTemplate(files); };
  return services;
}

}  // namespace tolvar
