// The pharmacy database's errors never show the password: a client text that contains it is
// left out whole, whatever the password is.
#include "pharmacydb/database_error.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"
#include "pharmacydb/pharmacy_database.h"
#include "tests/pharmacydb/server_database.h"

namespace tolvar {
namespace {

const char* const kPasswords[] = {"*", "**", "e", "user",
                                  "a-long-password-that-no-client-message-would-hold-9x7"};

constexpr char kDatabase[] = "127.0.0.1:C:\\Zelk\\EczData\\ECZANE.FDB";
const std::string kLoginSentence = std::string("Eczane veritaban\xFDna giri\xFE yap\xFDlamad\xFD (") +
                                   kDatabase + "): kullan\xFD" "c\xFD ad\xFD ya da parola yanl\xFD\xFE.";

TEST(DatabaseError, AClientTextHoldingThePasswordIsLeftOutWhole) {
  for (const std::string password : kPasswords) {
    SCOPED_TRACE(password);
    const std::string clientText =
        "Your user name and password are not defined (tried " + password + " on *host*).";
    const Error e =
        pharmacydb::DatabaseError(ErrorKind::kLogin, kDatabase, "", clientText, password);
    EXPECT_EQ(e.kind(), ErrorKind::kLogin);
    EXPECT_EQ(e.message(), kLoginSentence);
    EXPECT_EQ(e.detail(), "");
    EXPECT_EQ(std::string(e.what()), kLoginSentence);
  }
}

TEST(DatabaseError, AClientTextWithoutThePasswordStaysWholeAsDetail) {
  const std::string clientText = "Your user name and password are not defined.";
  const Error e = pharmacydb::DatabaseError(ErrorKind::kLogin, kDatabase, "", clientText,
                                            "a-long-password-that-no-client-message-would-hold");
  EXPECT_EQ(e.message(), kLoginSentence);
  EXPECT_EQ(e.detail(), clientText);
  EXPECT_EQ(std::string(e.what()), kLoginSentence + "\nAyr\xFDnt\xFD: " + clientText);
}

// The same with the real client library: a wrong password of every shape is refused as a
// login error, quickly, and the client's text appears only when it does not hold the password.
TEST(DatabaseError, WrongPasswordsOfEveryShapeAreLoginErrorsWithoutThem) {
  test::ServerDatabase db;
  for (const std::string password : kPasswords) {
    SCOPED_TRACE(password);
    Settings settings = db.settings();
    settings.dbPassword = password;
    PharmacyDatabase pharmacy(settings);
    PharmacyInfo info;
    try {
      pharmacy.ReadPharmacyInfo(info);
      FAIL() << "logged in";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kLogin) << e.what();
      EXPECT_NE(e.message().find("(" + settings.database + ")"), std::string::npos);
      EXPECT_EQ(e.detail().find(password), std::string::npos) << e.detail();
    }
  }
}

}  // namespace
}  // namespace tolvar
