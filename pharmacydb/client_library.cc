#include "pharmacydb/client_library.h"

#include <ibase.h>

namespace tolvar::pharmacydb {

void ShutDownClientLibrary() { fb_shutdown(0, fb_shutrsn_app_stopped); }

}  // namespace tolvar::pharmacydb
