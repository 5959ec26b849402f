# The browser build (emcmake / the `web` preset). em++ sees no /usr/include, so the header-only
# libraries the engine uses are copied into the build tree here and offered as the same names
# the desktop build finds: nlohmann_json::nlohmann_json, GLM_INCLUDE_DIR and STB_INCLUDE_DIR.
set(_web_include "${CMAKE_BINARY_DIR}/web-include")
foreach(_lib nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${_lib}")
    message(FATAL_ERROR "Web: /usr/include/${_lib} not found: `make deps` installs the header-only libraries")
  endif()
  file(COPY "/usr/include/${_lib}" DESTINATION "${_web_include}")
endforeach()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE "${_web_include}")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
set(GLM_INCLUDE_DIR "${_web_include}")
set(STB_INCLUDE_DIR "${_web_include}")

# libc++ here has coroutines only as <experimental/coroutine> (engine/core/Coroutine.h picks it).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Bad designer data throws and is caught to name the file; a damaged save is caught and falls
# back. Both need real C++ exceptions, which Emscripten switches off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
