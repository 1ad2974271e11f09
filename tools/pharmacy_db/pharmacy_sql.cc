/*
 * Builds the SQL for a sample pharmacy database and runs it one statement at a time. Literal
 * quotes raw bytes for Rows, which splices PharmacyInfo fields into INSERTs, and ExecuteEach
 * commits each statement before the next, so Schema must run before Rows.
 */
#include "tools/pharmacy_db/pharmacy_sql.h"

#include "pharmacydb/statement.h"
#include "pharmacydb/transaction.h"

namespace tolvar::pharmacysql {

std::string Literal(std::string_view text) {
  std::string sql = "'";
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      // A line break closes the literal, appends its character code and reopens it: "a\r\nb"
      // becomes 'a' || ASCII_CHAR(13) || '' || ASCII_CHAR(10) || 'b'.
      sql += c == '\r' ? "' || ASCII_CHAR(13) || '" : "' || ASCII_CHAR(10) || '";
    } else {
      // A quote is doubled, so O'Neil becomes 'O''Neil'.
      if (c == '\'') sql += '\'';
      sql += c;
    }
  }
  sql += "'";
  return sql;
}

std::vector<std::string> Schema() {
  return {
      "CREATE TABLE VINFO (DATA_VERSION VARCHAR(20))",
      "CREATE TABLE FIRMA (FNAME VARCHAR(100), ECZACIADI VARCHAR(50), ECZACISADI VARCHAR(50))",
      "CREATE TABLE AYAR (EXTRAINFO BLOB SUB_TYPE TEXT)",
  };
}

std::vector<std::string> Rows(const PharmacyInfo& info) {
  return {
      "INSERT INTO VINFO (DATA_VERSION) VALUES (" + Literal(info.dataVersion) + ")",
      "INSERT INTO FIRMA (FNAME, ECZACIADI, ECZACISADI) VALUES (" + Literal(info.pharmacyName) +
          ", 'Ay\xFE" "e', 'Y\xFDlmaz')",
      "INSERT INTO AYAR (EXTRAINFO) VALUES (" +
          Literal("ITS_KULLANICI=demo\r\nWS_GLN=" + info.pharmacyGln + "\r\nYAZICI=\r\n") + ")",
  };
}

void ExecuteEach(pharmacydb::Attachment& attachment, const std::vector<std::string>& statements) {
  for (const std::string& sql : statements) {
    pharmacydb::Transaction transaction(attachment);
    {
      // The statement lives in its own block, so it is destroyed before the transaction commits.
      pharmacydb::Statement statement(transaction, sql);
      statement.Execute();
    }
    transaction.Commit();
  }
}

}  // namespace tolvar::pharmacysql
