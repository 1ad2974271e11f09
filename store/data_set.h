// A data set: the price list and the three reference lists of one stock-loss event, which the
// pharmacist loads from files of their own in place of the data the program carries.
//
// Stored data sets live in Veri/NAME/ inside the working folder, under the file names of the
// carried data: the three reference lists (fiyati_dusenler.csv with its "GTIN" header,
// kki_si_artanlar.csv, fiyati_dusenler_kki_si_artanlar.csv; 13-digit codes, CR LF), the price
// list as dsf_fiyat_listesi.csv (PriceListCsvText: exact doubles) and the name, date and rate
// in veri_seti.txt (UTF-8 "key=value" lines: ad, tarih, kdv).
//
// Texts (name, warnings) are Windows-1254; errors are tolvar::Error with Turkish messages
// naming the file and the line or cell.
#ifndef TOLVAR_STORE_DATA_SET_H_
#define TOLVAR_STORE_DATA_SET_H_

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculation.h"
#include "store/price_list_file.h"

namespace tolvar {

struct DataSet {
  std::string name;                   // Windows-1254; see CheckDataSetName
  std::string date;                   // YYYY-MM-DD; empty for a folder read with LoadDataSetFolder
  int vatRate = 0;                    // whole percent, 0-100
  std::vector<PriceEntry> prices;     // each code once
  std::vector<std::string> priceCut;  // 13-digit codes, in file order
  std::vector<std::string> kki;
  std::vector<std::string> bothCauses;  // normally the codes in both lists above
};

// The files a data set is made from, as the pharmacist chose them.
struct DataSetSources {
  std::filesystem::path priceList;  // .csv, .xlsx or .xls (store/price_list_file.h)
  std::filesystem::path priceCutList;
  std::filesystem::path kkiList;
  std::filesystem::path bothCausesList;
};

// The file names of a data set's folder (those of the data the program carries).
inline constexpr std::string_view kDataSetsFolder = "Veri";
inline constexpr std::string_view kDataSetInfoFile = "veri_seti.txt";
std::string DataSetPriceListStem();                       // "dsf_fiyat_listesi"
std::string DataSetListFileName(ReferenceListKind kind);  // the carried list's name

// Throw tolvar::Error (kInvalidArgument) with the reason: a name that is empty, "." or "..",
// longer than 64 characters or holds a character Windows forbids in file names (<>:"/\|?* and
// control characters); a date that is not a valid YYYY-MM-DD; a rate outside 0-100.
void CheckDataSetName(std::string_view name);
void CheckDataSetDate(std::string_view date);
void CheckVatRate(int rate);

// Reads and checks the four files and the name, date and rate; stores nothing. Returns the
// warnings (Windows-1254): codes given twice in the price list (the first price kept), and a
// both-causes list that is not the codes the other two have in common.
std::vector<std::string> ReadDataSet(const DataSetSources& sources, std::string_view name,
                                     std::string_view date, int vatRate, DataSet& set);

// Stores the set as workDir/Veri/NAME/, whole or not at all: everything is written into a new
// folder beside it, which is then renamed into place. A set of that name already there is
// refused (kInvalidArgument) unless `replace`, and is then replaced whole. `checkStop`, when
// given, is called between the files and may throw to stop; whatever stops or fails the store
// leaves Veri/ as it was. Returns the set's folder.
std::filesystem::path StoreDataSet(const std::filesystem::path& workDir, const DataSet& set,
                                   bool replace, const std::function<void()>& checkStop = nullptr);

// ReadDataSet and then StoreDataSet; returns ReadDataSet's warnings.
std::vector<std::string> ImportDataSet(const std::filesystem::path& workDir,
                                       const DataSetSources& sources, std::string_view name,
                                       std::string_view date, int vatRate, bool replace,
                                       const std::function<void()>& checkStop = nullptr);

// The stored set in `folder` (workDir/Veri/NAME), checked again as it is read.
DataSet LoadDataSet(const std::filesystem::path& folder);

// A folder the pharmacist keeps the four files in, not imported: the lists under the carried
// names and the price list as dsf_fiyat_listesi.xls, .xlsx or .csv (the first found in that
// order). The name is the folder's, unchecked; the date stays empty; the rate is the caller's.
// Checked as ReadDataSet checks; the warnings go to `warnings` when given.
// The four files of such a folder; throws when it has no price list.
DataSetSources DataSetFolderSources(const std::filesystem::path& dir);
DataSet LoadDataSetFolder(const std::filesystem::path& dir, int vatRate,
                          std::vector<std::string>* warnings = nullptr);

}  // namespace tolvar

#endif  // TOLVAR_STORE_DATA_SET_H_
