// One SQL statement, prepared in SQL dialect 3 within a transaction.
//
// A select statement is run with Execute() and read row by row with Fetch(); the columns of the
// current row are read as text. Any other statement is just executed. Closing the statement
// (the destructor) closes its cursor, so rows not fetched are never read.
#ifndef TOLVAR_PHARMACYDB_STATEMENT_H_
#define TOLVAR_PHARMACYDB_STATEMENT_H_

#include <ibase.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar::pharmacydb {

class Transaction;

class Statement {
 public:
  // Prepares `sql` as it stands. The transaction must outlive the statement.
  // Throws tolvar::Error.
  Statement(Transaction& transaction, std::string_view sql);

  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Frees the statement; errors are ignored.
  ~Statement();

  // Runs the statement; a select opens its cursor. Throws tolvar::Error.
  void Execute();
  // Makes the next row of the cursor current. False when there is none. Throws tolvar::Error.
  bool Fetch();

  int columnCount() const;
  // The position of the first column whose name equals `name` when ASCII letter case is
  // ignored. Throws tolvar::Error when no column has that name.
  int ColumnIndex(std::string_view name) const;
  // True when the column holds blobs.
  bool IsBlob(int column) const;
  // The value of the column in the current row as text: character columns as their bytes
  // (CHAR with the blanks that pad it), integer and fixed-point columns in decimal notation,
  // blobs as their content. Null gives empty text. Throws tolvar::Error for a column of
  // another type, or when a blob cannot be read.
  std::string Text(int column);

 private:
  struct FreeSqlda {
    void operator()(XSQLDA* sqlda) const { std::free(sqlda); }
  };
  struct Buffer {
    std::vector<char> data;
    ISC_SHORT null = 0;
  };

  const XSQLVAR& Column(int column) const;

  Transaction& transaction_;
  isc_stmt_handle handle_ = 0;
  std::unique_ptr<XSQLDA, FreeSqlda> row_;
  std::vector<Buffer> buffers_;
  bool cursorOpen_ = false;
};

}  // namespace tolvar::pharmacydb

#endif  // TOLVAR_PHARMACYDB_STATEMENT_H_
