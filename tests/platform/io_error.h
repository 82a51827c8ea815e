#pragma once
// The runtime code of the input/output error that an operation raises.
#include <functional>

#include "platform/errors.h"

// The code of the EInOutError that `operation` raises, 0 when it raises none.
inline int IoErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const plat::EInOutError& e) {
    return e.ErrorCode();
  }
  return 0;
}
