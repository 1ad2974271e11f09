// A blob opened for reading in one transaction.
//
// A text blob arrives in the connection's character set; its bytes are returned unchanged,
// line ends included.
#ifndef TOLVAR_PHARMACYDB_BLOB_H_
#define TOLVAR_PHARMACYDB_BLOB_H_

#include <ibase.h>

#include <string>

namespace tolvar::pharmacydb {

class Transaction;

class Blob {
 public:
  // Opens the blob `id` of a row read in `transaction`. Throws tolvar::Error.
  Blob(Transaction& transaction, ISC_QUAD id);

  Blob(const Blob&) = delete;
  Blob& operator=(const Blob&) = delete;

  // Closes the blob; errors are ignored.
  ~Blob();

  // Reads the blob from where the last read stopped to its end. Throws tolvar::Error.
  std::string ReadAll();

 private:
  isc_blob_handle handle_ = 0;
};

}  // namespace tolvar::pharmacydb

#endif  // TOLVAR_PHARMACYDB_BLOB_H_
