// The file of the running program, as the system knows it (symbolic links resolved on Linux).
#ifndef TOLVAR_CORE_PROGRAM_PATH_H_
#define TOLVAR_CORE_PROGRAM_PATH_H_

#include <filesystem>

namespace tolvar {

// The running program's file; empty when the system cannot say.
std::filesystem::path RunningProgramPath();

}  // namespace tolvar

#endif  // TOLVAR_CORE_PROGRAM_PATH_H_
