// The pharmacy management database: a Firebird database of another application, from which the
// program reads the data version, the pharmacy's name and its GLN. It is only ever read.
//
// One PharmacyDatabase lives as long as the program. Each ReadPharmacyInfo() call connects
// afresh and leaves its connection and its transaction open until the next call or the
// destructor, which roll the transaction back and disconnect. The transaction is never
// committed.
//
// The connection string, the user and the password come from the Settings given to the
// constructor. The password is used for logging in and for nothing else; no error quotes it.
#ifndef TOLVAR_PHARMACYDB_PHARMACY_DATABASE_H_
#define TOLVAR_PHARMACYDB_PHARMACY_DATABASE_H_

#include <memory>

#include "core/calculation.h"
#include "core/pharmacy_info.h"
#include "core/settings.h"

namespace tolvar {

namespace pharmacydb {
class Attachment;
class Transaction;
}  // namespace pharmacydb

class PharmacyDatabase : public PharmacyInfoSource {
 public:
  // The three queries, each text as it stands, with its trailing blank.
  static constexpr const char* kVersionQuery = "Select DATA_VERSION from VINFO ";
  static constexpr const char* kPharmacyQuery = "Select Fname,EczaciAdi,EczaciSadi from Firma ";
  static constexpr const char* kSettingsQuery = "Select Extrainfo from Ayar ";

  // Does not connect yet.
  explicit PharmacyDatabase(Settings settings);

  PharmacyDatabase(const PharmacyDatabase&) = delete;
  PharmacyDatabase& operator=(const PharmacyDatabase&) = delete;

  // Rolls back the open transaction and disconnects, if there are any.
  ~PharmacyDatabase() override;

  // Fills `info` from the database, in this order:
  //  1. info.dataVersion becomes empty;
  //  2. the previous connection, if any, is closed, its transaction rolled back (errors of a
  //     connection that has been lost meanwhile are ignored);
  //  3. connects with the character set WIN1254 and SQL dialect 3, and starts one transaction
  //     (write, nowait, rec_version, read_committed) for the three queries;
  //  4. dataVersion: column DATA_VERSION of kVersionQuery's first row;
  //  5. pharmacyName: column Fname of kPharmacyQuery's first row;
  //  6. pharmacyGln: the entry WS_GLN (see ExtraInfoValue() in pharmacydb/extra_info.h) of the
  //     text blob in column ExtraInfo of kSettingsQuery's first row.
  // "First row" is the first row the server delivers; further rows are not read. No row, or
  // null, gives empty text. Column names are matched without regard to ASCII letter case.
  //
  // Any failure throws tolvar::Error with a Turkish message that names the database (the
  // connection string) and a kind: kServerUnreachable, kTimeout (no answer within the
  // settings' connect time-out), kLogin, kFileNotFound (no database file), kAccessDenied, kInUse (another program
  // holds the database file: another engine has it open, or a lock did not come free),
  // kNotPharmacyDatabase (table or column missing, ExtraInfo not a blob), kOutOfMemory,
  // kDatabase. The client library's text comes as the error's detail, unless it contains the
  // password: then it is left out whole. After a failure dataVersion is empty unless step 4
  // had stored it; the fields that were not reached keep their earlier values.
  void ReadPharmacyInfo(PharmacyInfo& info) override;

  // True between a ReadPharmacyInfo() that connected and the next one, Disconnect() or the
  // destructor.
  bool connected() const;

  // Rolls back the open transaction and disconnects now, as the destructor would; the next
  // ReadPharmacyInfo() connects afresh. For a program that needs nothing more of the database.
  void Disconnect();

 private:
  void Query(PharmacyInfo& info);
  void Close();

  Settings settings_;
  std::unique_ptr<pharmacydb::Attachment> attachment_;
  std::unique_ptr<pharmacydb::Transaction> transaction_;
};

}  // namespace tolvar

#endif  // TOLVAR_PHARMACYDB_PHARMACY_DATABASE_H_
