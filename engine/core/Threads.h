#pragma once
// Whether the program may start threads of its own. The browser build runs on the page's one
// thread (no shared memory, so any static web server can serve it): work that elsewhere goes to
// a background thread runs on the caller's thread there, at once.
namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace engine
