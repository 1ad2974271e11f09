/*
 * Reads the pharmacy info and disconnects afterwards, also when the read throws.
 */
#include "pharmacydb/detaching_pharmacy_source.h"

namespace tolvar {

void DetachingPharmacySource::ReadPharmacyInfo(PharmacyInfo& info) {
  struct Detach {
    PharmacyDatabase& database;
    ~Detach() { database.Disconnect(); }
  } detach{database_};
  database_.ReadPharmacyInfo(info);
}

}  // namespace tolvar
