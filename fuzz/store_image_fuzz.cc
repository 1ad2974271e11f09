// The store's persisted table and its items' contents: reading a damaged image and writing out
// its items fail only with tolvar::Error.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "core/error.h"
#include "store/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvar;
  Storage storage;
  try {
    storage.ReadFrom(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const Error&) {
    if (storage.Count() != 0) std::abort();  // a damaged image leaves the store empty
    return 0;
  }
  for (int i = 0; i < storage.Count(); ++i) {
    std::ostringstream out;
    try {
      storage.SaveToStream(storage.ItemAt(i), out);
    } catch (const Error& e) {
      if (e.kind() != ErrorKind::kDamaged) std::abort();
    }
  }
  return 0;
}
