// A program for the tests of core/child_process.h that does what its arguments say, in order:
//   out TEXT    prints TEXT on standard output
//   err TEXT    prints TEXT on standard error
//   flood N     prints N octets "x" on standard output
//   exit N      ends with status N
//   crash       ends as a crash does (SIGABRT; on Windows an access violation status)
//   hang        waits for ever
//   echo ARG... prints each remaining argument (UTF-8) followed by a line feed
// and ends with status 0 when the arguments run out.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/deliberate_crash.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

int Run(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& action = args[i];
    const std::string next = i + 1 < args.size() ? args[i + 1] : std::string();
    if (action == "out" || action == "err") {
      Print(action == "out" ? stdout : stderr, next);
      ++i;
    } else if (action == "flood") {
      const std::string chunk(4096, 'x');
      for (long left = std::atol(next.c_str()); left > 0; left -= 4096) {
        Print(stdout, left < 4096 ? chunk.substr(0, static_cast<std::size_t>(left)) : chunk);
      }
      ++i;
    } else if (action == "exit") {
      return std::atoi(next.c_str());
    } else if (action == "crash") {
      tolvar::CrashDeliberately();
    } else if (action == "hang") {
      for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    } else if (action == "echo") {
      for (++i; i < args.size(); ++i) Print(stdout, args[i] + "\n");
    } else {
      Print(stderr, "unknown action " + action + "\n");
      return 2;
    }
  }
  return 0;
}

}  // namespace

#ifdef _WIN32
// The arguments as the C runtime parses the wide command line, turned into UTF-8.
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    args.push_back(utf8);
  }
  return Run(args);
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
