// A pharmacy database on the test server, made for one test and dropped when the test ends.
//
// The server is the one tools/firebird-server.sh starts: Firebird on 127.0.0.1, port 3050,
// with the program's default login (or TOLVAR_DB_USER / TOLVAR_DB_PASSWORD). The database file
// is made by the server in TOLVAR_TEST_DB_DIR, by default /var/lib/firebird/3.0/data, a folder
// the server's user may write. Without a server every test that makes a database fails.
#ifndef TOLVAR_TESTS_PHARMACYDB_SERVER_DATABASE_H_
#define TOLVAR_TESTS_PHARMACYDB_SERVER_DATABASE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace tolvar::test {

class ServerDatabase {
 public:
  // Creates an empty WIN1254 database. Throws tolvar::Error, saying how to start the server.
  ServerDatabase();
  // Drops the database; everything connected to it must have let go of it.
  ~ServerDatabase();

  ServerDatabase(const ServerDatabase&) = delete;
  ServerDatabase& operator=(const ServerDatabase&) = delete;

  // The test server's folder for databases, and the server's host part of a connection string.
  static std::string Folder();
  static constexpr const char* kHost = "127.0.0.1";

  // "127.0.0.1:<folder>/<file>".
  const std::string& connection() const { return connection_; }
  const std::string& path() const { return path_; }
  // The program's settings from the environment, with this database as the database.
  Settings settings() const;

  // Runs each statement in a transaction of its own, committed, on a connection of its own.
  void Execute(const std::vector<std::string>& statements);
  // The first column of the first row of a select, as text, on a connection of its own.
  std::string QueryText(std::string_view sql);

 private:
  std::string path_;
  std::string connection_;
};

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_PHARMACYDB_SERVER_DATABASE_H_
