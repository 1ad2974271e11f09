/*
 * Serves a loaded DataSet to the calculation as ReferenceData: the three list texts are rendered
 * once at construction, and ImportPrices and WriteReferenceList copy the set's content into the
 * price table and the list files.
 */
#include "store/data_set_reference_data.h"

#include "core/file_replacement.h"
#include "core/loss_tables.h"
#include "store/reference_list_file.h"

namespace tolvar {

// The texts are built from set_, which is declared first and so already holds the moved set.
DataSetReferenceData::DataSetReferenceData(DataSet set)
    : set_(std::move(set)),
      priceCutText_(ReferenceListFileText(set_.priceCut, true)),
      kkiText_(ReferenceListFileText(set_.kki, false)),
      bothCausesText_(ReferenceListFileText(set_.bothCauses, false)) {}

void DataSetReferenceData::ImportPrices(MemTable& priceTable,
                                        const std::filesystem::path& workbook) {
  // The file is written before any row is appended, so a write failure throws with the table
  // untouched.
  ReplaceFileContent(workbook, PriceListCsvText(set_.prices));
  if (!priceTable.Active()) priceTable.Open();
  for (const PriceEntry& entry : set_.prices) {
    priceTable.Append();
    priceTable.SetText(price_field::kBarkod, entry.code);
    priceTable.SetFloat(price_field::kFiyat, entry.price);
    priceTable.Post();
  }
  priceTable.First();
}

void DataSetReferenceData::WriteReferenceList(ReferenceListKind kind,
                                              const std::filesystem::path& file) {
  ReplaceFileContent(file, ListText(kind));
}

// kPriceCut shares the final return, so every enum value yields one of the texts built in the
// constructor.
const std::string& DataSetReferenceData::ListText(ReferenceListKind kind) const {
  switch (kind) {
    case ReferenceListKind::kKki:
      return kkiText_;
    case ReferenceListKind::kBothCauses:
      return bothCausesText_;
    case ReferenceListKind::kPriceCut:
      break;
  }
  return priceCutText_;
}

}  // namespace tolvar
