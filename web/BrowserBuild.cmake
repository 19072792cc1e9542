# The browser build's compile settings, for every source (CMakeLists.txt includes this
# when the compiler is emscripten's): what its C++ library lacks of C++20 filled in by
# one header, and Debian's header-only libraries without the rest of the machine's
# headers (which are not for WebAssembly).

add_compile_options(-Wall -Wextra -Wno-unused-parameter
  -include ${CMAKE_SOURCE_DIR}/src/engine/web/WebCompat.h -mtail-call -fexceptions
  # The experimental coroutine names are the stand-in itself; the big numbers' branch-free
  # tests combine their bools with & and | on purpose.
  -Wno-deprecated-experimental-coroutine -Wno-bitwise-instead-of-logical)
# The output folder is the site: the libraries go into a folder of their own.
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/libraries)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/src/engine/web/compat)

set(ms_web_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${ms_web_headers})
foreach(lib nlohmann spdlog fmt)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "the browser build needs /usr/include/${lib} (tools/install-deps.sh web installs it)")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${ms_web_headers}/${lib} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ms_web_headers})
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE ${ms_web_headers})
target_compile_definitions(spdlog::spdlog INTERFACE FMT_HEADER_ONLY)
