#include "core/surveyed_list.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"
#include "temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tolvar {
namespace {

std::string FirstLine(LineReader& reader) {
  std::string_view line;
  return reader.NextLine(line) ? std::string(line) : "<none>";
}

// Surveyed ahead, the list reads from its first line, and the errors of opening and surveying
// wait for the pass.
TEST(SurveyedList, SurveyedAheadReadsFromTheStartAndKeepsErrorsForThePass) {
  test::TempDir dir;
  SurveyedList list(dir.Write("liste.csv", "bir\r\niki\r\n"));
  list.SurveyAhead();
  LineReader& reader = list.Reader();
  EXPECT_EQ(reader.CountLines(), 2u);
  EXPECT_EQ(FirstLine(reader), "bir");

  SurveyedList binary(dir.Write("ikili.csv", std::string("bir\0iki", 7)));
  SurveyedList missing(dir.path() / "yok.csv");
  for (SurveyedList* failing : {&binary, &missing}) {
    EXPECT_NO_THROW(failing->SurveyAhead());
    try {
      failing->Reader();
      ADD_FAILURE() << "no error for " << failing->path();
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), failing == &binary ? ErrorKind::kNotText : ErrorKind::kFileNotFound);
      EXPECT_NE(e.message().find(failing->path().string()), std::string::npos) << e.message();
    }
  }

  // Not surveyed ahead at all: the pass surveys it then.
  SurveyedList late(dir.Write("sonra.csv", "tek"));
  EXPECT_EQ(FirstLine(late.Reader()), "tek");
}

#ifndef _WIN32
// A pipe is left to the pass: reading it ahead could wait for a writer that never comes, and
// it can be read only once.
TEST(SurveyedList, APipeIsNotReadAhead) {
  test::TempDir dir;
  const auto pipe = dir.path() / "boru";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  SurveyedList list(pipe);
  list.SurveyAhead();  // would block here if it opened the pipe
  SUCCEED();
}
#endif

}  // namespace
}  // namespace tolvar
