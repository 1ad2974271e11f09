// The items of the embedded store in table order: the one list that the store's packer
// (tools/pack_store), the running program (store/embedded_store.h) and the build
// (store/CMakeLists.txt reads the file names below) take the order from.
//
// The running program addresses the items by position: append new items, never reorder. Each
// entry stays on one line of its own, as {"NAME", "FILE"}, for the build to read.
#ifndef TOLVAR_STORE_EMBEDDED_STORE_ITEMS_H_
#define TOLVAR_STORE_EMBEDDED_STORE_ITEMS_H_

#include <cstddef>
#include <iterator>
#include <string_view>

namespace tolvar {

struct EmbeddedStoreItem {
  std::string_view name;      // the item's Name
  std::string_view fileName;  // its file under data/, kept as the item's FileName
};

// clang-format off
inline constexpr EmbeddedStoreItem kEmbeddedStoreItems[] = {
    {"strFiyatListesi", "dsf_fiyat_listesi.xls"},
    {"strKKIFiyat", "fiyati_dusenler_kki_si_artanlar.xls"},
    {"strfiyati_dusenler", "fiyati_dusenler.csv"},
    {"strkki_si_artanlar", "kki_si_artanlar.csv"},
    {"strfiyati_dusenler_kki_si_artanlar", "fiyati_dusenler_kki_si_artanlar.csv"},
    {"strZararListesi", "frZararListesi.fr3"},
};
// clang-format on

inline constexpr int kEmbeddedStoreItemCount = static_cast<int>(std::size(kEmbeddedStoreItems));

// The position of the item named `name`. A name the list lacks does not compile.
consteval int EmbeddedStoreItemPosition(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kEmbeddedStoreItems); ++i) {
    if (kEmbeddedStoreItems[i].name == name) return static_cast<int>(i);
  }
  throw "the embedded store has no item of this name";
}

}  // namespace tolvar

#endif  // TOLVAR_STORE_EMBEDDED_STORE_ITEMS_H_
