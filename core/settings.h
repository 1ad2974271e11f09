// Where the program finds its working folder and the pharmacy database, and how it logs in.
// Every value has a fixed default and may be overridden by an environment variable:
//   TOLVAR_WORKDIR      working folder (c:\zelk\Zaviri on Windows, ~/zelk/Zaviri elsewhere)
//   TOLVAR_DATABASE     Firebird connection string
//   TOLVAR_DB_USER      database user
//   TOLVAR_DB_PASSWORD  database password; a secret: never printed, logged or put in a message
//   TOLVAR_DB_CONNECT_TIMEOUT  seconds to wait for the database server to answer (10)
#ifndef TOLVAR_CORE_SETTINGS_H_
#define TOLVAR_CORE_SETTINGS_H_

#include <filesystem>
#include <string>

namespace tolvar {

struct Settings {
  std::filesystem::path workDir;
  std::string database;
  std::string dbUser;
  std::string dbPassword;
  int dbConnectTimeoutSeconds = 10;

  // The defaults, with whatever the environment overrides.
  static Settings FromEnvironment();
  // The defaults alone.
  static Settings Defaults();
};

// The fixed working files, all derived from the working folder. The folder and its Rapor
// subfolder belong to the pharmacy's installation; the program never creates them.
struct WorkingFiles {
  explicit WorkingFiles(const std::filesystem::path& workDir);

  std::filesystem::path priceWorkbook;       // Rapor/dsf_fiyat_listesi.xls
  std::filesystem::path priceCutList;        // srvfiyat.csv
  std::filesystem::path kkiList;             // srvKKI.csv
  std::filesystem::path bothCausesList;      // srvKKIFiyat.csv
  std::filesystem::path reportTemplate;      // frZararListesi.fr3
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_SETTINGS_H_
