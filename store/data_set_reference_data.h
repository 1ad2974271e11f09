// The calculation's reference data taken from a data set (store/data_set.h) in place of the
// data the program carries. The price table gets the same rows for the same numbers as from
// the carried workbook (Barkod the 13 digits, Fiyat the double), and the reference lists are
// written in the carried lists' layout, so membership, which the calculation tests on the
// lists' text (core/reference_list.h), answers alike for both.
#ifndef TOLVAR_STORE_DATA_SET_REFERENCE_DATA_H_
#define TOLVAR_STORE_DATA_SET_REFERENCE_DATA_H_

#include <string>

#include "core/calculation.h"
#include "store/data_set.h"

namespace tolvar {

class DataSetReferenceData : public ReferenceData {
 public:
  explicit DataSetReferenceData(DataSet set);

  const std::string& name() const { return set_.name; }
  const std::string& date() const { return set_.date; }
  int vatRate() const { return set_.vatRate; }
  const DataSet& dataSet() const { return set_; }

  // Opens the price table when it is closed and appends one row per price, in the set's
  // order; leaves the table on its first row. The calculation only keeps `workbook` for the
  // run and deletes it after, so it receives the price list in the set's stored form
  // (PriceListCsvText, not an .xls): a record of what was priced. When that file cannot be
  // written nothing is appended.
  void ImportPrices(MemTable& priceTable, const std::filesystem::path& workbook) override;
  // Writes the list's text (ReferenceListFileText) through a FileReplacement.
  void WriteReferenceList(ReferenceListKind kind, const std::filesystem::path& file) override;

  std::string DataSetName() const override { return set_.name; }
  int VatRate() const override { return set_.vatRate; }

  // The text WriteReferenceList writes.
  const std::string& ListText(ReferenceListKind kind) const;

 private:
  DataSet set_;
  std::string priceCutText_;
  std::string kkiText_;
  std::string bothCausesText_;
};

}  // namespace tolvar

#endif  // TOLVAR_STORE_DATA_SET_REFERENCE_DATA_H_
