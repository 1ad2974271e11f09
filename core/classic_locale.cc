/*
 * Sets the process's character-class and number categories to the classic ones, and provides a
 * scope that switches only the calling thread to "C". On Windows the scope turns on per-thread
 * locales and calls setlocale, then restores both afterwards; elsewhere it calls uselocale with
 * one "C" locale made on first use.
 */
#include "core/classic_locale.h"

#include <clocale>
#if !defined(_WIN32)
#include <locale.h>
#endif

namespace tolvar {

void PinClassicLocale() {
  std::setlocale(LC_NUMERIC, "C");
#if defined(_WIN32)
  std::setlocale(LC_CTYPE, "C");
#else
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C");
#endif
}

#if defined(_WIN32)

ClassicLocaleScope::ClassicLocaleScope()
    : previousMode_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
  // Copied because the next setlocale call may overwrite the returned text.
  if (const char* current = std::setlocale(LC_ALL, nullptr)) previousLocale_ = current;
  std::setlocale(LC_ALL, "C");
}

ClassicLocaleScope::~ClassicLocaleScope() {
  // The locale is restored before the mode, while it is still per-thread, so the restore does not
  // change the whole process.
  if (!previousLocale_.empty()) std::setlocale(LC_ALL, previousLocale_.c_str());
  if (previousMode_ != -1) _configthreadlocale(previousMode_);
}

#else

namespace {

locale_t Classic() {
  // Made once and kept for the life of the process.
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

}  // namespace

ClassicLocaleScope::ClassicLocaleScope() {
  if (const locale_t classic = Classic(); classic != static_cast<locale_t>(nullptr)) {
    // uselocale returns the thread's previous locale, possibly the global one, and the destructor
    // puts it back.
    previous_ = uselocale(classic);
  }
}

ClassicLocaleScope::~ClassicLocaleScope() {
  if (previous_ != nullptr) uselocale(static_cast<locale_t>(previous_));
}

#endif

}  // namespace tolvar
