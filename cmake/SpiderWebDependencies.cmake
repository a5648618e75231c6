# The libraries of the web build (emscripten). scripts/setup-web.sh builds SDL2, OpenSSL's
# libcrypto, SQLite and liblzma for WebAssembly from Debian's source packages into one prefix
# (SPIDER_WEB_PREFIX); this file makes them the same imported targets the native build gets
# from Debian's packages, so the subsystem folders build unchanged.
#
# The host's /usr/include is never on the include path (its glibc headers would shadow
# emscripten's): the header-only libraries come through links in the prefix.
if(NOT SPIDER_WEB_PREFIX)
  set(SPIDER_WEB_PREFIX "$ENV{HOME}/.cache/spider-web/prefix")
endif()
foreach(file lib/libSDL2.a lib/libcrypto.a lib/libsqlite3.a lib/liblzma.a lib/sdl2-wasm-jsdeps.rsp)
  if(NOT EXISTS ${SPIDER_WEB_PREFIX}/${file})
    message(FATAL_ERROR "${SPIDER_WEB_PREFIX}/${file} is missing: run scripts/setup-web.sh")
  endif()
endforeach()

function(spider_web_import name library)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${SPIDER_WEB_PREFIX}/${library})
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()

spider_web_import(PkgConfig::SDL2 lib/libSDL2.a ${SPIDER_WEB_PREFIX}/include/SDL2)
# SDL's audio code calls JavaScript helpers that only emscripten's own SDL port adds; the
# response file keeps the '$' in their names away from CMake's escaping.
target_link_options(PkgConfig::SDL2 INTERFACE "@${SPIDER_WEB_PREFIX}/lib/sdl2-wasm-jsdeps.rsp")
spider_web_import(OpenSSL::Crypto lib/libcrypto.a ${SPIDER_WEB_PREFIX}/include)
spider_web_import(SQLite::SQLite3 lib/libsqlite3.a ${SPIDER_WEB_PREFIX}/include)
spider_web_import(LibLZMA::LibLZMA lib/liblzma.a ${SPIDER_WEB_PREFIX}/include)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                           ${SPIDER_WEB_PREFIX}/hostheaders)
add_library(spider_stb INTERFACE)
target_include_directories(spider_stb SYSTEM INTERFACE ${SPIDER_WEB_PREFIX}/stb)

# The page runs on one thread; these stand in for what only tools use (they build no web target).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::CPP_HTTPLIB INTERFACE IMPORTED GLOBAL)

# Exceptions are on: bad input (a damaged save, a broken deal file) is reported through
# exceptions in places, and emscripten's default turns every throw into an abort of the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -lidbfs.js
                 -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency
                 -sFORCE_FILESYSTEM=1)
