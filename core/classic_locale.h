// The C library's locale, which several libraries we use read behind our back: the Firebird
// client parses its configuration with the character classes of LC_CTYPE (under a Turkish
// locale "i" and "I" are no pair, and it refuses its own databases.conf), and libxlsxwriter
// writes numbers with printf, which follows LC_NUMERIC (a Turkish "," makes a corrupt
// workbook). Qt sets the process's locale to the user's when its application object starts.
#ifndef TOLVAR_CORE_CLASSIC_LOCALE_H_
#define TOLVAR_CORE_CLASSIC_LOCALE_H_

#include <string>

namespace tolvar {

// Sets the process's character classes and number formats back to the C library's classic
// ones (UTF-8 characters where the system has "C.UTF-8"), leaving the user's other categories
// (collation is never taken from the C library). Call right after a Qt application object is
// made, before any other thread starts.
void PinClassicLocale();

// While it lives, the calling thread works with the classic "C" locale whatever the process's
// locale is; other threads are not affected. Wrap every call into a library that reads the
// locale and that a program with Qt may reach.
class ClassicLocaleScope {
 public:
  ClassicLocaleScope();
  ~ClassicLocaleScope();
  ClassicLocaleScope(const ClassicLocaleScope&) = delete;
  ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

 private:
#if defined(_WIN32)
  int previousMode_ = 0;
  std::string previousLocale_;
#else
  void* previous_ = nullptr;
#endif
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_CLASSIC_LOCALE_H_
