#include "pharmacydb/pharmacy_database.h"

#include <new>
#include <string>
#include <utility>

#include "core/classic_locale.h"
#include "core/cp1254.h"
#include "core/error.h"
#include "pharmacydb/database_error.h"
#include "pharmacydb/attachment.h"
#include "pharmacydb/extra_info.h"
#include "pharmacydb/statement.h"
#include "pharmacydb/transaction.h"

namespace tolvar {
namespace {

using pharmacydb::Statement;

// Runs `query` and returns its first row's `column` as text; empty for no row or null.
std::string FirstRowText(Statement& query, const char* column) {
  const int index = query.ColumnIndex(column);
  query.Execute();
  return query.Fetch() ? query.Text(index) : std::string();
}

}  // namespace

PharmacyDatabase::PharmacyDatabase(Settings settings) : settings_(std::move(settings)) {}

PharmacyDatabase::~PharmacyDatabase() { Close(); }

bool PharmacyDatabase::connected() const { return attachment_ != nullptr; }

void PharmacyDatabase::Disconnect() { Close(); }

void PharmacyDatabase::Close() {
  const ClassicLocaleScope classic;
  transaction_.reset();
  attachment_.reset();
}

void PharmacyDatabase::ReadPharmacyInfo(PharmacyInfo& info) {
  // The client library reads its configuration with the C library's character classes; under
  // a Turkish locale it refuses its own files (see core/classic_locale.h).
  const ClassicLocaleScope classic;
  info.dataVersion.clear();
  Close();

  // The connection's errors name the database already; the queries' errors get it here.
  attachment_ = std::make_unique<pharmacydb::Attachment>(
      pharmacydb::Attachment::Connect(settings_.database, settings_.dbUser, settings_.dbPassword,
                                      settings_.dbConnectTimeoutSeconds));
  try {
    Query(info);
  } catch (const Error& e) {
    throw pharmacydb::DatabaseError(e, settings_.database, settings_.dbPassword);
  } catch (const std::bad_alloc&) {
    throw pharmacydb::DatabaseError(ErrorKind::kOutOfMemory, settings_.database, {}, {}, {});
  }
}

void PharmacyDatabase::Query(PharmacyInfo& info) {
  transaction_ = std::make_unique<pharmacydb::Transaction>(*attachment_);

  {
    Statement query(*transaction_, kVersionQuery);
    info.dataVersion = FirstRowText(query, "DATA_VERSION");
  }
  {
    Statement query(*transaction_, kPharmacyQuery);
    info.pharmacyName = FirstRowText(query, "Fname");
  }
  {
    Statement query(*transaction_, kSettingsQuery);
    const int column = query.ColumnIndex("ExtraInfo");
    if (!query.IsBlob(column)) {
      throw Error(ErrorKind::kNotPharmacyDatabase,
                  Utf8ToCp1254("Ayar tablosunun ExtraInfo sütunu metin blob'u değil; "
                               "satırları okunamıyor."));
    }
    query.Execute();
    info.pharmacyGln = query.Fetch()
                           ? pharmacydb::ExtraInfoValue(query.Text(column), pharmacydb::kGlnEntry)
                           : std::string();
  }
}

}  // namespace tolvar
