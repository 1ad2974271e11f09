/*
 * Reads the embedded image once into a function-local static; a load that throws is retried on the
 * next call.
 */
#include "store/embedded_store.h"

#include "store/embedded_store_image.h"

namespace tolvar {
namespace {

struct LoadedStore {
  LoadedStore() { storage.ReadFrom(EmbeddedStoreImage()); }
  Storage storage;
};

}  // namespace

const Storage& EmbeddedStore() {
  static const LoadedStore loaded;
  return loaded.storage;
}

}  // namespace tolvar
