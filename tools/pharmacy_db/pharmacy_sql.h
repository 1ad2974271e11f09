// SQL for making pharmacy management databases for demonstrations and tests: the three tables
// the program reads, laid out as the pharmacy management application has them, and their rows.
// All text is Windows-1254, the character set of the databases made with
// pharmacydb::Attachment::Create().
#ifndef TOLVAR_TOOLS_PHARMACY_DB_PHARMACY_SQL_H_
#define TOLVAR_TOOLS_PHARMACY_DB_PHARMACY_SQL_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/pharmacy_info.h"
#include "pharmacydb/attachment.h"

namespace tolvar::pharmacysql {

// `text` as an SQL string literal. Quotes are doubled; carriage returns and line feeds are
// spliced in as ASCII_CHAR(13) and ASCII_CHAR(10), so line ends reach the database unchanged.
std::string Literal(std::string_view text);

// CREATE TABLE statements for VINFO(DATA_VERSION), Firma(Fname, EczaciAdi, EczaciSadi) and
// Ayar(ExtraInfo, a text blob).
std::vector<std::string> Schema();

// INSERT statements that give each table one row: the data version, the pharmacy's name with a
// sample pharmacist, and settings text whose WS_GLN entry is the GLN.
std::vector<std::string> Rows(const PharmacyInfo& info);

// Runs each statement in a transaction of its own and commits it. Throws tolvar::Error.
void ExecuteEach(pharmacydb::Attachment& attachment, const std::vector<std::string>& statements);

}  // namespace tolvar::pharmacysql

#endif  // TOLVAR_TOOLS_PHARMACY_DB_PHARMACY_SQL_H_
