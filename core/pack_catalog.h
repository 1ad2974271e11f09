// PackCatalog: for every 13-digit code of a calculation's reference data, in one lookup, which
// of the three reference lists hold it and what a pack of it costs.
//
// It answers exactly what IsInReferenceList() and LookUpPackPrice() answer for a barcode of 13
// digits (the usual barcode), from one hash table keyed by the code's number, built once per
// pass from the lists and the price table. Other barcodes are not codes: the pass asks the
// lists and the price table themselves for those.
#ifndef TOLVAR_CORE_PACK_CATALOG_H_
#define TOLVAR_CORE_PACK_CATALOG_H_

#include <cstdint>
#include <vector>

#include "core/mem_table.h"
#include "core/pack_price.h"
#include "core/reference_list.h"

namespace tolvar {

class PackCatalog {
 public:
  enum ListBits : std::uint8_t { kInPriceCut = 1, kInKki = 2, kInBothCauses = 4 };
  // Sixteen bytes, so that the table of a calculation (some thousand codes) stays in the cache.
  struct Entry {
    std::uint64_t code = 0;
    std::uint32_t price = kNoPrice;  // the position of the code's amounts, or kNoPrice
    std::uint8_t lists = 0;          // ListBits
  };
  static constexpr std::uint32_t kNoPrice = ~std::uint32_t{0};

  // The price table's rows are read in table order, so that the first row of a code decides.
  PackCatalog(const ReferenceLists& lists, const MemTable& priceTable,
              int vatRate = kDefaultVatRate);

  // The amounts of a pack of the entry's code; found is false when it has no price row.
  PackAmounts Amounts(const Entry& entry) const {
    return entry.price == kNoPrice ? PackAmounts{} : amounts_[entry.price];
  }

  // The code's entry, or nullptr when it is in no list and has no price row.
  const Entry* Find(std::uint64_t code) const {
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = Slot(code) & mask;; i = (i + 1) & mask) {
      const Entry& entry = entries_[i];
      if (entry.code == code) return &entry;
      if (entry.code == kFree) return nullptr;
    }
  }

 private:
  // No 13-digit code is this large.
  static constexpr std::uint64_t kFree = ~std::uint64_t{0};
  static std::size_t Slot(std::uint64_t code);
  Entry& Insert(std::uint64_t code);

  // Open addressing over the entries themselves, at most half full: a lookup reads one place.
  std::vector<Entry> entries_;
  std::size_t used_ = 0;
  std::vector<PackAmounts> amounts_;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_PACK_CATALOG_H_
