// The store carried in the program image: the files under data/, packed by tools/pack_store
// when the program is built, so that the installed program needs no data files. Items are
// addressed by position; the positions below are fixed, and new items are only ever appended.
#ifndef TOLVAR_STORE_EMBEDDED_STORE_H_
#define TOLVAR_STORE_EMBEDDED_STORE_H_

#include "store/storage.h"

namespace tolvar {

// strFiyatListesi, "dsf_fiyat_listesi.xls": the price workbook.
inline constexpr int kPriceWorkbookItem = 0;
// strKKIFiyat, "fiyati_dusenler_kki_si_artanlar.xls": the three reference lists as one
// workbook. Nothing reads it; it holds its position because the items after it are addressed
// by position.
inline constexpr int kReferenceListsWorkbookItem = 1;
// strfiyati_dusenler, "fiyati_dusenler.csv": the price-cut reference list.
inline constexpr int kPriceCutListItem = 2;
// strkki_si_artanlar, "kki_si_artanlar.csv": the KKI reference list.
inline constexpr int kKkiListItem = 3;
// strfiyati_dusenler_kki_si_artanlar, "fiyati_dusenler_kki_si_artanlar.csv": the both-causes
// reference list.
inline constexpr int kBothCausesListItem = 4;
// strZararListesi, "frZararListesi.fr3": the invoice report template.
inline constexpr int kReportTemplateItem = 5;

// The embedded store, read from the program image on the first call and kept for the life of
// the program. Throws tolvar::Error if the image is damaged (the next call tries again).
const Storage& EmbeddedStore();

}  // namespace tolvar

#endif  // TOLVAR_STORE_EMBEDDED_STORE_H_
