// One judge state for the tests that judge one file after another on one thread.
#pragma once

#include "adapters/adapter.h"

namespace testing_support {

inline adapters::JudgeState& Judging() {
  static adapters::JudgeState state;
  return state;
}

}  // namespace testing_support
