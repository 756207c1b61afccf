// What the runtime API does not offer yet; each answers as a not-yet-offered one (1). Every
// function code of the API is offered now.
#include <cstdint>

#include "runtime/common/request_handlers.h"

namespace wdx {}  // namespace wdx
