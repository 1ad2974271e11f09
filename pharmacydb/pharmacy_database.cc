#include "pharmacydb/pharmacy_database.h"

#include <string>
#include <utility>

#include "core/error.h"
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
  transaction_.reset();
  attachment_.reset();
}

void PharmacyDatabase::ReadPharmacyInfo(PharmacyInfo& info) {
  info.dataVersion.clear();
  Close();

  attachment_ = std::make_unique<pharmacydb::Attachment>(pharmacydb::Attachment::Connect(
      settings_.database, settings_.dbUser, settings_.dbPassword));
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
      throw Error("Column ExtraInfo of table Ayar is not a text blob; its lines cannot be read.");
    }
    query.Execute();
    info.pharmacyGln = query.Fetch()
                           ? pharmacydb::ExtraInfoValue(query.Text(column), pharmacydb::kGlnEntry)
                           : std::string();
  }
}

}  // namespace tolvar
