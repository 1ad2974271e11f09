// The pharmacy database as the window reads it: once at the start of a run, letting go of the
// connection at once. Between runs (and during the passes) the window holds no connection, so
// that the pharmacy's own program, another window or the batch can open the database, the
// embedded engine's file too.
#ifndef TOLVAR_PHARMACYDB_DETACHING_PHARMACY_SOURCE_H_
#define TOLVAR_PHARMACYDB_DETACHING_PHARMACY_SOURCE_H_

#include <utility>

#include "core/calculation.h"
#include "core/settings.h"
#include "pharmacydb/pharmacy_database.h"

namespace tolvar {

class DetachingPharmacySource : public PharmacyInfoSource {
 public:
  // Does not connect yet.
  explicit DetachingPharmacySource(Settings settings) : database_(std::move(settings)) {}

  // As PharmacyDatabase::ReadPharmacyInfo; the connection is closed again however it ends.
  void ReadPharmacyInfo(PharmacyInfo& info) override;

 private:
  PharmacyDatabase database_;
};

}  // namespace tolvar

#endif  // TOLVAR_PHARMACYDB_DETACHING_PHARMACY_SOURCE_H_
