// The store carried in the program image: the files under data/, packed by tools/pack_store
// when the program is built, so that the installed program needs no data files. Items are
// addressed by position; the positions are fixed, and new items are only ever appended.
#ifndef TOLVAR_STORE_EMBEDDED_STORE_H_
#define TOLVAR_STORE_EMBEDDED_STORE_H_

#include "store/embedded_store_items.h"
#include "store/storage.h"

namespace tolvar {

// The positions of the items the program reads (store/embedded_store_items.h lists them all).
// The price workbook.
inline constexpr int kPriceWorkbookItem = EmbeddedStoreItemPosition("strFiyatListesi");
// The three reference lists as one workbook. Nothing reads it; it holds its position because
// the items after it are addressed by position.
inline constexpr int kReferenceListsWorkbookItem = EmbeddedStoreItemPosition("strKKIFiyat");
// The price-cut reference list.
inline constexpr int kPriceCutListItem = EmbeddedStoreItemPosition("strfiyati_dusenler");
// The KKI reference list.
inline constexpr int kKkiListItem = EmbeddedStoreItemPosition("strkki_si_artanlar");
// The both-causes reference list.
inline constexpr int kBothCausesListItem =
    EmbeddedStoreItemPosition("strfiyati_dusenler_kki_si_artanlar");
// The invoice report template.
inline constexpr int kReportTemplateItem = EmbeddedStoreItemPosition("strZararListesi");

// The embedded store, read from the program image on the first call and kept for the life of
// the program. Throws tolvar::Error if the image is damaged (the next call tries again).
const Storage& EmbeddedStore();

}  // namespace tolvar

#endif  // TOLVAR_STORE_EMBEDDED_STORE_H_
