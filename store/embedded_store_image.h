// The persisted form of the embedded store (see store/storage_format.h). Defined in a source
// file that tools/pack_store generates at build time.
#ifndef TOLVAR_STORE_EMBEDDED_STORE_IMAGE_H_
#define TOLVAR_STORE_EMBEDDED_STORE_IMAGE_H_

#include <string_view>

namespace tolvar {

// The octets, which live in the program image for the life of the program.
std::string_view EmbeddedStoreImage();

}  // namespace tolvar

#endif  // TOLVAR_STORE_EMBEDDED_STORE_IMAGE_H_
