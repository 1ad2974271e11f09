// make_pharmacy_db: makes a sample pharmacy management database.
//
//   make_pharmacy_db DATABASE [--version TEXT] [--name TEXT] [--gln TEXT] [--replace]
//
// DATABASE is a Firebird connection string: a plain file path opens the file with the embedded
// engine, "host:path" goes to a server. The login is the program's own (TOLVAR_DB_USER and
// TOLVAR_DB_PASSWORD, see core/settings.h); the embedded engine checks no password.
// Arguments are UTF-8 and are stored as Windows-1254 text. --replace drops a database that
// exists at DATABASE first; without it an existing database is an error.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/pharmacy_info.h"
#include "core/settings.h"
#include "pharmacydb/attachment.h"
#include "tools/pharmacy_db/pharmacy_sql.h"

namespace {

constexpr char kUsage[] =
    "usage: make_pharmacy_db DATABASE [--version TEXT] [--name TEXT] [--gln TEXT] [--replace]\n";

int Run(int argc, char** argv) {
  using tolvar::pharmacydb::Attachment;
  std::string database;
  tolvar::PharmacyInfo info{"2012.0.0.0", "\xD6rnek Eczanesi", "8680000000013"};
  bool replace = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(arg, "--version") == 0 && hasValue) {
      info.dataVersion = tolvar::Utf8ToCp1254(argv[++i]);
    } else if (std::strcmp(arg, "--name") == 0 && hasValue) {
      info.pharmacyName = tolvar::Utf8ToCp1254(argv[++i]);
    } else if (std::strcmp(arg, "--gln") == 0 && hasValue) {
      info.pharmacyGln = tolvar::Utf8ToCp1254(argv[++i]);
    } else if (std::strcmp(arg, "--replace") == 0) {
      replace = true;
    } else if (arg[0] != '-' && database.empty()) {
      database = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (database.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  const tolvar::Settings login = tolvar::Settings::FromEnvironment();
  if (replace) {
    try {
      Attachment::Connect(database, login.dbUser, login.dbPassword).Drop();
    } catch (const tolvar::Error&) {
      // Nothing there to replace, or nothing that could be opened; Create() says which.
    }
  }
  Attachment attachment = Attachment::Create(database, login.dbUser, login.dbPassword);
  tolvar::pharmacysql::ExecuteEach(attachment, tolvar::pharmacysql::Schema());
  tolvar::pharmacysql::ExecuteEach(attachment, tolvar::pharmacysql::Rows(info));
  std::printf("Created %s\n", database.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_pharmacy_db: %s\n", tolvar::Cp1254ToUtf8(e.what()).c_str());
    return 1;
  }
}
