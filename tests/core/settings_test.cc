#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tolvar {
namespace {

TEST(Settings, EnvironmentOverridesTheDefaults) {
  ::unsetenv("TOLVAR_WORKDIR");
  ::unsetenv("TOLVAR_DATABASE");
  ::unsetenv("TOLVAR_DB_USER");
  ::unsetenv("TOLVAR_DB_PASSWORD");
  ::setenv("HOME", "/home/eczaci", 1);
  const Settings defaults = Settings::FromEnvironment();
  EXPECT_EQ(defaults.workDir, std::filesystem::path("/home/eczaci/zelk/Zaviri"));
  EXPECT_EQ(defaults.database, "127.0.0.1:C:\\Zelk\\EczData\\ECZANE.FDB");
  EXPECT_EQ(defaults.dbUser, "SYSDBA");
  EXPECT_EQ(defaults.dbPassword, Settings::Defaults().dbPassword);
  EXPECT_EQ(defaults.dbConnectTimeoutSeconds, 10);

  ::setenv("TOLVAR_WORKDIR", "/tmp/w", 1);
  ::setenv("TOLVAR_DATABASE", "localhost:/db/x.fdb", 1);
  ::setenv("TOLVAR_DB_USER", "U", 1);
  ::setenv("TOLVAR_DB_PASSWORD", "", 1);
  ::setenv("TOLVAR_DB_CONNECT_TIMEOUT", "3", 1);
  const Settings s = Settings::FromEnvironment();
  EXPECT_EQ(s.dbConnectTimeoutSeconds, 3);
  for (const char* unusable : {"0", "-5", "3s", "x"}) {
    ::setenv("TOLVAR_DB_CONNECT_TIMEOUT", unusable, 1);
    EXPECT_EQ(Settings::FromEnvironment().dbConnectTimeoutSeconds, 10) << unusable;
  }
  ::unsetenv("TOLVAR_DB_CONNECT_TIMEOUT");
  EXPECT_EQ(s.workDir, std::filesystem::path("/tmp/w"));
  EXPECT_EQ(s.database, "localhost:/db/x.fdb");
  EXPECT_EQ(s.dbUser, "U");
  EXPECT_EQ(s.dbPassword, "");
  ::unsetenv("TOLVAR_WORKDIR");
  ::unsetenv("TOLVAR_DATABASE");
  ::unsetenv("TOLVAR_DB_USER");
  ::unsetenv("TOLVAR_DB_PASSWORD");
}

TEST(WorkingFiles, AllLiveUnderTheWorkingFolder) {
  const WorkingFiles files("/w");
  EXPECT_EQ(files.priceWorkbook, std::filesystem::path("/w/Rapor/dsf_fiyat_listesi.xls"));
  EXPECT_EQ(files.priceCutList, std::filesystem::path("/w/srvfiyat.csv"));
  EXPECT_EQ(files.kkiList, std::filesystem::path("/w/srvKKI.csv"));
  EXPECT_EQ(files.bothCausesList, std::filesystem::path("/w/srvKKIFiyat.csv"));
  EXPECT_EQ(files.reportTemplate, std::filesystem::path("/w/frZararListesi.fr3"));
}

}  // namespace
}  // namespace tolvar
