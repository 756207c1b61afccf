// Whether the dispatcher reports every failing call in a box: the image library is told so with
// each of its calls. The dispatcher installs its answer at start-up; until then none is.
#pragma once

#include "runtime/common/installed.h"

namespace wdx {

class ErrorReports {
 public:
  virtual ~ErrorReports() = default;
  virtual bool every_failure_reported() { return false; }
};

inline bool every_failure_reported() { return installed<ErrorReports>()->every_failure_reported(); }

}  // namespace wdx
