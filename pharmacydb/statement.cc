/*
 * Wraps one prepared DSQL statement. The constructor allocates and prepares it, sizes the output
 * descriptor to the column count and gives each column its own buffer and null indicator.
 * Execute() and Fetch() then fill those buffers row by row, and Text() converts a column of the
 * current row to a string, reading blobs through the statement's transaction. The destructor drops
 * the handle.
 */
#include "pharmacydb/statement.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "core/cp1254.h"
#include "core/error.h"
#include "pharmacydb/ascii_case.h"
#include "pharmacydb/attachment.h"
#include "pharmacydb/blob.h"
#include "pharmacydb/status.h"
#include "pharmacydb/transaction.h"

namespace tolvar::pharmacydb {
namespace {

constexpr unsigned short kDialect = 3;

// Allocates at least one XSQLVAR, so a statement with no columns still gets a valid descriptor;
// calloc zeroes every field.
XSQLDA* NewSqlda(int columns) {
  const int n = columns > 0 ? columns : 1;
  auto* sqlda = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
  if (sqlda == nullptr) throw std::bad_alloc();
  sqlda->version = SQLDA_VERSION1;
  sqlda->sqln = static_cast<ISC_SHORT>(n);
  return sqlda;
}

std::string_view Name(const XSQLVAR& var) {
  // The alias is the name the select gives the column, and it is what ColumnIndex() compares.
  return std::string_view(var.aliasname, static_cast<size_t>(var.aliasname_length));
}

// An integer scaled by 10^scale (scale <= 0) in decimal notation, e.g. 12345 and -2 give 123.45.
std::string Decimal(int64_t value, int scale) {
  const bool negative = value < 0;
  // Unsigned arithmetic keeps the most negative value intact.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (scale < 0) {
    const size_t places = static_cast<size_t>(-scale);
    // Pads with zeros so a digit stays before the point: 5 with scale -3 becomes "0005", then
    // "0.005".
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, 1, '.');
  } else {
    // A positive scale multiplies by powers of ten: 12 with scale 2 gives "1200".
    digits.append(static_cast<size_t>(scale), '0');
  }
  return negative ? "-" + digits : digits;
}

template <typename T>
int64_t Load(const char* data) {
  T value;
  // memcpy, because the char buffer gives no alignment guarantee for T.
  std::memcpy(&value, data, sizeof value);
  return static_cast<int64_t>(value);
}

}  // namespace

Statement::Statement(Transaction& transaction, std::string_view sql)
    : transaction_(transaction), row_(NewSqlda(1)) {
  // The prepare call takes the length as an unsigned short, which cannot hold more.
  if (sql.size() > 65535) {
    throw Error(ErrorKind::kInvalidArgument, Utf8ToCp1254("SQL cümlesi 65535 karakterden uzun."));
  }
  Status status;
  isc_dsql_allocate_statement(status.get(), transaction_.attachment().handle(), &handle_);
  status.Check();
  const std::string text(sql);
  isc_dsql_prepare(status.get(), transaction_.handle(), &handle_,
                   static_cast<unsigned short>(text.size()), text.c_str(), kDialect, row_.get());
  status.Check();
  if (row_->sqld > row_->sqln) {
    row_.reset(NewSqlda(row_->sqld));
    isc_dsql_describe(status.get(), &handle_, kDialect, row_.get());
    status.Check();
  }
  buffers_.resize(static_cast<size_t>(row_->sqld));
  for (int i = 0; i < row_->sqld; ++i) {
    XSQLVAR& var = row_->sqlvar[i];
    Buffer& buffer = buffers_[static_cast<size_t>(i)];
    size_t size = static_cast<size_t>(var.sqllen);
    // The low bit of sqltype marks a nullable column. A VARCHAR buffer needs room for its two-byte
    // length before the bytes.
    if ((var.sqltype & ~1) == SQL_VARYING) size += sizeof(ISC_USHORT);
    buffer.data.assign(size > 0 ? size : 1, '\0');
    var.sqldata = buffer.data.data();
    // buffers_ is not resized after this loop, so these pointers stay valid for the statement's
    // lifetime.
    var.sqlind = &buffer.null;
  }
}

Statement::~Statement() {
  if (handle_ == 0) return;
  Status status;
  // The status is not checked, so the destructor does not throw.
  isc_dsql_free_statement(status.get(), &handle_, DSQL_drop);
}

void Statement::Execute() {
  Status status;
  isc_dsql_execute(status.get(), transaction_.handle(), &handle_, kDialect, nullptr);
  status.Check();
  // Only a statement with output columns gets a cursor that Fetch() may read.
  cursorOpen_ = row_->sqld > 0;
}

bool Statement::Fetch() {
  if (!cursorOpen_) {
    throw Error(ErrorKind::kDatabase, Utf8ToCp1254("Okunacak satır kümesi açık değil."));
  }
  Status status;
  const ISC_STATUS result = isc_dsql_fetch(status.get(), &handle_, kDialect, row_.get());
  // 100 is the client's end-of-cursor result; it is returned before Check() because it is not an
  // error.
  if (result == 100) return false;
  status.Check();
  return true;
}

int Statement::columnCount() const { return row_->sqld; }

int Statement::ColumnIndex(std::string_view name) const {
  for (int i = 0; i < row_->sqld; ++i) {
    if (EqualIgnoringAsciiCase(Name(row_->sqlvar[i]), name)) return i;
  }
  // A missing column is reported as a database that is not the pharmacy's.
  throw Error(ErrorKind::kNotPharmacyDatabase,
              std::string(name) + Utf8ToCp1254(" sütunu yok."));
}

const XSQLVAR& Statement::Column(int column) const {
  if (column < 0 || column >= row_->sqld) {
    throw Error(ErrorKind::kDatabase, Utf8ToCp1254("Böyle bir sütun yok: ") +
                                          std::to_string(column) + ".");
  }
  return row_->sqlvar[column];
}

bool Statement::IsBlob(int column) const { return (Column(column).sqltype & ~1) == SQL_BLOB; }

std::string Statement::Text(int column) {
  const XSQLVAR& var = Column(column);
  // Only a nullable column has an indicator to consult; a negative indicator means null.
  if ((var.sqltype & 1) != 0 && *var.sqlind < 0) return std::string();
  const char* data = var.sqldata;
  switch (var.sqltype & ~1) {
    case SQL_TEXT:
      // CHAR keeps its padding, since sqllen is the declared byte length.
      return std::string(data, static_cast<size_t>(var.sqllen));
    case SQL_VARYING: {
      ISC_USHORT length;
      std::memcpy(&length, data, sizeof length);
      // The first two bytes hold the actual length of the value.
      return std::string(data + sizeof length, length);
    }
    case SQL_SHORT:
      return Decimal(Load<ISC_SHORT>(data), var.sqlscale);
    case SQL_LONG:
      return Decimal(Load<ISC_LONG>(data), var.sqlscale);
    case SQL_INT64:
      return Decimal(Load<ISC_INT64>(data), var.sqlscale);
    case SQL_BLOB: {
      ISC_QUAD id;
      std::memcpy(&id, data, sizeof id);
      // The column holds only the blob's id. Its content is read through a separate blob opened in
      // the same transaction.
      return Blob(transaction_, id).ReadAll();
    }
    default:
      throw Error(ErrorKind::kNotPharmacyDatabase,
                  std::string(Name(var)) + Utf8ToCp1254(" sütunu metin olarak okunamıyor."));
  }
}

}  // namespace tolvar::pharmacydb
