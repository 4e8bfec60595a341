/*
 * Walks the loaded shared libraries and pins those whose path looks like Mesa's.
 */
#include "engine/platform/GlDriverPin.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace engine {

#if defined(__linux__)
namespace {

int pinIfGlDriver(dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "mesa"))) {
    // RTLD_NOLOAD loads nothing new; RTLD_NODELETE marks the library already present as permanent.
    dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}

}  // namespace

void pinGlDriver() { dl_iterate_phdr(pinIfGlDriver, nullptr); }
#else
void pinGlDriver() {}
#endif

}  // namespace engine
