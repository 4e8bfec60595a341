#pragma once

#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>

// What the harnesses share: a broken promise aborts, so libFuzzer keeps the input that caused it,
// and the engine's log lines go nowhere (bad input is logged on purpose, and a lot of it).
#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)

inline void silenceEngineLog() {
  static const bool silenced = [] {
    engine::setLogSink([](const std::string&) {});
    return true;
  }();
  (void)silenced;
}
