// A connection to a Firebird database through the classic client API.
//
// Every connection uses the character set WIN1254, so text arrives as Windows-1254 bytes and
// passes through unchanged, and SQL dialect 3. The connection string is the client library's:
// "host:path" or "host/port:path" goes to a server over TCP, a plain path opens the file with
// the embedded engine.
//
// The password goes into the connection parameters and nowhere else: failures throw
// tolvar::Error with a Turkish message naming the database (pharmacydb/database_error.h) and
// the client library's text as detail, left out as a whole should it ever quote the password.
#ifndef TOLVAR_PHARMACYDB_ATTACHMENT_H_
#define TOLVAR_PHARMACYDB_ATTACHMENT_H_

#include <ibase.h>

#include <string>

namespace tolvar::pharmacydb {

class Attachment {
 public:
  // Connects to an existing database. A server that has not answered within
  // `connectTimeoutSeconds` (when above 0) fails with ErrorKind::kTimeout. Throws tolvar::Error.
  static Attachment Connect(const std::string& database, const std::string& user,
                            const std::string& password, int connectTimeoutSeconds = 0);
  // Creates a new database whose default character set is WIN1254 and connects to it.
  // Throws tolvar::Error, among others when the file exists already.
  static Attachment Create(const std::string& database, const std::string& user,
                           const std::string& password);

  Attachment(Attachment&& other) noexcept;
  Attachment& operator=(Attachment&&) = delete;
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  // Disconnects. Errors are ignored: on a lost connection the handle is let go all the same.
  ~Attachment();

  // Deletes the database file and disconnects. Every transaction must have ended.
  // Throws tolvar::Error.
  void Drop();

  isc_db_handle* handle() { return &handle_; }

 private:
  Attachment() = default;

  isc_db_handle handle_ = 0;
};

}  // namespace tolvar::pharmacydb

#endif  // TOLVAR_PHARMACYDB_ATTACHMENT_H_
