#include "pharmacydb/attachment.h"

#include <algorithm>

#include "core/error.h"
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

  // `what` names the item in the error; it never quotes the value.
  void AddString(char item, const std::string& value, const char* what) {
    if (value.size() > 255) throw Error(std::string("The database ") + what + " is too long.");
    bytes_.push_back(item);
    bytes_.push_back(static_cast<char>(value.size()));
    bytes_.append(value);
  }
  void AddInteger(char item, char value) {
    bytes_.push_back(item);
    bytes_.push_back(4);
    bytes_.append({value, 0, 0, 0});  // little-endian, as the client library reads it
  }

  short length() const { return static_cast<short>(bytes_.size()); }
  const char* data() const { return bytes_.data(); }

 private:
  std::string bytes_;
};

void FillLogin(ParameterBuffer& dpb, const std::string& user, const std::string& password) {
  dpb.AddString(isc_dpb_lc_ctype, kCharacterSet, "character set");
  dpb.AddString(isc_dpb_user_name, user, "user name");
  dpb.AddString(isc_dpb_password, password, "password");
  dpb.AddInteger(isc_dpb_sql_dialect, kDialect);
}

// Masks every occurrence of the password in a message of the client library.
std::string WithoutPassword(std::string message, const std::string& password) {
  if (password.empty()) return message;
  for (size_t at = message.find(password); at != std::string::npos;
       at = message.find(password, at)) {
    message.replace(at, password.size(), "***");
  }
  return message;
}

void CheckHidingPassword(const Status& status, const std::string& password) {
  if (status.failed()) throw Error(WithoutPassword(status.Message(), password));
}

short ConnectionStringLength(const std::string& database) {
  if (database.size() > 32767) throw Error("The database connection string is too long.");
  return static_cast<short>(database.size());
}

}  // namespace

Attachment Attachment::Connect(const std::string& database, const std::string& user,
                               const std::string& password) {
  ParameterBuffer dpb;
  FillLogin(dpb, user, password);
  Attachment attachment;
  Status status;
  isc_attach_database(status.get(), ConnectionStringLength(database), database.c_str(),
                      &attachment.handle_, dpb.length(), dpb.data());
  CheckHidingPassword(status, password);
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
  CheckHidingPassword(status, password);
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
