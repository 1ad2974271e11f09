/*
 * Checks Settings::FromEnvironment. Defaults apply while the TOLVAR_ variables are unset, and each
 * variable's value applies when it is set. An unusable connect timeout falls back to the default
 * of 10. A working folder with non-ASCII letters arrives whole. WorkingFiles places every file
 * directly under the working folder it is given.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/file_open.h"
#include "tests/core/environment.h"

namespace tolvar {
namespace {

TEST(Settings, EnvironmentOverridesTheDefaults) {
  // The variables are cleared first, so values left by the shell or an earlier test cannot leak
  // into the defaults.
  test::UnsetEnv("TOLVAR_WORKDIR");
  test::UnsetEnv("TOLVAR_DATABASE");
  test::UnsetEnv("TOLVAR_DB_USER");
  test::UnsetEnv("TOLVAR_DB_PASSWORD");
#ifdef _WIN32
  const Settings defaults = Settings::FromEnvironment();
  EXPECT_EQ(defaults.workDir.native(), L"c:\\zelk\\Zaviri");
#else
  // Off Windows the default working folder is built from HOME, giving /home/eczaci/zelk/Zaviri
  // here.
  test::SetEnv("HOME", "/home/eczaci");
  const Settings defaults = Settings::FromEnvironment();
  EXPECT_EQ(defaults.workDir, std::filesystem::path("/home/eczaci/zelk/Zaviri"));
#endif
  EXPECT_EQ(defaults.database, "127.0.0.1:C:\\Zelk\\EczData\\ECZANE.FDB");
  EXPECT_EQ(defaults.dbUser, "SYSDBA");
  // The password is compared with Settings::Defaults() rather than with a literal value.
  EXPECT_EQ(defaults.dbPassword, Settings::Defaults().dbPassword);
  EXPECT_EQ(defaults.dbConnectTimeoutSeconds, 10);

  test::SetEnv("TOLVAR_WORKDIR", "/tmp/w");
  test::SetEnv("TOLVAR_DATABASE", "localhost:/db/x.fdb");
  test::SetEnv("TOLVAR_DB_USER", "U");
  test::SetEnv("TOLVAR_DB_PASSWORD", "");
  test::SetEnv("TOLVAR_DB_CONNECT_TIMEOUT", "3");
  const Settings s = Settings::FromEnvironment();
  EXPECT_EQ(s.dbConnectTimeoutSeconds, 3);
  // Zero, a negative value, a number with trailing text and a non-number are each rejected, and
  // each read gets the default 10.
  for (const char* unusable : {"0", "-5", "3s", "x"}) {
    test::SetEnv("TOLVAR_DB_CONNECT_TIMEOUT", unusable);
    EXPECT_EQ(Settings::FromEnvironment().dbConnectTimeoutSeconds, 10) << unusable;
  }
  test::UnsetEnv("TOLVAR_DB_CONNECT_TIMEOUT");
  // s was read before the timeout loop, so its other fields still hold the values set above.
  EXPECT_EQ(s.workDir, std::filesystem::path("/tmp/w"));
  EXPECT_EQ(s.database, "localhost:/db/x.fdb");
  EXPECT_EQ(s.dbUser, "U");
#ifndef _WIN32  // there an empty value removes the variable
  EXPECT_EQ(s.dbPassword, "");
#endif
  // The variables are removed again so that later tests start from the defaults.
  test::UnsetEnv("TOLVAR_WORKDIR");
  test::UnsetEnv("TOLVAR_DATABASE");
  test::UnsetEnv("TOLVAR_DB_USER");
  test::UnsetEnv("TOLVAR_DB_PASSWORD");
}

TEST(Settings, WorkingFolderWithTurkishLettersComesWhole) {
  const std::string folder = "/tmp/\u00C7al\u0131\u015Fma \u0130\u011Fd\u0131r";  // Çalışma İğdır
  test::SetEnv("TOLVAR_WORKDIR", folder);
  EXPECT_EQ(Settings::FromEnvironment().workDir, PathFromUtf8(folder));
  test::UnsetEnv("TOLVAR_WORKDIR");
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
