// A transaction on one connection.
//
// It is started with the parameter items write, nowait, rec_version and read_committed:
// read-write, no waiting on locks, read committed with record versions, so every statement
// sees what other connections have committed before it ran.
#ifndef TOLVAR_PHARMACYDB_TRANSACTION_H_
#define TOLVAR_PHARMACYDB_TRANSACTION_H_

#include <ibase.h>

namespace tolvar::pharmacydb {

class Attachment;

class Transaction {
 public:
  // Starts the transaction. The attachment must outlive it. Throws tolvar::Error.
  explicit Transaction(Attachment& attachment);

  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Rolls back unless the transaction has ended. Errors are ignored: on a lost connection the
  // handle is let go all the same.
  ~Transaction();

  // End the transaction. Throw tolvar::Error.
  void Commit();
  void Rollback();

  bool active() const { return handle_ != 0; }
  Attachment& attachment() { return attachment_; }
  isc_tr_handle* handle() { return &handle_; }

 private:
  Attachment& attachment_;
  isc_tr_handle handle_ = 0;
};

}  // namespace tolvar::pharmacydb

#endif  // TOLVAR_PHARMACYDB_TRANSACTION_H_
