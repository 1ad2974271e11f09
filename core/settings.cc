#include "core/settings.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace tolvar {
namespace {

constexpr const char* kDefaultDatabase = "127.0.0.1:C:\\Zelk\\EczData\\ECZANE.FDB";
constexpr const char* kDefaultUser = "SYSDBA";
constexpr const char* kDefaultPassword = "plumtoast";

std::filesystem::path DefaultWorkDir() {
#ifdef _WIN32
  return std::filesystem::path("c:\\zelk\\Zaviri");
#else
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr && *home != '\0' ? home : ".") / "zelk" / "Zaviri";
#endif
}

// A folder named in the environment, or an empty path. Read in UTF-16 on Windows, where the
// narrow environment is in the ANSI code page and may have lost letters of the name.
std::filesystem::path EnvironmentPath(const char* variable) {
#ifdef _WIN32
  const std::wstring name(variable, variable + std::char_traits<char>::length(variable));
  const wchar_t* value = _wgetenv(name.c_str());
#else
  const char* value = std::getenv(variable);
#endif
  return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

void Override(std::string& value, const char* variable) {
  const char* set = std::getenv(variable);
  if (set != nullptr && *set != '\0') value = set;
}

}  // namespace

Settings Settings::Defaults() {
  return Settings{DefaultWorkDir(), kDefaultDatabase, kDefaultUser, kDefaultPassword};
}

Settings Settings::FromEnvironment() {
  Settings s = Defaults();
  if (std::filesystem::path dir = EnvironmentPath("TOLVAR_WORKDIR"); !dir.empty()) {
    s.workDir = std::move(dir);
  }
  Override(s.database, "TOLVAR_DATABASE");
  Override(s.dbUser, "TOLVAR_DB_USER");
  // An empty password is a real value a test may want; only an unset variable keeps the default.
  if (const char* pw = std::getenv("TOLVAR_DB_PASSWORD"); pw != nullptr) s.dbPassword = pw;
  if (const char* t = std::getenv("TOLVAR_DB_CONNECT_TIMEOUT"); t != nullptr && *t != '\0') {
    int seconds = 0;
    const char* end = t + std::strlen(t);
    const auto parsed = std::from_chars(t, end, seconds);
    if (parsed.ec == std::errc() && parsed.ptr == end && seconds > 0) {
      s.dbConnectTimeoutSeconds = seconds;
    }
  }
  return s;
}

WorkingFiles::WorkingFiles(const std::filesystem::path& workDir)
    : priceWorkbook(workDir / "Rapor" / "dsf_fiyat_listesi.xls"),
      priceCutList(workDir / "srvfiyat.csv"),
      kkiList(workDir / "srvKKI.csv"),
      bothCausesList(workDir / "srvKKIFiyat.csv"),
      reportTemplate(workDir / "frZararListesi.fr3") {}

}  // namespace tolvar
