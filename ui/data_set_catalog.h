// The data sets as the window sees them: the sets imported into the working folder, which it
// lists, imports and checks through this interface; the program's adapter works on the store
// (app/program_window_services.cc), so that the window does not read or write the files itself.
//
// Names, dates and warnings are Windows-1254, as in the core. The data the program carries has
// the empty name; it is never among the listed sets.
#ifndef TOLVAR_UI_DATA_SET_CATALOG_H_
#define TOLVAR_UI_DATA_SET_CATALOG_H_

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/pack_price.h"

namespace tolvar {

// The name the window shows for the data the program carries.
inline constexpr char kCarriedDataSetName[] = "2012";

struct DataSetInfo {
  std::string name;  // empty for the carried data
  std::string date;  // YYYY-MM-DD; empty for the carried data
  int vatRate = kDefaultVatRate;
};

// The four files a set is imported from.
struct DataSetFiles {
  std::filesystem::path priceList;  // .xls, .xlsx or .csv
  std::filesystem::path priceCutList;
  std::filesystem::path kkiList;
  std::filesystem::path bothCausesList;
};

class DataSetCatalog {
 public:
  virtual ~DataSetCatalog() = default;
  // The imported sets that load, in Turkish order of their names. A folder that does not hold
  // a whole, readable set (one being written, one damaged) is left out.
  virtual std::vector<DataSetInfo> List() = 0;
  // Whether a set of that name is stored, whole or not (an import would then replace it).
  virtual bool Exists(const std::string& name) = 0;
  // The stored set of that name when it loads; nothing when it is missing or does not load.
  virtual std::optional<DataSetInfo> Find(const std::string& name) = 0;
  // Reads, checks and stores the set whole, or nothing when anything fails (tolvar::Error with
  // a Turkish message naming the file and line). A stored set of the same name is refused
  // unless `replace`. Returns the warnings of the files that were taken all the same.
  virtual std::vector<std::string> Import(const DataSetFiles& files, const DataSetInfo& set,
                                          bool replace) = 0;
};

}  // namespace tolvar

#endif  // TOLVAR_UI_DATA_SET_CATALOG_H_
