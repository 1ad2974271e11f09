// The pharmacy's identity and the data version, as read from the pharmacy management database.
// Windows-1254 text, like the rest of the core.
#ifndef TOLVAR_CORE_PHARMACY_INFO_H_
#define TOLVAR_CORE_PHARMACY_INFO_H_

#include <string>

namespace tolvar {

struct PharmacyInfo {
  std::string dataVersion;
  std::string pharmacyName;
  std::string pharmacyGln;
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_PHARMACY_INFO_H_
