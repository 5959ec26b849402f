# velmaric-web: the program, its preloaded data package (data/ without the pattern authoring
# files and notes, the built sprites and fonts) and the page around it, all in VELMARIC_WEB_OUTPUT.
set(VELMARIC_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the web page is put together")
find_program(VELMARIC_RSVG_CONVERT rsvg-convert REQUIRED)

add_executable(velmaric-web velmaric-web/main.cpp)
target_link_libraries(velmaric-web PRIVATE velmaric_boot engine_web engine_gl)
set_target_properties(velmaric-web PROPERTIES OUTPUT_NAME velmaric SUFFIX ".js"
                                              RUNTIME_OUTPUT_DIRECTORY "${VELMARIC_WEB_OUTPUT}")
add_dependencies(velmaric-web assets patterns)
target_link_options(velmaric-web PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/data/patterns/authoring"
  "SHELL:--preload-file ${VELMARIC_ASSETS_DIR}@/assets"
  "SHELL:--exclude-file *.md" "SHELL:--exclude-file ${VELMARIC_ASSETS_DIR}/fonts/chars.txt")
# The package is made at link time: data, sprite and font changes relink.
file(GLOB_RECURSE _web_data CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*.json")
set(_web_page "${CMAKE_CURRENT_SOURCE_DIR}/velmaric-web/page")
file(GLOB _web_page_files CONFIGURE_DEPENDS "${_web_page}/*")
set_property(TARGET velmaric-web APPEND PROPERTY LINK_DEPENDS ${_web_data} ${VELMARIC_ASSET_FILES}
                                                                    ${_web_page_files})
add_custom_command(TARGET velmaric-web POST_BUILD
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/velmaric-web/finish_page.py"
          "${_web_page}" "${VELMARIC_WEB_OUTPUT}" "${VELMARIC_RSVG_CONVERT}"
          "${CMAKE_SOURCE_DIR}/assets/sprites/ship/player.svg"
  COMMENT "Putting the web page together in ${VELMARIC_WEB_OUTPUT}"
  VERBATIM)
