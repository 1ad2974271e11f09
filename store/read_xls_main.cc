// tolvar-read-xls FILE: prints the cells of the workbook's first sheet in the line form of
// store/xls_child_reader.h. It runs FreeXL on a file the user chose, so it runs alone in its
// own process: whatever a crafted file does to FreeXL ends here, and the program that started
// it reports the workbook as unreadable.
//
// For the tests that prove that: TOLVAR_READ_XLS_TEST_ABORT set makes it abort before reading,
// TOLVAR_READ_XLS_TEST_HANG set makes it wait for ever.
#include <freexl.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

void PrintText(unsigned row, unsigned column, const char* text) {
  std::string line = "T\t" + std::to_string(row) + "\t" + std::to_string(column) + "\t";
  static const char kDigits[] = "0123456789abcdef";
  for (const char* p = text; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    line += kDigits[c >> 4];
    line += kDigits[c & 15];
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void PrintNumber(unsigned row, unsigned column, double number) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  std::printf("N\t%u\t%u\t%.*s\n", row, column, static_cast<int>(result.ptr - buffer), buffer);
}

int Fail(int code) {
  std::printf("X\t%d\n", code);
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tolvar-read-xls FILE\n", stderr);
    return 2;
  }
  if (std::getenv("TOLVAR_READ_XLS_TEST_ABORT") != nullptr) std::abort();
  if (std::getenv("TOLVAR_READ_XLS_TEST_HANG") != nullptr) {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
#ifndef _WIN32
  // A crafted file that sends FreeXL into a loop spends at most this much processor time.
  const rlimit cpu{60, 60};
  setrlimit(RLIMIT_CPU, &cpu);
#endif

  const void* handle = nullptr;
  int rc = freexl_open(argv[1], &handle);
  if (rc != FREEXL_OK) return Fail(rc);
  rc = freexl_select_active_worksheet(handle, 0);
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (rc == FREEXL_OK) rc = freexl_worksheet_dimensions(handle, &rows, &columns);
  for (unsigned int row = 0; rc == FREEXL_OK && row < rows; ++row) {
    for (unsigned short column = 0; rc == FREEXL_OK && column < columns; ++column) {
      FreeXL_CellValue cell{};
      rc = freexl_get_cell_value(handle, row, column, &cell);
      if (rc != FREEXL_OK) break;
      switch (cell.type) {
        case FREEXL_CELL_INT:
          PrintNumber(row + 1, column, cell.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          PrintNumber(row + 1, column, cell.value.double_value);
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          if (cell.value.text_value != nullptr) PrintText(row + 1, column, cell.value.text_value);
          break;
        default:
          break;
      }
    }
  }
  freexl_close(handle);
  if (rc != FREEXL_OK) return Fail(rc);
  std::fputs("E\n", stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
