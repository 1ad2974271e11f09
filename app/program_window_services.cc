#include "app/program_window_services.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/turkish_collation.h"
#include "pharmacydb/detaching_pharmacy_source.h"
#include "store/data_set.h"
#include "store/data_set_reference_data.h"
#include "store/embedded_reference_data.h"
#include "store/embedded_store.h"
#include "store/report_template_file.h"

namespace tolvar {
namespace {

namespace fs = std::filesystem;

fs::path PathOfCp1254(std::string_view text) {
  const std::string utf8 = Cp1254ToUtf8(text);
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

DataSetInfo InfoOf(const DataSet& set) { return {set.name, set.date, set.vatRate}; }

// The store's data sets under the working folder's Veri/.
class StoreDataSetCatalog : public DataSetCatalog {
 public:
  explicit StoreDataSetCatalog(fs::path workDir) : sets_(std::move(workDir) / kDataSetsFolder) {}

  // The folder of a set; throws for a name no set can have.
  fs::path Folder(const std::string& name) const {
    CheckDataSetName(name);
    return sets_ / PathOfCp1254(name);
  }

  std::vector<DataSetInfo> List() override {
    std::vector<DataSetInfo> found;
    std::error_code error;
    if (!fs::is_directory(sets_, error)) return found;
    for (const fs::directory_entry& entry : fs::directory_iterator(sets_, error)) {
      if (!entry.is_directory(error)) continue;
      try {
        DataSet set = LoadDataSet(entry.path());
        // A folder the store works in beside a set carries that set's name, not its own.
        if (Folder(set.name) != entry.path()) continue;
        found.push_back(InfoOf(set));
      } catch (const Error&) {
      }
    }
    std::sort(found.begin(), found.end(), [](const DataSetInfo& a, const DataSetInfo& b) {
      return CompareTurkish(a.name, b.name) < 0;
    });
    return found;
  }

  bool Exists(const std::string& name) override {
    try {
      std::error_code error;
      return fs::exists(Folder(name), error);
    } catch (const Error&) {
      return false;
    }
  }

  std::optional<DataSetInfo> Find(const std::string& name) override {
    try {
      return InfoOf(LoadDataSet(Folder(name)));
    } catch (const Error&) {
      return std::nullopt;
    }
  }

  std::vector<std::string> Import(const DataSetFiles& files, const DataSetInfo& set,
                                  bool replace) override {
    const DataSetSources sources{files.priceList, files.priceCutList, files.kkiList,
                                 files.bothCausesList};
    return ImportDataSet(sets_.parent_path(), sources, set.name, set.date, set.vatRate, replace);
  }

  std::unique_ptr<ReferenceData> Load(const std::string& name, WaitIndicator* wait) const {
    if (name.empty()) return std::make_unique<EmbeddedReferenceData>(EmbeddedStore(), wait);
    if (wait != nullptr) wait->Begin();
    try {
      auto data = std::make_unique<DataSetReferenceData>(LoadDataSet(Folder(name)));
      if (wait != nullptr) wait->End();
      return data;
    } catch (...) {
      if (wait != nullptr) wait->End();
      throw;
    }
  }

 private:
  fs::path sets_;
};

}  // namespace

WindowServices ProgramWindowServices(const Settings& settings) {
  const WorkingFiles files(settings.workDir);
  auto catalog = std::make_shared<StoreDataSetCatalog>(settings.workDir);
  WindowServices services;
  services.pharmacySource = std::make_unique<DetachingPharmacySource>(settings);
  services.referenceData = [catalog](const std::string& dataSetName, WaitIndicator* wait) {
    return catalog->Load(dataSetName, wait);
  };
  services.dataSets = catalog;
  services.writeReportTemplate = [files] { WriteReportTemplate(EmbeddedStore(), files); };
  services.deleteReportTemplate = [files] { DeleteReportTemplate(files); };
  return services;
}

}  // namespace tolvar
