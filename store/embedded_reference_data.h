// The calculation's reference data taken from a store: the price workbook (item 0) and the
// three reference lists (items 2, 3 and 4).
#ifndef TOLVAR_STORE_EMBEDDED_REFERENCE_DATA_H_
#define TOLVAR_STORE_EMBEDDED_REFERENCE_DATA_H_

#include <map>
#include <string>

#include "core/calculation.h"
#include "core/wait_indicator.h"
#include "store/price_workbook_import.h"
#include "store/storage.h"

namespace tolvar {

class EmbeddedReferenceData : public ReferenceData {
 public:
  // `wait`, when given, is shown while the price rows are transferred.
  explicit EmbeddedReferenceData(const Storage& store, WaitIndicator* wait = nullptr)
      : store_(store), wait_(wait) {}

  // Unpacks the four items, each of which is then written without inflating it again (once).
  void PrepareAhead() noexcept override;
  void ImportPrices(MemTable& priceTable, const std::filesystem::path& workbook) override;
  void WriteReferenceList(ReferenceListKind kind, const std::filesystem::path& file) override;

 private:
  const Storage& store_;
  WaitIndicator* wait_;
  // By item: the file PrepareAhead() unpacked, until it is written.
  std::map<int, std::string> unpacked_;
};

}  // namespace tolvar

#endif  // TOLVAR_STORE_EMBEDDED_REFERENCE_DATA_H_
