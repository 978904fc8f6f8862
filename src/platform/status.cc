#include "platform/status.h"

#include <cstdio>
#include <cstdlib>

namespace tribolex {

void AbortOnMissingValue(const Status& status) {
  std::fprintf(stderr, "tribolex: a result without a value was used (%s)\n",
               status.ToString().c_str());
  std::abort();
}

std::string Status::ToString() const {
  const char* kind = "";
  switch (code_) {
    case Code::kOk:
      return "OK";
    case Code::kNotFound:
      kind = "Not found: ";
      break;
    case Code::kCorruption:
      kind = "Corruption: ";
      break;
    case Code::kIOError:
      kind = "IO error: ";
      break;
    case Code::kLocked:
      kind = "Locked: ";
      break;
    case Code::kInvalidArgument:
      kind = "Invalid argument: ";
      break;
  }
  return kind + message_;
}

}  // namespace tribolex
