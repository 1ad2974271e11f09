/*
 * Builds the error a user sees for a database failure: a Windows-1254 sentence chosen by kind that
 * names the connection string, followed by any specifics. The client library's text is kept as the
 * detail only when it does not contain the password. The second overload rewraps an error thrown
 * by the access layer in the same way.
 */
#include "pharmacydb/database_error.h"

#include "core/cp1254.h"
#include "pharmacydb/status.h"

namespace tolvar::pharmacydb {
namespace {

// Literals are written in UTF-8 and converted here, so every fixed part of a message is
// Windows-1254.
std::string Text(std::string_view utf8) { return Utf8ToCp1254(utf8); }

std::string Sentence(ErrorKind kind, const std::string& where, int timeoutSeconds) {
  switch (kind) {
    case ErrorKind::kServerUnreachable:
      return Text("Eczane veritabanı sunucusuna bağlanılamadı (") + where +
             Text("): sunucu çalışmıyor ya da erişilemiyor.");
    case ErrorKind::kTimeout:
      return Text("Eczane veritabanı sunucusu (") + where + ") " +
             std::to_string(timeoutSeconds > 0 ? timeoutSeconds : 0) +
             Text(" saniye içinde yanıt vermedi.");
    case ErrorKind::kLogin:
      return Text("Eczane veritabanına giriş yapılamadı (") + where +
             Text("): kullanıcı adı ya da parola yanlış.");
    case ErrorKind::kFileNotFound:
      return Text("Eczane veritabanı dosyası bulunamadı (") + where + ").";
    case ErrorKind::kAccessDenied:
      return Text("Eczane veritabanına erişim izni yok (") + where + ").";
    case ErrorKind::kInUse:
      return Text("Eczane veritabanı başka bir program tarafından kullanılıyor (") + where +
             Text("). O programı kapatıp yeniden deneyin.");
    case ErrorKind::kNotPharmacyDatabase:
      return Text("Bu bir eczane veritabanı değil (") + where + ").";
    case ErrorKind::kOutOfMemory:
      return Text("Eczane veritabanı okunurken bellek yetmedi (") + where + ").";
    // kDatabase and every kind without a case of its own get the general sentence.
    default:
      return Text("Eczane veritabanı okunamadı (") + where + ").";
  }
}

}  // namespace

Error DatabaseError(ErrorKind kind, std::string_view database, std::string_view specifics,
                    std::string_view clientText, std::string_view password,
                    int timeoutSeconds) {
  std::string message = Sentence(kind, std::string(database), timeoutSeconds);
  if (!specifics.empty()) {
    message += ' ';
    message += specifics;
  }
  // With an empty password the client text is always kept. Otherwise any occurrence drops it.
  const bool quotesPassword =
      !password.empty() && clientText.find(password) != std::string_view::npos;
  // The message is kept either way; only the detail is dropped, whole, never edited.
  return Error(kind, message, quotesPassword ? std::string() : std::string(clientText));
}

Error DatabaseError(const Error& inner, std::string_view database, std::string_view password,
                    int timeoutSeconds) {
  // An error from Status::Check() carries only the generic kClientFailure message, which the kind
  // sentence already covers, so nothing is appended. Any other message, such as a missing column,
  // follows the sentence.
  const std::string_view specifics =
      inner.message() == kClientFailure ? std::string_view() : std::string_view(inner.message());
  return DatabaseError(inner.kind(), database, specifics, inner.detail(), password,
                       timeoutSeconds);
}

}  // namespace tolvar::pharmacydb
