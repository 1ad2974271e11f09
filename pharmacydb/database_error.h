// The errors of reading the pharmacy database as the user sees them: a Turkish message by kind
// that names the server and the database, with the client library's text as detail.
//
// The client library's text is never searched for the password and never edited: when it
// contains the password anywhere it is left out as a whole, and the user sees only our message.
#ifndef TOLVAR_PHARMACYDB_DATABASE_ERROR_H_
#define TOLVAR_PHARMACYDB_DATABASE_ERROR_H_

#include <string>
#include <string_view>

#include "core/error.h"

namespace tolvar::pharmacydb {

// The error for a failure of kind `kind` while working with the database `database` (the
// connection string, e.g. "127.0.0.1:C:\Zelk\EczData\ECZANE.FDB"). `specifics` is our own
// text that says more (may be empty), `clientText` the client library's text (may be empty),
// dropped when it contains `password`. `timeoutSeconds` is named in a kTimeout message.
Error DatabaseError(ErrorKind kind, std::string_view database, std::string_view specifics,
                    std::string_view clientText, std::string_view password,
                    int timeoutSeconds = 0);

// The same error with the server named: `inner` thrown by the access layer, whose message()
// holds the specifics and whose detail() the client library's text.
Error DatabaseError(const Error& inner, std::string_view database, std::string_view password,
                    int timeoutSeconds = 0);

}  // namespace tolvar::pharmacydb

#endif  // TOLVAR_PHARMACYDB_DATABASE_ERROR_H_
