// tolvar-read-workbook xls|xlsx FILE: prints the cells of the workbook's first sheet in the line
// form of store/workbook_child_reader.h. It parses a file the user chose (.xls with FreeXL,
// .xlsx with store/xlsx_sheet_reader.h), so it runs alone in its own process: whatever a crafted
// file does to the parser ends here, and the program that started it reports the workbook as
// unreadable. The programs that start it thus need neither FreeXL's reader nor libzip and Qt.
//
// For the tests that prove that: TOLVAR_READ_WORKBOOK_TEST_ABORT set makes it crash before
// reading, TOLVAR_READ_WORKBOOK_TEST_HANG set makes it wait for ever.
#include <freexl.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <thread>

#include "core/deliberate_crash.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/narrow_file_name.h"
#include "core/text_file.h"
#include "store/xlsx_sheet_reader.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace {

using tolvar::SheetCell;

void PrintHex(std::string& line, std::string_view octets) {
  static const char kDigits[] = "0123456789abcdef";
  for (const char octet : octets) {
    const auto c = static_cast<unsigned char>(octet);
    line += kDigits[c >> 4];
    line += kDigits[c & 15];
  }
}

void PrintText(unsigned row, unsigned column, std::string_view text) {
  std::string line = "T\t" + std::to_string(row) + "\t" + std::to_string(column) + "\t";
  PrintHex(line, text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void PrintNumber(unsigned row, unsigned column, double number) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  std::printf("N\t%u\t%u\t%.*s\n", row, column, static_cast<int>(result.ptr - buffer), buffer);
}

int End() {
  std::fputs("E\n", stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int FreeXlFailed(int code) {
  std::printf("X\t%d\n", code);
  return 3;
}

// The reader's refusal: its kind, and its message after the file's quoted name (the parent
// names the file itself), Windows-1254 in hexadecimal, then the detail the same way.
int Refused(const tolvar::Error& error, const std::filesystem::path& file) {
  std::string_view message = error.message();
  const std::string named = "\"" + tolvar::PathText(file) + "\" ";
  if (message.substr(0, named.size()) == named) message.remove_prefix(named.size());
  std::string line = "R\t" + std::to_string(static_cast<int>(error.kind())) + "\t";
  PrintHex(line, message);
  line += '\t';
  PrintHex(line, error.detail());
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  return 3;
}

int ReadXls(const std::filesystem::path& file) {
  const void* handle = nullptr;
  // FreeXL opens by narrow name only.
  const tolvar::NarrowFileName name(file);
  int rc = freexl_open(name.c_str(), &handle);
  if (rc != FREEXL_OK) return FreeXlFailed(rc);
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
  if (rc != FREEXL_OK) return FreeXlFailed(rc);
  return End();
}

int ReadXlsx(const std::filesystem::path& file) {
  tolvar::SheetCells cells;
  try {
    cells = tolvar::ReadXlsxFirstSheet(file);
  } catch (const tolvar::Error& e) {
    return Refused(e, file);
  } catch (const std::bad_alloc&) {
    return Refused(
        tolvar::FileError(tolvar::FileAction::kRead, file, tolvar::ErrorKind::kOutOfMemory), file);
  }
  for (const SheetCell& cell : cells) {
    if (cell.kind == SheetCell::Kind::kNumber) {
      PrintNumber(cell.row, cell.column, cell.number);
    } else {
      PrintText(cell.row, cell.column, cell.text);
    }
  }
  return End();
}

int Run(const std::string& format, const std::filesystem::path& file) {
  if (format != "xls" && format != "xlsx") {
    std::fputs("usage: tolvar-read-workbook xls|xlsx FILE\n", stderr);
    return 2;
  }
  if (std::getenv("TOLVAR_READ_WORKBOOK_TEST_ABORT") != nullptr) tolvar::CrashDeliberately();
  if (std::getenv("TOLVAR_READ_WORKBOOK_TEST_HANG") != nullptr) {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
#ifndef _WIN32
  // A crafted file that sends the parser into a loop spends at most this much processor time.
  const rlimit cpu{60, 60};
  setrlimit(RLIMIT_CPU, &cpu);
#endif
  try {
    return format == "xls" ? ReadXls(file) : ReadXlsx(file);
  } catch (const tolvar::Error& e) {
    return Refused(e, file);  // e.g. no narrow name for FreeXL
  }
}

}  // namespace

#ifdef _WIN32
// The file's name as the parent gave it, in UTF-16: Turkish letters survive.
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc != 3) return Run("", {});
  const std::wstring_view format = argv[1];
  return Run(format == L"xls"    ? "xls"
             : format == L"xlsx" ? "xlsx"
                                 : "",
             std::filesystem::path(argv[2]));
}
#else
int main(int argc, char** argv) {
  if (argc != 3) return Run("", {});
  return Run(argv[1], std::filesystem::path(argv[2]));
}
#endif
