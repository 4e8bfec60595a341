#pragma once

// Checks of the engine's own rules (reference counts, ownership). They stay on in every build the
// team runs, tests, sanitizers and CI included, whatever NDEBUG says; only a build configured with
// GEARFALL_ASSERTS off (a shipping build that wants the last cycles) compiles them out.
//
//   ENGINE_ASSERT(_referenceCount > 0, "Ref: retain of an object already freed");
//
// A failed check prints the condition, the message and where it is, then aborts.

#ifndef GEARFALL_ASSERTS
#define GEARFALL_ASSERTS 1
#endif

namespace engine {

[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

#if GEARFALL_ASSERTS
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::engine::assertFailed(#condition, message, __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(condition))
#endif
