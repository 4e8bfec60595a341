#pragma once

namespace engine {

// Keeps Mesa's driver libraries loaded once GL has loaded them (call after making a GL renderer).
// Tests open and close many windows and backends; reloading the driver (and its LLVM) each time is
// slow, and a driver unloaded before exit turns its process-lifetime allocations into leaks of an
// "unknown module" for LeakSanitizer. A no-op where there is no Mesa to pin.
void pinGlDriver();

}  // namespace engine
