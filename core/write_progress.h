// How a writer tells how far it has come: called with (done, total) while it writes a file, so
// that the window can show it as progress. Every writer of the program takes one.
#ifndef TOLVAR_CORE_WRITE_PROGRESS_H_
#define TOLVAR_CORE_WRITE_PROGRESS_H_

#include <functional>

namespace tolvar {

using WriteProgress = std::function<void(int done, int total)>;

}  // namespace tolvar

#endif  // TOLVAR_CORE_WRITE_PROGRESS_H_
