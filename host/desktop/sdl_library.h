// SDL2 loaded when the desktop window opens, not linked: a headless run then loads none of
// it (nor the display libraries behind it). One table of the calls the desktop host and its
// devices make, filled once from libSDL2-2.0.so.0 (the same library as a linked one, when a
// test links it). Main thread (the desktop's application thread).
#pragma once

#include <SDL.h>

#include <string>

namespace zt::host {

struct SdlLibrary {
  decltype(&SDL_Init) Init;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_GetHint) GetHint;
  decltype(&SDL_Delay) Delay;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&SDL_GetDisplayBounds) GetDisplayBounds;
  decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_GetWindowSize) GetWindowSize;
  decltype(&SDL_GetWindowDisplayMode) GetWindowDisplayMode;
  decltype(&SDL_GL_SetAttribute) GL_SetAttribute;
  decltype(&SDL_GL_CreateContext) GL_CreateContext;
  decltype(&SDL_GL_DeleteContext) GL_DeleteContext;
  decltype(&SDL_GL_MakeCurrent) GL_MakeCurrent;
  decltype(&SDL_GL_SetSwapInterval) GL_SetSwapInterval;
  decltype(&SDL_GL_SwapWindow) GL_SwapWindow;
  decltype(&SDL_GL_GetDrawableSize) GL_GetDrawableSize;
  decltype(&SDL_PollEvent) PollEvent;
  decltype(&SDL_WaitEvent) WaitEvent;
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
  decltype(&SDL_GetModState) GetModState;
  decltype(&SDL_StartTextInput) StartTextInput;
  decltype(&SDL_StopTextInput) StopTextInput;
};

// The calls, loaded at the first call; nullptr when the library or a call is missing, with
// the reason in `error`.
const SdlLibrary* loadSdl(std::string& error);
// The loaded calls (loading them first if need be); call only where loadSdl has succeeded.
const SdlLibrary& sdl();

}  // namespace zt::host
