/*
 * Reads a Firebird blob through the classic API. The constructor opens it in the given
 * transaction, ReadAll() gathers its segments into one byte string, and the destructor closes it.
 */
#include "pharmacydb/blob.h"

#include "pharmacydb/attachment.h"
#include "pharmacydb/status.h"
#include "pharmacydb/transaction.h"

namespace tolvar::pharmacydb {

Blob::Blob(Transaction& transaction, ISC_QUAD id) {
  Status status;
  isc_open_blob2(status.get(), transaction.attachment().handle(), transaction.handle(),
                 &handle_, &id, 0, nullptr);
  status.Check();
}

Blob::~Blob() {
  if (handle_ == 0) return;
  Status status;
  isc_close_blob(status.get(), &handle_);
}

std::string Blob::ReadAll() {
  std::string text;
  char segment[32768];
  for (;;) {
    Status status;
    unsigned short length = 0;
    isc_get_segment(status.get(), &handle_, &length, sizeof segment, segment);
    // isc_segment: the segment was longer than the buffer; the rest comes with the next call.
    if (status.failed() && status.code() != isc_segment) {
      // The end of the blob arrives as a failure status and ends the read with the bytes gathered
      // so far.
      if (status.code() == isc_segstr_eof) return text;
      status.Check();
    }
    // On isc_segment, `length` is the part that fit; the loop fetches the rest with the next call.
    text.append(segment, length);
  }
}

}  // namespace tolvar::pharmacydb
