#include "app/program_window_services.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_open.h"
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

DataSetInfo InfoOf(const DataSet& set) { return {set.name, set.date, set.vatRate}; }

// What a set's folder holds: each file's name, size and time of last change. A set stored
// anew is a new folder renamed into place, so its files differ here.
struct FolderStamp {
  std::vector<std::tuple<fs::path, std::uintmax_t, fs::file_time_type>> files;
  bool operator==(const FolderStamp&) const = default;
};

std::optional<FolderStamp> StampOf(const fs::path& folder) {
  FolderStamp stamp;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::uintmax_t size = entry.file_size(error);
    if (error) return std::nullopt;
    const fs::file_time_type changed = entry.last_write_time(error);
    if (error) return std::nullopt;
    stamp.files.emplace_back(entry.path().filename(), size, changed);
  }
  if (error) return std::nullopt;
  std::sort(stamp.files.begin(), stamp.files.end());
  return stamp;
}

// The store's data sets under the working folder's Veri/.
class StoreDataSetCatalog : public DataSetCatalog {
 public:
  explicit StoreDataSetCatalog(fs::path workDir) : sets_(std::move(workDir) / kDataSetsFolder) {}

  // The folder of a set; throws for a name no set can have.
  fs::path Folder(const std::string& name) const {
    CheckDataSetName(name);
    return sets_ / PathFromCp1254(name);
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
      const fs::path folder = Folder(name);
      const std::optional<FolderStamp> stamp = StampOf(folder);
      DataSet set = LoadDataSet(folder);
      const DataSetInfo info = InfoOf(set);
      // The window finds its set as it starts and loads it for the first run: that run takes
      // this one, unless the folder has changed since.
      found_.reset();
      if (stamp) found_ = Found{folder, *stamp, std::move(set)};
      return info;
    } catch (const Error&) {
      return std::nullopt;
    }
  }

  std::vector<std::string> Import(const DataSetFiles& files, const DataSetInfo& set,
                                  bool replace) override {
    const DataSetSources sources{files.priceList, files.priceCutList, files.kkiList,
                                 files.bothCausesList};
    found_.reset();
    return ImportDataSet(sets_.parent_path(), sources, set.name, set.date, set.vatRate, replace);
  }

  std::unique_ptr<ReferenceData> Load(const std::string& name, WaitIndicator* wait) {
    if (name.empty()) return std::make_unique<EmbeddedReferenceData>(EmbeddedStore(), wait);
    if (wait != nullptr) wait->Begin();
    try {
      const fs::path folder = Folder(name);
      std::optional<Found> found = std::exchange(found_, std::nullopt);
      if (found && (found->folder != folder || StampOf(folder) != found->stamp)) found.reset();
      auto data = std::make_unique<DataSetReferenceData>(found ? std::move(found->set)
                                                                : LoadDataSet(folder));
      if (wait != nullptr) wait->End();
      return data;
    } catch (...) {
      if (wait != nullptr) wait->End();
      throw;
    }
  }

 private:
  struct Found {
    fs::path folder;
    FolderStamp stamp;
    DataSet set;
  };

  fs::path sets_;
  std::optional<Found> found_;  // the set Find() loaded last, as its folder was then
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
