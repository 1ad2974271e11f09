/*
 * Gives each instance its own Firebird database file on the test server and drops that file again
 * in the destructor. The constructor picks a file name, drops any file left under that name, then
 * creates the database. Its settings() copies the environment's settings and swaps in this
 * database's connection string. Execute and QueryText each open a fresh attachment through those
 * settings for every call, so there is no connection that lives as long as the object.
 */
#include "tests/pharmacydb/server_database.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "core/error.h"
#include "pharmacydb/attachment.h"
#include "pharmacydb/statement.h"
#include "pharmacydb/transaction.h"
#include "tools/pharmacy_db/pharmacy_sql.h"

namespace tolvar::test {
namespace {

using pharmacydb::Attachment;

Attachment Connect(const Settings& s) {
  return Attachment::Connect(s.database, s.dbUser, s.dbPassword);
}

}  // namespace

std::string ServerDatabase::Folder() {
  const char* folder = std::getenv("TOLVAR_TEST_DB_DIR");
  // An empty TOLVAR_TEST_DB_DIR counts as unset, so the built-in folder is used.
  return folder != nullptr && *folder != '\0' ? folder : "/var/lib/firebird/3.0/data";
}

ServerDatabase::ServerDatabase() {
  // The counter is shared by every instance in the process. The process id separates concurrent
  // runs, and the counter separates instances within one run. For example, the second database of
  // process 4120 is tolvar-test-4120-1.fdb.
  static std::atomic<int> counter{0};
  path_ = Folder() + "/tolvar-test-" + std::to_string(getpid()) + "-" +
          std::to_string(counter++) + ".fdb";
  connection_ = std::string(kHost) + ":" + path_;
  const Settings s = settings();
  try {
    // A file of an earlier run that died with the same process id.
    Connect(s).Drop();
  } catch (const Error&) {
  }
  try {
    Attachment::Create(s.database, s.dbUser, s.dbPassword);
  } catch (const Error& e) {
    throw Error("Cannot create the test database " + connection_ + ": " + e.what() +
                "\nThe pharmacy database tests need a Firebird server on " + kHost +
                "; start it with tools/firebird-server.sh start (as root).");
  }
}

ServerDatabase::~ServerDatabase() {
  try {
    Connect(settings()).Drop();
  } catch (const Error&) {
    // The test that used the database has failed already or will fail on its own.
  }
}

Settings ServerDatabase::settings() const {
  Settings s = Settings::FromEnvironment();
  s.database = connection_;
  return s;
}

void ServerDatabase::Execute(const std::vector<std::string>& statements) {
  Attachment attachment = Connect(settings());
  pharmacysql::ExecuteEach(attachment, statements);
}

std::string ServerDatabase::QueryText(std::string_view sql) {
  Attachment attachment = Connect(settings());
  pharmacydb::Transaction transaction(attachment);
  pharmacydb::Statement statement(transaction, sql);
  statement.Execute();
  // Only the first column of the first row is read. Any further rows are left unread.
  if (!statement.Fetch()) throw Error("The query returned no row: " + std::string(sql));
  return statement.Text(0);
}

}  // namespace tolvar::test
