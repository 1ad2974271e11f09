/*
 * Wraps one Firebird transaction handle: the constructor starts it on the attachment's handle,
 * Commit and Rollback end it and throw through Status::Check, and the destructor rolls back any
 * handle still open.
 */
#include "pharmacydb/transaction.h"

#include "pharmacydb/attachment.h"
#include "pharmacydb/status.h"

namespace tolvar::pharmacydb {
namespace {

// Each item is a single octet flag without a value, so sizeof gives the block's length.
const char kParameters[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_nowait,
                            isc_tpb_rec_version, isc_tpb_read_committed};

}  // namespace

Transaction::Transaction(Attachment& attachment) : attachment_(attachment) {
  Status status;
  // The count 1 means exactly one attachment handle and parameter block follow.
  isc_start_transaction(status.get(), &handle_, 1, attachment_.handle(),
                        static_cast<unsigned short>(sizeof kParameters), kParameters);
  status.Check();
}

Transaction::~Transaction() {
  // A successful commit or rollback leaves the handle zero, so there is nothing to end.
  if (handle_ == 0) return;
  Status status;
  if (isc_rollback_transaction(status.get(), &handle_) != 0) {
    // When rollback fails, the handle is released locally and its status is not checked.
    fb_disconnect_transaction(status.get(), &handle_);
  }
}

void Transaction::Commit() {
  Status status;
  isc_commit_transaction(status.get(), &handle_);
  status.Check();
}

void Transaction::Rollback() {
  Status status;
  isc_rollback_transaction(status.get(), &handle_);
  status.Check();
}

}  // namespace tolvar::pharmacydb
