// Compiled only by the layering tests, with the include folders of a library that must not see
// SDL: the build has to refuse it.
#include <SDL.h>

int layeringProbe() { return SDL_MAJOR_VERSION; }
