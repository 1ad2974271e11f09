#include "pharmacydb/attachment.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_open.h"
#include "core/program_path.h"
#include "pharmacydb/database_error.h"
#include "pharmacydb/status.h"

namespace tolvar::pharmacydb {
namespace {

constexpr char kCharacterSet[] = "WIN1254";
constexpr char kDialect = 3;

// The connection parameter buffer. The destructor wipes it, since it holds the password.
class ParameterBuffer {
 public:
  ParameterBuffer() : bytes_{static_cast<char>(isc_dpb_version1)} {}
  ~ParameterBuffer() { std::fill(bytes_.begin(), bytes_.end(), '\0'); }

  ParameterBuffer(const ParameterBuffer&) = delete;
  ParameterBuffer& operator=(const ParameterBuffer&) = delete;

  // `what` names the item in the error (Turkish, UTF-8); it never quotes the value.
  void AddString(char item, const std::string& value, const char* what) {
    if (value.size() > 255) {
      throw Error(ErrorKind::kInvalidArgument,
                  Utf8ToCp1254(std::string("Veritabanı ") + what + " 255 karakterden uzun."));
    }
    bytes_.push_back(item);
    bytes_.push_back(static_cast<char>(value.size()));
    bytes_.append(value);
  }
  void AddInteger(char item, int value) {
    bytes_.push_back(item);
    bytes_.push_back(4);
    for (int i = 0; i < 4; ++i) {  // little-endian, as the client library reads it
      bytes_.push_back(static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF));
    }
  }

  short length() const { return static_cast<short>(bytes_.size()); }
  const char* data() const { return bytes_.data(); }

 private:
  std::string bytes_;
};

// The running program's path as the server's monitoring tables show it, in ASCII. Left to
// itself the client library sends the path as it is, and where the process's character set
// cannot carry it (a folder named "Eczane Yazılımı" under the C locale) the server refuses the
// connection; so every other character becomes "?".
std::string ProcessName() {
  std::string ascii;
  for (const char c : PathToUtf8(RunningProgramPath())) {
    const auto code = static_cast<unsigned char>(c);
    if ((code & 0xC0) == 0x80) continue;  // the rest of a UTF-8 character: one "?" for it
    ascii += code >= 0x20 && code < 0x7F ? c : '?';
  }
  // The item holds at most 255 octets; the end of a path says most.
  return ascii.size() > 255 ? ascii.substr(ascii.size() - 255) : ascii;
}

void FillLogin(ParameterBuffer& dpb, const std::string& user, const std::string& password) {
  dpb.AddString(isc_dpb_lc_ctype, kCharacterSet, "karakter kümesi");
  if (const std::string process = ProcessName(); !process.empty()) {
    dpb.AddString(isc_dpb_process_name, process, "program adı");
  }
  dpb.AddString(isc_dpb_user_name, user, "kullanıcı adı");
  dpb.AddString(isc_dpb_password, password, "parolası");
  dpb.AddInteger(isc_dpb_sql_dialect, kDialect);
}

// The client library's message goes into the error only when it does not contain the password
// (see pharmacydb/database_error.h); the message itself names the database.
void Check(const Status& status, const std::string& database, const std::string& password,
           int timeoutSeconds, std::chrono::steady_clock::duration waited = {}) {
  if (!status.failed()) return;
  ErrorKind kind = status.Kind();
  // A server that accepts the connection and never answers is given up by the client library
  // with "connection rejected" once the time-out has passed; told apart by the time waited.
  if (timeoutSeconds > 0 && waited >= std::chrono::seconds(timeoutSeconds) &&
      (kind == ErrorKind::kServerUnreachable || status.Contains(isc_connect_reject))) {
    kind = ErrorKind::kTimeout;
  }
  throw DatabaseError(kind, database, std::string_view(), status.Message(), password,
                      timeoutSeconds);
}

short ConnectionStringLength(const std::string& database) {
  if (database.size() > 32767) {
    throw Error(ErrorKind::kInvalidArgument,
                Utf8ToCp1254("Veritabanı bağlantı metni 32767 karakterden uzun."));
  }
  return static_cast<short>(database.size());
}

}  // namespace

Attachment Attachment::Connect(const std::string& database, const std::string& user,
                               const std::string& password, int connectTimeoutSeconds) {
  ParameterBuffer dpb;
  FillLogin(dpb, user, password);
  if (connectTimeoutSeconds > 0) dpb.AddInteger(isc_dpb_connect_timeout, connectTimeoutSeconds);
  Attachment attachment;
  Status status;
  const auto start = std::chrono::steady_clock::now();
  isc_attach_database(status.get(), ConnectionStringLength(database), database.c_str(),
                      &attachment.handle_, dpb.length(), dpb.data());
  Check(status, database, password, connectTimeoutSeconds,
        std::chrono::steady_clock::now() - start);
  return attachment;
}

Attachment Attachment::Create(const std::string& database, const std::string& user,
                              const std::string& password) {
  ParameterBuffer dpb;
  FillLogin(dpb, user, password);
  dpb.AddString(isc_dpb_set_db_charset, kCharacterSet, "character set");
  Attachment attachment;
  Status status;
  isc_create_database(status.get(), ConnectionStringLength(database), database.c_str(),
                      &attachment.handle_, dpb.length(), dpb.data(), 0);
  Check(status, database, password, 0);
  return attachment;
}

Attachment::Attachment(Attachment&& other) noexcept : handle_(other.handle_) {
  other.handle_ = 0;
}

Attachment::~Attachment() {
  if (handle_ == 0) return;
  Status status;
  isc_detach_database(status.get(), &handle_);
}

void Attachment::Drop() {
  Status status;
  isc_drop_database(status.get(), &handle_);
  status.Check();
  handle_ = 0;
}

}  // namespace tolvar::pharmacydb
