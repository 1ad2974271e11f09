// Commands run through the shell by the tests: quoting and the command's output.
#ifndef TOLVAR_TESTS_CORE_SHELL_COMMAND_H_
#define TOLVAR_TESTS_CORE_SHELL_COMMAND_H_

#include <cstdio>
#include <string>

namespace tolvar::test {

// `text` as one word of a POSIX shell.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The standard output of a command; empty when it fails.
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_CORE_SHELL_COMMAND_H_
