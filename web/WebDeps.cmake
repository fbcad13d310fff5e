# The browser build's libraries: the targets the desktop build gets from find_package, made
# here from the archives web/deps.sh builds (ZELVORA_WEB_DEPS, its prefix folder). Each is
# linked by its full path: a bare -lSDL2_mixer would have emcc fetch a port of its own.
# No threads: the services run their background work on the main thread (ZELVORA_NO_THREADS).
# The classes that differ in a page take their *.web.cpp sources (ZELVORA_PLATFORM_PORTS).

set(ZELVORA_WEB_DEPS "$ENV{HOME}/.cache/zelvora/web-deps/prefix" CACHE PATH
    "Prefix of the libraries built by web/deps.sh")
foreach(lib SDL2 SDL2_ttf SDL2_mixer freetype box2d sodium)
  if(NOT EXISTS "${ZELVORA_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "missing ${ZELVORA_WEB_DEPS}/lib/lib${lib}.a: build the libraries with web/deps.sh "
                        "(./run web does)")
  endif()
endforeach()

function(zelvora_web_library target archive)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${ZELVORA_WEB_DEPS}/lib/${archive}")
  # SYSTEM: their headers' warnings are not ours. SDL2's folder comes first, ahead of the SDL1
  # headers emcc always puts on the path, so SDL_ttf.h and SDL_mixer.h are found next to SDL.h.
  target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
endfunction()

zelvora_web_library(SDL2::SDL2 libSDL2.a "${ZELVORA_WEB_DEPS}/include/SDL2")
zelvora_web_library(zelvora_web_freetype libfreetype.a)
zelvora_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${ZELVORA_WEB_DEPS}/include/SDL2")
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE zelvora_web_freetype SDL2::SDL2)
zelvora_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${ZELVORA_WEB_DEPS}/include/SDL2")
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2::SDL2)
zelvora_web_library(box2d::box2d libbox2d.a "${ZELVORA_WEB_DEPS}/include")
zelvora_web_library(PkgConfig::SODIUM libsodium.a "${ZELVORA_WEB_DEPS}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${ZELVORA_WEB_DEPS}/include")
# find_package(Threads) would turn on Emscripten's pthreads (SharedArrayBuffer, worker files).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

set(ZELVORA_NO_THREADS ON CACHE BOOL "" FORCE)
set(ZELVORA_PLATFORM_PORTS web)
# The toolchain's C++ library (libc++ 13) lacks <coroutine> and floating-point <charconv>:
# web/compat fills both in, ahead of the library's own headers.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
# The game reports errors with exceptions; Emscripten only catches them when asked to. The
# browser's own WebAssembly exceptions: Emscripten's older kind sends every call that may
# throw through JavaScript and back, which costs the frames time and the download size.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# Built for size where it costs no speed: the link runs Binaryen's wasm-opt at -Oz over the
# whole program, while the game's own code stays at -O2 (compiled with -Os its frames took
# twice as long and its start-up 300 ms more, for 70 KB less gzip-compressed download).
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz")
