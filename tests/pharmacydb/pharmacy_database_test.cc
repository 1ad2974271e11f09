// PharmacyDatabase against a real Firebird server on the loopback address.
#include "pharmacydb/pharmacy_database.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <clocale>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/pharmacy_info.h"
#include "tests/pharmacydb/server_database.h"
#include "tools/pharmacy_db/pharmacy_sql.h"

namespace tolvar {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using test::ServerDatabase;

// "Şifa Eczanesi Ğ İ ı ö ü ç" in Windows-1254.
const std::string kTurkishName = "\xDEifa Eczanesi \xD0 \xDD \xFD \xF6 \xFC \xE7";

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The tables with one row in Ayar whose ExtraInfo is `text`.
std::vector<std::string> WithExtraInfo(const std::string& text) {
  return Join(pharmacysql::Schema(),
              {"INSERT INTO AYAR (EXTRAINFO) VALUES (" + pharmacysql::Literal(text) + ")"});
}

void ExpectInfo(const PharmacyInfo& actual, const PharmacyInfo& expected) {
  EXPECT_EQ(actual.dataVersion, expected.dataVersion);
  EXPECT_EQ(actual.pharmacyName, expected.pharmacyName);
  EXPECT_EQ(actual.pharmacyGln, expected.pharmacyGln);
}

// A loopback port where nothing listens: the socket is bound, so no one else takes the port,
// but it does not listen, so a connection attempt is refused at once.
class ClosedPort {
 public:
  ClosedPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot bind a loopback port";
    }
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() {
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// A loopback port where a server accepts connections and never answers: the kernel completes
// the connection into the listening socket's backlog, and nothing ever reads or writes.
class SilentServer {
 public:
  SilentServer() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen on a loopback port";
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Reads that succeed: the database content and what ReadPharmacyInfo makes of it.

struct ReadCase {
  const char* name;
  std::vector<std::string> sql;
  PharmacyInfo expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, ReadsFirstRows) {
  ServerDatabase db;
  db.Execute(GetParam().sql);
  PharmacyInfo info{"old-version", "old-name", "old-gln"};
  {
    PharmacyDatabase pharmacy(db.settings());
    pharmacy.ReadPharmacyInfo(info);
  }
  ExpectInfo(info, GetParam().expected);
}

const ReadCase kReadCases[] = {
    {"Sample",
     Join(pharmacysql::Schema(), pharmacysql::Rows({"2012.0.0.0", kTurkishName, "8680001234567"})),
     {"2012.0.0.0", kTurkishName, "8680001234567"}},
    {"EmptyTables", pharmacysql::Schema(), {"", "", ""}},
    {"NullValues",
     Join(pharmacysql::Schema(),
          {"INSERT INTO VINFO (DATA_VERSION) VALUES (NULL)",
           "INSERT INTO FIRMA (FNAME, ECZACIADI) VALUES (NULL, 'Ali')",
           "INSERT INTO AYAR (EXTRAINFO) VALUES (NULL)"}),
     {"", "", ""}},
    {"FirstOfSeveralRows",
     Join(pharmacysql::Schema(),
          {"INSERT INTO VINFO (DATA_VERSION) VALUES ('2012.0.0.1')",
           "INSERT INTO VINFO (DATA_VERSION) VALUES ('2012.0.0.0')",
           "INSERT INTO FIRMA (FNAME) VALUES ('Birinci')",
           "INSERT INTO FIRMA (FNAME) VALUES ('Ikinci')",
           "INSERT INTO AYAR (EXTRAINFO) VALUES ('WS_GLN=1')",
           "INSERT INTO AYAR (EXTRAINFO) VALUES ('WS_GLN=2')"}),
     {"2012.0.0.1", "Birinci", "1"}},
    // Text the server keeps as UTF-8 still arrives as Windows-1254.
    {"Utf8Columns",
     {"CREATE TABLE VINFO (DATA_VERSION VARCHAR(20) CHARACTER SET UTF8)",
      "CREATE TABLE FIRMA (FNAME VARCHAR(100) CHARACTER SET UTF8, ECZACIADI VARCHAR(50), "
      "ECZACISADI VARCHAR(50))",
      "CREATE TABLE AYAR (EXTRAINFO BLOB SUB_TYPE TEXT CHARACTER SET UTF8)",
      "INSERT INTO VINFO (DATA_VERSION) VALUES ('2012.0.0.0')",
      "INSERT INTO FIRMA (FNAME) VALUES (" + pharmacysql::Literal(kTurkishName) + ")",
      "INSERT INTO AYAR (EXTRAINFO) VALUES ('WS_GLN=\xDE\xFD')"},
     {"2012.0.0.0", kTurkishName, "\xDE\xFD"}},
    {"GlnFirstMatchIgnoringCase", WithExtraInfo("A=1\r\nws_gln=11\r\nWS_GLN=22"), {"", "", "11"}},
    {"GlnBlankBeforeName", WithExtraInfo(" WS_GLN=5"), {"", "", ""}},
    {"GlnBlankAfterName", WithExtraInfo("WS_GLN =5"), {"", "", ""}},
    {"GlnValueAfterFirstEquals", WithExtraInfo("WS_GLN=12=34"), {"", "", "12=34"}},
    {"GlnValueKeepsBlanks", WithExtraInfo("WS_GLN= 868 "), {"", "", " 868 "}},
    {"GlnLineWithoutEquals", WithExtraInfo("WS_GLN\r\nX=WS_GLN=4\r\nWS_GLN=3"), {"", "", "3"}},
    {"GlnCarriageReturnLines", WithExtraInfo("A=1\rWS_GLN=7\rB=2"), {"", "", "7"}},
    {"GlnLineFeedLines", WithExtraInfo("A=1\nWS_GLN=8\nB=2"), {"", "", "8"}},
    {"GlnEmptyLines", WithExtraInfo("\r\n\r\nWS_GLN=9\r\n\r\n"), {"", "", "9"}},
    {"GlnMissing", WithExtraInfo("A=1\r\nB=2\r\n"), {"", "", ""}},
};

INSTANTIATE_TEST_SUITE_P(pharmacydb, ReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// Reads that fail: an error with the client library's text, never the password, and the fields
// as far as the read got.

enum class Target { kDatabase, kWrongPassword, kMissingFile, kClosedPort };

struct FailureCase {
  const char* name;
  std::vector<std::string> sql;
  Target target;
  ErrorKind kind;
  const char* messagePart;  // of the client library's text, the error's detail
  PharmacyInfo expected;  // what is left of {"old-version", "old-name", "old-gln"}
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, ThrowsWithoutPassword) {
  const FailureCase& c = GetParam();
  ServerDatabase db;
  db.Execute(c.sql);
  ClosedPort closedPort;
  Settings settings = db.settings();
  const std::string serverPassword = settings.dbPassword;
  switch (c.target) {
    case Target::kDatabase:
      break;
    case Target::kWrongPassword:
      settings.dbPassword = "wrong-Zq8Pw";
      break;
    case Target::kMissingFile:
      settings.database = db.connection() + ".missing";
      break;
    case Target::kClosedPort:
      settings.database = std::string(ServerDatabase::kHost) + "/" +
                          std::to_string(closedPort.port()) + ":" + db.path();
      break;
  }

  PharmacyInfo info{"old-version", "old-name", "old-gln"};
  PharmacyDatabase pharmacy(settings);
  try {
    pharmacy.ReadPharmacyInfo(info);
    FAIL() << "ReadPharmacyInfo did not throw";
  } catch (const Error& e) {
    const std::string message = e.what();
    EXPECT_EQ(e.kind(), c.kind) << message;
    // Our Turkish message names the database; the client library's text follows as detail.
    EXPECT_THAT(e.message(), HasSubstr("veritaban\xFD"));
    EXPECT_THAT(e.message(), HasSubstr("(" + settings.database + ")"));
    EXPECT_THAT(e.detail(), HasSubstr(c.messagePart));
    EXPECT_THAT(message, Not(HasSubstr(settings.dbPassword)));
    EXPECT_THAT(message, Not(HasSubstr(serverPassword)));
  }
  ExpectInfo(info, c.expected);
}

const std::vector<std::string> kSampleRows =
    Join(pharmacysql::Schema(), pharmacysql::Rows({"2012.0.0.0", "Eczane", "868"}));

const FailureCase kFailureCases[] = {
    {"WrongPassword", kSampleRows, Target::kWrongPassword, ErrorKind::kLogin, "password",
     {"", "old-name", "old-gln"}},
    {"MissingFile", kSampleRows, Target::kMissingFile, ErrorKind::kFileNotFound, "I/O error",
     {"", "old-name", "old-gln"}},
    {"ServerNotReachable", kSampleRows, Target::kClosedPort, ErrorKind::kServerUnreachable,
     "network request",
     {"", "old-name", "old-gln"}},
    {"MissingTable", {"CREATE TABLE FIRMA (FNAME VARCHAR(10))"}, Target::kDatabase,
     ErrorKind::kNotPharmacyDatabase, "VINFO",
     {"", "old-name", "old-gln"}},
    {"MissingColumn",
     {"CREATE TABLE VINFO (DATA_VERSION VARCHAR(20))", "INSERT INTO VINFO VALUES ('2012.0.0.0')",
      "CREATE TABLE FIRMA (NAME VARCHAR(10), ECZACIADI VARCHAR(10), ECZACISADI VARCHAR(10))"},
     Target::kDatabase, ErrorKind::kNotPharmacyDatabase, "FNAME",
     {"2012.0.0.0", "old-name", "old-gln"}},
    // ExtraInfo held in a plain character column cannot be read as lines of text, even
    // though its text would hold the entry.
    {"ExtraInfoNotBlob",
     {"CREATE TABLE VINFO (DATA_VERSION VARCHAR(20))", "INSERT INTO VINFO VALUES ('2012.0.0.0')",
      "CREATE TABLE FIRMA (FNAME VARCHAR(10), ECZACIADI VARCHAR(10), ECZACISADI VARCHAR(10))",
      "INSERT INTO FIRMA (FNAME) VALUES ('Eczane')",
      "CREATE TABLE AYAR (EXTRAINFO CHAR(40))", "INSERT INTO AYAR VALUES ('WS_GLN=868')"},
     Target::kDatabase, ErrorKind::kNotPharmacyDatabase, "", {"2012.0.0.0", "Eczane", "old-gln"}},
};

INSTANTIATE_TEST_SUITE_P(pharmacydb, FailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A server that accepts and never answers is given up after the connect time-out, and the
// message says so.
TEST(pharmacydb, AServerThatNeverAnswersIsGivenUpAfterTheTimeOut) {
  SilentServer silent;
  Settings settings = Settings::FromEnvironment();
  settings.database = "127.0.0.1/" + std::to_string(silent.port()) + ":/yok/ECZANE.FDB";
  settings.dbConnectTimeoutSeconds = 1;
  PharmacyDatabase pharmacy(settings);
  PharmacyInfo info;
  try {
    pharmacy.ReadPharmacyInfo(info);
    FAIL() << "connected";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kTimeout) << e.what();
    EXPECT_EQ(e.message(), "Eczane veritaban\xFD sunucusu (" + settings.database +
                               ") 1 saniye i\xE7inde yan\xFDt vermedi.");
  }
  EXPECT_FALSE(pharmacy.connected());
}

// ---------------------------------------------------------------------------------------------
// The connection between reads.

// How many connections to the database other than the asking one there are.
constexpr char kOtherConnections[] =
    "SELECT COUNT(*) FROM MON$ATTACHMENTS "
    "WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION";

// The transactions of those connections: their number, then isolation mode, lock time-out,
// read-only flag and the connection's character set of one of them.
constexpr char kOtherTransactions[] =
    "SELECT COUNT(*) || ' ' || MIN(T.MON$ISOLATION_MODE) || ' ' || MIN(T.MON$LOCK_TIMEOUT) || "
    "' ' || MIN(T.MON$READ_ONLY) || ' ' || MIN(TRIM(C.RDB$CHARACTER_SET_NAME)) "
    "FROM MON$TRANSACTIONS T "
    "JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID "
    "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID "
    "WHERE A.MON$SYSTEM_FLAG = 0 AND A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION";

TEST(pharmacydb, KeepsOneReadCommittedTransactionOpenUntilDestroyed) {
  ServerDatabase db;
  db.Execute(pharmacysql::Schema());
  {
    PharmacyDatabase pharmacy(db.settings());
    EXPECT_FALSE(pharmacy.connected());
    PharmacyInfo info;
    for (int read = 1; read <= 2; ++read) {
      pharmacy.ReadPharmacyInfo(info);
      EXPECT_TRUE(pharmacy.connected());
      EXPECT_EQ(db.QueryText(kOtherConnections), "1") << "read " << read;
      // Isolation 2: read committed with record versions; lock time-out 0: no waiting;
      // read-only 0: a read-write transaction.
      EXPECT_EQ(db.QueryText(kOtherTransactions), "1 2 0 0 WIN1254") << "read " << read;
    }
  }
  EXPECT_EQ(db.QueryText(kOtherConnections), "0");
}

TEST(pharmacydb, DisconnectEndsTheConnectionAndTheNextReadConnectsAgain) {
  ServerDatabase db;
  db.Execute(Join(pharmacysql::Schema(), pharmacysql::Rows({"2012.0.0.0", "Eski", "1"})));
  PharmacyDatabase pharmacy(db.settings());
  PharmacyInfo info;
  pharmacy.ReadPharmacyInfo(info);
  pharmacy.Disconnect();
  EXPECT_FALSE(pharmacy.connected());
  EXPECT_EQ(db.QueryText(kOtherConnections), "0");
  ExpectInfo(info, {"2012.0.0.0", "Eski", "1"});  // what was read stays
  pharmacy.Disconnect();                           // nothing left to end
  pharmacy.ReadPharmacyInfo(info);
  EXPECT_EQ(db.QueryText(kOtherConnections), "1");
}

TEST(pharmacydb, SecondReadSeesCommittedChanges) {
  ServerDatabase db;
  db.Execute(Join(pharmacysql::Schema(), pharmacysql::Rows({"2012.0.0.1", "Eski", "1"})));
  PharmacyDatabase pharmacy(db.settings());
  PharmacyInfo info;
  pharmacy.ReadPharmacyInfo(info);
  ExpectInfo(info, {"2012.0.0.1", "Eski", "1"});

  db.Execute({"UPDATE VINFO SET DATA_VERSION = '2012.0.0.0'",
              "UPDATE FIRMA SET FNAME = " + pharmacysql::Literal(kTurkishName),
              "UPDATE AYAR SET EXTRAINFO = 'WS_GLN=2'"});
  pharmacy.ReadPharmacyInfo(info);
  ExpectInfo(info, {"2012.0.0.0", kTurkishName, "2"});
}

TEST(pharmacydb, ReadsAgainAfterAFailedRead) {
  ServerDatabase db;
  db.Execute({"CREATE TABLE VINFO (DATA_VERSION VARCHAR(20))",
              "INSERT INTO VINFO VALUES ('2012.0.0.0')"});
  PharmacyDatabase pharmacy(db.settings());
  PharmacyInfo info;
  EXPECT_THROW(pharmacy.ReadPharmacyInfo(info), Error);
  EXPECT_EQ(info.dataVersion, "2012.0.0.0");

  db.Execute({"CREATE TABLE FIRMA (FNAME VARCHAR(10), ECZACIADI VARCHAR(10), "
              "ECZACISADI VARCHAR(10))",
              "CREATE TABLE AYAR (EXTRAINFO BLOB SUB_TYPE TEXT)",
              "INSERT INTO AYAR VALUES ('WS_GLN=5')"});
  pharmacy.ReadPharmacyInfo(info);
  ExpectInfo(info, {"2012.0.0.0", "", "5"});
}

// The demonstration's way: make_pharmacy_db writes a database file with the embedded engine, and
// the program reads it with the embedded engine, the connection string being the file's path.
TEST(pharmacydb, EmbeddedEngineReadsSampleDatabase) {
  char folder[] = "/tmp/tolvar-embedded-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/ECZANE.FDB";
  // The name is kTurkishName in UTF-8, as a command line has it.
  const std::string command = std::string(TOLVAR_MAKE_PHARMACY_DB) + " " + path +
                              " --version 2012.0.0.0 --gln 8680001234567"
                              " --name '\xC5\x9Eifa Eczanesi \xC4\x9E \xC4\xB0 \xC4\xB1 "
                              "\xC3\xB6 \xC3\xBC \xC3\xA7'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  Settings settings = Settings::FromEnvironment();
  settings.database = path;
  PharmacyInfo info;
  {
    PharmacyDatabase pharmacy(settings);
    pharmacy.ReadPharmacyInfo(info);
  }
  ExpectInfo(info, {"2012.0.0.0", kTurkishName, "8680001234567"});
  std::filesystem::remove_all(folder);
}

// A program with Qt runs under the user's locale. Under a Turkish one "i" and "I" are no pair to
// the C library, and the client library, reading its configuration with those rules on its
// first use, refused its own databases.conf ("illegal line"). Each test runs in a process of its
// own, so the read below is the library's first use in this process: the database is made by
// another process.
TEST(pharmacydb, ReadsUnderATurkishProcessLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr) GTEST_SKIP() << "no tr_TR.UTF-8 here";
  std::setlocale(LC_ALL, previous.c_str());
  char folder[] = "/tmp/tolvar-embedded-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/ECZANE.FDB";
  const std::string command = std::string(TOLVAR_MAKE_PHARMACY_DB) + " " + path +
                              " --version 2012.0.0.0 --gln 8680001234567 --name Deva";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::setlocale(LC_ALL, "tr_TR.UTF-8");
  Settings settings = Settings::FromEnvironment();
  settings.database = path;
  PharmacyInfo info;
  try {
    PharmacyDatabase pharmacy(settings);
    pharmacy.ReadPharmacyInfo(info);
  } catch (const Error& e) {
    ADD_FAILURE() << e.what();
  }
  std::setlocale(LC_ALL, previous.c_str());
  ExpectInfo(info, {"2012.0.0.0", "Deva", "8680001234567"});
  std::filesystem::remove_all(folder);
}

// While another program has the embedded database open (here Firebird's own isql, which holds
// it until its input ends), a read is refused as "in use", not as a missing file.
TEST(pharmacydb, ADatabaseAnotherProgramHoldsIsReportedInUse) {
  char folder[] = "/tmp/tolvar-embedded-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/ECZANE.FDB";
  const std::string make = std::string(TOLVAR_MAKE_PHARMACY_DB) + " " + path + " >/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  // isql connects at its start and stays until its input ends; its answer to a query shows
  // that it holds the database.
  const std::string output = std::string(folder) + "/isql.out";
  // (Under the C locale: Firebird's own tools meet the same Turkish-locale fault.)
  FILE* holder = popen(("LC_ALL=C isql-fb -q -user SYSDBA " + path + " >" + output + " 2>&1").c_str(), "w");
  ASSERT_NE(holder, nullptr);
  std::fputs("SELECT 'held' FROM RDB$DATABASE;\n", holder);
  std::fflush(holder);
  for (int i = 0; i < 200; ++i) {
    std::ifstream answer(output);
    const std::string text((std::istreambuf_iterator<char>(answer)), {});
    if (text.find("held") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  Settings settings = Settings::FromEnvironment();
  settings.database = path;
  try {
    PharmacyDatabase pharmacy(settings);
    PharmacyInfo info;
    pharmacy.ReadPharmacyInfo(info);
    ADD_FAILURE() << "read a database another program holds";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kInUse) << e.what();
    EXPECT_THAT(e.message(), HasSubstr(Utf8ToCp1254("başka bir program tarafından kullanılıyor")));
    EXPECT_THAT(e.message(), HasSubstr(path));
  }
  pclose(holder);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tolvar
