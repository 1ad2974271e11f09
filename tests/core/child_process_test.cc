// Starting a program and waiting for it: what it prints, how it ended, arguments that arrive
// unchanged (Turkish letters, spaces, quotes, backslashes), the caps, the time-out and a
// program that cannot be started. The child is tests/core/child_probe.cc, beside this program.
#include "core/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "core/cp1254.h"
#include "core/error.h"
#include "core/file_open.h"
#include "core/program_path.h"
#include "tests/core/temp_dir.h"

namespace tolvar {
namespace {

namespace fs = std::filesystem;
using End = ChildResult::End;

#ifdef _WIN32
// On Windows the probe carries the .exe suffix.
constexpr const char* kProbeName = "child_probe.exe";
#else
constexpr const char* kProbeName = "child_probe";
#endif

// The probe is looked for beside the running test program, so the build must put it there.
fs::path Probe() { return RunningProgramPath().parent_path() / kProbeName; }

// Arguments are written as UTF-8 and turned into paths, so Turkish letters reach the child
// unchanged on each platform.
std::vector<fs::path> Arguments(const std::vector<std::string>& utf8) {
  std::vector<fs::path> arguments;
  for (const auto& a : utf8) arguments.push_back(PathFromUtf8(a));
  return arguments;
}

TEST(ChildProcess, EndsOutputsAndArguments) {
  const std::string turkishName = "\u0130la\u00E7 \u015E\u00E7\u00F6\u011F\u00FC.xlsx";
  const std::string quoted = R"(a b "c d" e\" f\\ g\)";
  const struct {
    std::vector<std::string> arguments;
    End end;
    unsigned long status;
    std::string output;
    std::string errors;
  } cases[] = {
      {{"out", "hücreler\n", "err", "uyarı", "exit", "7"}, End::kExited, 7, "hücreler\n", "uyarı"},
      {{"echo", turkishName, quoted, "", "\\\\sunucu\\pay\\", "tab\there"},
       End::kExited,
       0,
       turkishName + "\n" + quoted + "\n\n\\\\sunucu\\pay\\\ntab\there\n",
       ""},
      {{"out", "yarım", "crash"},
       End::kCrashed,
#ifdef _WIN32
       0xC0000005ul,
#else
       static_cast<unsigned long>(SIGABRT),
#endif
       "yarım",
       ""},
  };
  for (const auto& c : cases) {
    const ChildResult result = RunChildProcess(Probe(), Arguments(c.arguments));
    EXPECT_EQ(result.end, c.end) << c.arguments[0];
    EXPECT_EQ(result.status, c.status) << c.arguments[0];
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, c.errors);
    // None of these outputs comes near the default caps.
    EXPECT_FALSE(result.outputCut);
  }
}

// The program's own path, not just its arguments, must survive spaces and Turkish letters.
TEST(ChildProcess, ProgramInAFolderWithTurkishLettersAndSpaces) {
  const test::TempDir dir;
  const fs::path folder = dir.path() / PathFromUtf8("\u00C7ocuk \u0130\u015Fler");
  fs::create_directory(folder);
  const fs::path copy = folder / kProbeName;
  fs::copy_file(Probe(), copy);
  const ChildResult result = RunChildProcess(copy, Arguments({"out", "tamam"}));
  EXPECT_EQ(result.end, End::kExited);
  EXPECT_EQ(result.output, "tamam");
}

// Of 1000000 flooded octets only the first 10000 are kept, and the rest are read and dropped. The
// child still ends with kExited. The 10 error octets are cut to 5, giving "01234".
TEST(ChildProcess, OutputBeyondTheCapsIsReadAndDropped) {
  ChildLimits limits;
  limits.maxOutput = 10000;
  limits.maxErrors = 5;
  const ChildResult result =
      RunChildProcess(Probe(), Arguments({"err", "0123456789", "flood", "1000000"}), limits);
  EXPECT_EQ(result.end, End::kExited);
  EXPECT_EQ(result.output, std::string(10000, 'x'));
  EXPECT_TRUE(result.outputCut);
  EXPECT_EQ(result.errors, "01234");
}

// The probe hangs after printing, so after 300 ms it is killed. What it wrote before that is still
// returned.
TEST(ChildProcess, AChildStillRunningAtTheTimeOutIsKilled) {
  ChildLimits limits;
  limits.timeout = std::chrono::milliseconds(300);
  const ChildResult result = RunChildProcess(Probe(), Arguments({"out", "önce", "hang"}), limits);
  EXPECT_EQ(result.end, End::kTimedOut);
  EXPECT_EQ(result.output, "önce");
}

// Starting a program that does not exist throws an Error of kind kFileNotFound. Its message is
// CP1254 text, converted here so the quoted file name can be searched in UTF-8.
TEST(ChildProcess, AMissingProgramCannotBeStarted) {
  const test::TempDir dir;
  const fs::path missing = dir.path() / PathFromUtf8("yok \u015Fu.exe");
  try {
    RunChildProcess(missing, {});
    FAIL() << "started";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileNotFound) << e.what();
    EXPECT_NE(Cp1254ToUtf8(e.message()).find("yok şu.exe\" programı başlatılamadı"),
              std::string::npos)
        << Cp1254ToUtf8(e.message());
  }
}

// Quotes are added only for an empty argument or one with a space or a quote. Backslashes are
// doubled only before a quote or the closing quote: "klasör\" stays bare, while "iki kelime\" ends
// in two backslashes and then the quote. For x\"y the backslash is doubled and the quote escaped.
TEST(QuoteWindowsArgument, AsTheCRuntimeReadsItBack) {
  const struct {
    std::u16string argument;
    std::u16string quoted;
  } cases[] = {
      {u"düz", u"düz"},
      {u"", u"\"\""},
      {u"İlaç Şçöğü.xlsx", u"\"İlaç Şçöğü.xlsx\""},
      {u"a\\b", u"a\\b"},
      {u"say \"merhaba\"", u"\"say \\\"merhaba\\\"\""},
      {u"son\\ ", u"\"son\\ \""},
      {u"klasör\\", u"klasör\\"},
      {u"iki kelime\\", u"\"iki kelime\\\\\""},
      {u"x\\\"y", u"\"x\\\\\\\"y\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteWindowsArgument(c.argument), c.quoted);
}

}  // namespace
}  // namespace tolvar
