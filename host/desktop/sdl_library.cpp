/*
 * Fills one table of SDL function pointers from the shared library at the first request and hands
 * it out from then on. The outcome, good or bad, is kept in file-level state, so the library is
 * tried once per process.
 */
#include "host/desktop/sdl_library.h"

#include <dlfcn.h>

namespace zt::host {
namespace {

SdlLibrary library{};
bool loaded = false;
// Empty while nothing has gone wrong; once set it stops further attempts, and later callers of
// loadSdl get the same reason.
std::string failure;

template <typename F>
bool bind(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out) failure = std::string("SDL2 has no ") + name;
  return out != nullptr;
}

}  // namespace

const SdlLibrary* loadSdl(std::string& error) {
  if (!loaded && failure.empty()) {
    void* h = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!h) {
      // dlerror may return null, which a std::string cannot be built from.
      const char* why = dlerror();
      failure = std::string("SDL2 could not be loaded: ") + (why ? why : "libSDL2-2.0.so.0");
    } else {
      SdlLibrary& l = library;
      // The chain stops at the first call that is missing, so `failure` names that one and the
      // members after it stay null.
      loaded =
          bind(h, "SDL_Init", l.Init) && bind(h, "SDL_Quit", l.Quit) && bind(h, "SDL_GetError", l.GetError) &&
          bind(h, "SDL_GetHint", l.GetHint) && bind(h, "SDL_Delay", l.Delay) &&
          bind(h, "SDL_GetCurrentVideoDriver", l.GetCurrentVideoDriver) &&
          bind(h, "SDL_GetDisplayBounds", l.GetDisplayBounds) &&
          bind(h, "SDL_GetDisplayUsableBounds", l.GetDisplayUsableBounds) &&
          bind(h, "SDL_CreateWindow", l.CreateWindow) && bind(h, "SDL_DestroyWindow", l.DestroyWindow) &&
          bind(h, "SDL_GetWindowSize", l.GetWindowSize) &&
          bind(h, "SDL_GetWindowDisplayMode", l.GetWindowDisplayMode) &&
          bind(h, "SDL_GL_SetAttribute", l.GL_SetAttribute) && bind(h, "SDL_GL_CreateContext", l.GL_CreateContext) &&
          bind(h, "SDL_GL_DeleteContext", l.GL_DeleteContext) && bind(h, "SDL_GL_MakeCurrent", l.GL_MakeCurrent) &&
          bind(h, "SDL_GL_SetSwapInterval", l.GL_SetSwapInterval) && bind(h, "SDL_GL_SwapWindow", l.GL_SwapWindow) &&
          bind(h, "SDL_GL_GetDrawableSize", l.GL_GetDrawableSize) && bind(h, "SDL_PollEvent", l.PollEvent) &&
          bind(h, "SDL_WaitEvent", l.WaitEvent) && bind(h, "SDL_WaitEventTimeout", l.WaitEventTimeout) &&
          bind(h, "SDL_GetModState", l.GetModState) && bind(h, "SDL_StartTextInput", l.StartTextInput) &&
          bind(h, "SDL_StopTextInput", l.StopTextInput);
    }
  }
  if (!loaded) error = failure;
  return loaded ? &library : nullptr;
}

const SdlLibrary& sdl() {
  std::string ignored;  // callers come after the host's own loadSdl, which reports failures
  // After a failed load this returns the table with null members.
  if (!loaded) loadSdl(ignored);
  return library;
}

}  // namespace zt::host
