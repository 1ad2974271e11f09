#include "core/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/error.h"
#include "tests/core/temp_dir.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

namespace tolvar {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;
using test::TempDir;

// Only the files the test made: no temporary file is ever left behind.
std::size_t Entries(const fs::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(FileReplacement, CreatesAndReplacesWholeFiles) {
  TempDir dir;
  const fs::path file = dir.path() / "çıktı.csv";
  ReplaceFileContent(file, "ilk");
  EXPECT_EQ(FileBytes(file), "ilk");
  ReplaceFileContent(file, "ikinci");
  EXPECT_EQ(FileBytes(file), "ikinci");
  EXPECT_EQ(Entries(dir.path()), 1u);

  // Not committed: the earlier file stays and the temporary file goes.
  {
    FileReplacement out(file);
    out.Write("yarım");
    EXPECT_TRUE(fs::exists(out.temporaryPath()));
    EXPECT_EQ(out.temporaryPath().parent_path(), file.parent_path());
  }
  EXPECT_EQ(FileBytes(file), "ikinci");
  EXPECT_EQ(Entries(dir.path()), 1u);
}

TEST(FileReplacement, RefusesAFolderAndAWriteProtectedFileAndAMissingFolder) {
  TempDir dir;
  fs::create_directory(dir.path() / "klasor");
  try {
    ReplaceFileContent(dir.path() / "klasor", "x");
    ADD_FAILURE() << "wrote over a folder";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kIsFolder);
  }
  const fs::path locked = dir.path() / "kilitli.txt";
  ReplaceFileContent(locked, "eski");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);
  try {
    ReplaceFileContent(locked, "yeni");
    ADD_FAILURE() << "replaced a write-protected file";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kAccessDenied);
    EXPECT_NE(e.message().find("yazmaya kar\xFE\xFD korumal\xFD"), std::string::npos) << e.what();
    EXPECT_NE(e.message().find("kilitli.txt"), std::string::npos);
  }
  EXPECT_EQ(FileBytes(locked), "eski");
  try {
    ReplaceFileContent(dir.path() / "yok" / "dosya.txt", "x");
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound);
  }
  EXPECT_EQ(Entries(dir.path()), 2u);
}

// A group puts its files in place together at CommitAll(), or none of them.
TEST(FileReplacement, AGroupCommitsAllOrNothing) {
  TempDir dir;
  const fs::path first = dir.path() / "a.txt";
  const fs::path second = dir.path() / "b.txt";
  ReplaceFileContent(first, "eski a");
  {
    FileReplacementGroup group;
    ReplaceFileContent(first, "yeni a");
    ReplaceFileContent(second, "yeni b");
    EXPECT_EQ(FileBytes(first), "eski a");  // not yet
    EXPECT_FALSE(fs::exists(second));
  }  // given up: nothing changes, nothing is left
  EXPECT_EQ(FileBytes(first), "eski a");
  EXPECT_EQ(Entries(dir.path()), 1u);
  {
    FileReplacementGroup group;
    ReplaceFileContent(first, "yeni a");
    ReplaceFileContent(second, "yeni b");
    group.CommitAll();
  }
  EXPECT_EQ(FileBytes(first), "yeni a");
  EXPECT_EQ(FileBytes(second), "yeni b");
  EXPECT_EQ(Entries(dir.path()), 2u);
  // After the group, commits go straight into place again.
  ReplaceFileContent(first, "son");
  EXPECT_EQ(FileBytes(first), "son");
}

#ifndef _WIN32
TEST(FileReplacement, KeepsThePermissionsAndReplacesALinkItself) {
  TempDir dir;
  const fs::path file = dir.path() / "gizli.txt";
  ReplaceFileContent(file, "eski");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  ReplaceFileContent(file, "yeni");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // A link at the name: the link is replaced, the file it pointed to is untouched.
  const fs::path victim = dir.path() / "victim.txt";
  ReplaceFileContent(victim, "kurban");
  const fs::path link = dir.path() / "fatura.pdf";
  fs::create_symlink(victim, link);
  ReplaceFileContent(link, "%PDF");
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(FileBytes(link), "%PDF");
  EXPECT_EQ(FileBytes(victim), "kurban");
}

// A disk that fills up (the file size limit stands in for it): the write fails with kDiskFull,
// the earlier file stays whole, and nothing is left behind.
TEST(FileReplacement, AFullDiskIsAnErrorAndTheOldFileStays) {
  TempDir dir;
  const fs::path file = dir.path() / "fatura.pdf";
  ReplaceFileContent(file, "eski ve tam");
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ErrorKind kind = ErrorKind::kOther;
  try {
    FileReplacement out(file);
    const std::string block(1000, 'x');
    for (int i = 0; i < 10; ++i) out.Write(block);
    out.Commit();
  } catch (const Error& e) {
    kind = e.kind();
  }
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(kind, ErrorKind::kDiskFull);
  EXPECT_EQ(FileBytes(file), "eski ve tam");
  EXPECT_EQ(Entries(dir.path()), 1u);
}
#endif

}  // namespace
}  // namespace tolvar
