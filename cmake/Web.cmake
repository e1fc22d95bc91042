# The web build (Emscripten): the libraries scripts/web-deps.sh built from Debian's source packages
# into OKEY_WEB_PREFIX, under the target names the desktop build finds on the system, and empty
# targets for what the browser has no form of (ICU, libcurl, libunwind, libsecret). The files that
# use those have browser versions in a web/ folder beside them (see okey_module).
set(OKEY_WEB_PREFIX "" CACHE PATH "The web libraries built by scripts/web-deps.sh")
if(NOT OKEY_WEB_PREFIX OR NOT EXISTS ${OKEY_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "OKEY_WEB_PREFIX must name the folder scripts/web-deps.sh printed")
endif()

function(okey_web_lib target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${OKEY_WEB_PREFIX}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${OKEY_WEB_PREFIX}/include;${OKEY_WEB_PREFIX}/include/SDL2")
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()
function(okey_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${OKEY_WEB_PREFIX}/include)
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
  endif()
endfunction()

okey_web_lib(okey_web_freetype libfreetype.a)
okey_web_lib(SDL2::SDL2 libSDL2.a)
okey_web_lib(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 okey_web_freetype)
okey_web_lib(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
okey_web_lib(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
okey_web_lib(OpenSSL::Crypto libcrypto.a)
okey_web_lib(ZLIB::ZLIB libz.a)
okey_web_headers(nlohmann_json::nlohmann_json)
okey_web_headers(CLI11::CLI11)
# fmt and spdlog as header-only libraries.
okey_web_headers(fmt::fmt FMT_HEADER_ONLY)
okey_web_headers(spdlog::spdlog SPDLOG_HEADER_ONLY)
set_property(TARGET spdlog::spdlog APPEND PROPERTY INTERFACE_LINK_LIBRARIES fmt::fmt)
foreach(t ICU::uc ICU::i18n CURL::libcurl PkgConfig::UNWIND PkgConfig::LIBSECRET)
  add_library(${t} INTERFACE IMPORTED GLOBAL)
endforeach()

# SDL2's headers before the SDL 1 headers Emscripten puts on the system path, and the C++20
# headers the bundled libc++ lacks.
include_directories(BEFORE ${OKEY_WEB_PREFIX}/include/SDL2)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)

# Libraries linked whole (self-registering players): wasm-ld knows the GNU spelling.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# C++ exceptions are part of the game's error handling (saves, parsing): JavaScript-based ones,
# the kind the Debian package's prebuilt libc++ carries.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The frame tasks' coroutines hand over to each other (symmetric transfer), which WebAssembly
# does with tail calls (every current browser and node 20 run them).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# How the two programs are linked, once they exist (at the end of the top folder).
set(OKEY_WEB_DATA "" CACHE PATH "A folder whose files the page loads into its file system (assets, fonts)")
function(okey_web_link)
  if(TARGET okey101)
    set_target_properties(okey101 PROPERTIES SUFFIX ".js")
    target_link_options(okey101 PRIVATE
      -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
      "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
      "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
      -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
      # What SDL's audio for the browser calls from its JavaScript.
      # (from a file: a shell would take the names' '$' for its own)
      -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web-library-funcs.json)
    if(OKEY_WEB_DATA)
      # The shipped assets and the fonts, at the paths the game reads them from.
      target_link_options(okey101 PRIVATE "SHELL:--preload-file ${OKEY_WEB_DATA}@/")
    endif()
  endif()
  if(TARGET okey101-tool)
    set_target_properties(okey101-tool PROPERTIES SUFFIX ".js")
    # Under node with the real file system; compiled at load (node's fetch cannot read a file path).
    target_link_options(okey101-tool PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
      -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL okey_web_link)
