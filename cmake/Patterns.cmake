# Pattern lists: data/patterns/NAME.json, one per stage, generated from the designer's
# data/patterns/authoring/NAME.json by tools/patterns/patterns.py build.
#
# The custom target `patterns` (part of ALL) checks every list with tools/patterns/patterns.py
# check: indices in range, paths where the main stage needs them, a regular pattern for every
# intensity a run reaches (by the game's window rule, with the values of
# data/config/level.json), a pattern for every rune, fill and tutorial filter of the main
# stage, templates that exist under data/prefabs/, and that each list is what its authoring
# file compiles to. A list that fails stops the build with one line per problem naming the
# file, the JSON path and the pattern. The check re-runs when a list, an authoring file, a
# template, the level configuration or the tool changes.

find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "Patterns: python3 not found: install the Debian package python3")
endif()

file(GLOB _patterns_lists CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/patterns/*.json")
file(GLOB _patterns_authoring CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/patterns/authoring/*.json")
file(GLOB_RECURSE _patterns_prefabs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/prefabs/*.json")
file(GLOB _patterns_tool CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/patterns/*.py")
list(SORT _patterns_lists)

set(_patterns_stamp "${CMAKE_BINARY_DIR}/patterns/checked.stamp")
add_custom_command(
  OUTPUT "${_patterns_stamp}"
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tools/patterns/patterns.py" check
          --stamp "${_patterns_stamp}" ${_patterns_lists}
  DEPENDS ${_patterns_lists} ${_patterns_authoring} ${_patterns_prefabs} ${_patterns_tool}
          "${CMAKE_SOURCE_DIR}/data/config/level.json"
  COMMENT "Checking the pattern lists"
  VERBATIM)
add_custom_target(patterns ALL DEPENDS "${_patterns_stamp}")
