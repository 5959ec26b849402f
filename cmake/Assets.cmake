# Build-time asset pipeline: sprites from SVG, fonts subset to the characters the texts use.
#
#   assets/sprites/**/*.svg  -> ${VELMARIC_ASSETS_DIR}/sprites/<same path>.png   (rsvg-convert)
#                               palette PNGs in the web page's tree (pngquant; VELMARIC_ASSETS_QUANTISE)
#   assets/sprites/sprites.json -> ${VELMARIC_ASSETS_DIR}/sprites/sprites.json   (copied)
#   data/**/*.json texts     -> ${VELMARIC_ASSETS_DIR}/fonts/{latin,cjk}.ttf     (pyftsubset)
#
# Everything hangs off the custom target `assets`. A program that loads assets depends on it:
#   add_dependencies(<exe> assets)
# and finds the folder through the compile definition
#   target_compile_definitions(<exe> PRIVATE VELMARIC_ASSETS_DIR="${VELMARIC_ASSETS_DIR}")
#
# sprites.json may give a sprite a "scale" (raster size = the SVG's width/height times scale);
# the runtime reads the same file for pixelsPerUnit and pivot (see assets/README.md).

set(VELMARIC_ASSETS_DIR "${CMAKE_BINARY_DIR}/assets")
set(_assets_source "${CMAKE_SOURCE_DIR}/assets")
set(_assets_tools "${CMAKE_SOURCE_DIR}/tools")
set(_assets_install_hint "listed in scripts/debian-packages.txt; `make deps` installs what is missing")

# --- tools and fonts, checked once at configure time ------------------------------------------
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "Assets: python3 not found: install the Debian package python3 (${_assets_install_hint})")
endif()
find_program(VELMARIC_RSVG_CONVERT rsvg-convert)
if(NOT VELMARIC_RSVG_CONVERT)
  message(FATAL_ERROR "Assets: rsvg-convert not found: install the Debian package librsvg2-bin (${_assets_install_hint})")
endif()
find_program(VELMARIC_PYFTSUBSET pyftsubset)
if(NOT VELMARIC_PYFTSUBSET)
  message(FATAL_ERROR "Assets: pyftsubset not found: install the Debian package fonttools (${_assets_install_hint})")
endif()
# The web page's download is kept small by storing the sprites as palette PNGs; the desktop
# trees keep them full colour. Sprites drawn magnified (fewer than 50 texels a world unit: the
# backdrops' far layers, the circle stage's turning layer) stay full colour on the page too, as
# palette dithering shows there as a coarse checker (tools/rasterise_sprite.py decides).
if(EMSCRIPTEN)
  set(_assets_quantise_default ON)
else()
  set(_assets_quantise_default OFF)
endif()
option(VELMARIC_ASSETS_QUANTISE "Store the sprites as palette PNGs (pngquant)" ${_assets_quantise_default})
set(_assets_quantise_tool)
if(VELMARIC_ASSETS_QUANTISE)
  find_program(VELMARIC_PNGQUANT pngquant)
  if(NOT VELMARIC_PNGQUANT)
    message(FATAL_ERROR "Assets: pngquant not found: install the Debian package pngquant (${_assets_install_hint})")
  endif()
  set(_assets_quantise_tool "${VELMARIC_PNGQUANT}")
endif()
set(VELMARIC_FONT_LATIN "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "Latin and Cyrillic font")
set(VELMARIC_FONT_CJK "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf" CACHE FILEPATH "Japanese and Chinese font")
if(NOT EXISTS "${VELMARIC_FONT_LATIN}")
  message(FATAL_ERROR "Assets: font ${VELMARIC_FONT_LATIN} not found: install the Debian package fonts-dejavu-core (${_assets_install_hint})")
endif()
if(NOT EXISTS "${VELMARIC_FONT_CJK}")
  message(FATAL_ERROR "Assets: font ${VELMARIC_FONT_CJK} not found: install the Debian package fonts-droid-fallback (${_assets_install_hint})")
endif()

# --- sprites ------------------------------------------------------------------------------------
file(GLOB_RECURSE _assets_svgs CONFIGURE_DEPENDS RELATIVE "${_assets_source}/sprites" "${_assets_source}/sprites/*.svg")
list(SORT _assets_svgs)

# Designer metadata; only "scale" matters to the build. A broken file stops the configure step.
set(_assets_meta_source "${_assets_source}/sprites/sprites.json")
set(_assets_meta_built "${VELMARIC_ASSETS_DIR}/sprites/sprites.json")
set(_assets_meta "{}")
if(EXISTS "${_assets_meta_source}")
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_assets_meta_source}")
  file(READ "${_assets_meta_source}" _assets_meta)
  string(JSON _assets_meta_type ERROR_VARIABLE _assets_error TYPE "${_assets_meta}")
  if(_assets_error OR NOT _assets_meta_type STREQUAL "OBJECT")
    message(FATAL_ERROR "Assets: ${_assets_meta_source}: expected a JSON object of sprite names ${_assets_error}")
  endif()
endif()

set(_assets_outputs)
set(_assets_pngs)
foreach(_svg IN LISTS _assets_svgs)
  string(REGEX REPLACE "\\.svg$" "" _name "${_svg}")
  set(_scale 1)
  string(JSON _entry_type ERROR_VARIABLE _assets_error TYPE "${_assets_meta}" "${_name}" "scale")
  if(NOT _assets_error)
    if(NOT _entry_type STREQUAL "NUMBER")
      message(FATAL_ERROR "Assets: ${_assets_meta_source}: /${_name}/scale: expected a number")
    endif()
    string(JSON _scale GET "${_assets_meta}" "${_name}" "scale")
  endif()
  set(_ppu 100)  # the engine's default (engine/render/Sprite.h)
  string(JSON _entry_type ERROR_VARIABLE _assets_error TYPE "${_assets_meta}" "${_name}" "pixelsPerUnit")
  if(NOT _assets_error)
    if(NOT _entry_type STREQUAL "NUMBER")
      message(FATAL_ERROR "Assets: ${_assets_meta_source}: /${_name}/pixelsPerUnit: expected a number")
    endif()
    string(JSON _ppu GET "${_assets_meta}" "${_name}" "pixelsPerUnit")
  endif()
  set(_quantise)
  if(_assets_quantise_tool)
    set(_quantise "${_assets_quantise_tool}" "${_ppu}")
  endif()

  set(_png "${VELMARIC_ASSETS_DIR}/sprites/${_name}.png")
  add_custom_command(
    OUTPUT "${_png}"
    COMMAND "${Python3_EXECUTABLE}" "${_assets_tools}/rasterise_sprite.py" "${VELMARIC_RSVG_CONVERT}" "${_scale}"
            "${_assets_source}/sprites/${_svg}" "${_png}" ${_quantise}
    DEPENDS "${_assets_source}/sprites/${_svg}" "${_assets_tools}/rasterise_sprite.py"
    COMMENT "Rasterising sprite ${_svg}"
    VERBATIM)
  list(APPEND _assets_outputs "${_png}")
  list(APPEND _assets_pngs "${_png}")
endforeach()

# The runtime loads every PNG it finds, so one left behind by a removed or renamed SVG would come
# back as a ghost sprite. Adding or removing an SVG re-runs this step (CONFIGURE_DEPENDS above).
file(GLOB_RECURSE _assets_stale "${VELMARIC_ASSETS_DIR}/sprites/*.png")
foreach(_png IN LISTS _assets_stale)
  if(NOT _png IN_LIST _assets_pngs)
    file(REMOVE "${_png}")
  endif()
endforeach()

if(EXISTS "${_assets_meta_source}")
  add_custom_command(
    OUTPUT "${_assets_meta_built}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_assets_meta_source}" "${_assets_meta_built}"
    DEPENDS "${_assets_meta_source}"
    COMMENT "Copying sprite metadata"
    VERBATIM)
  list(APPEND _assets_outputs "${_assets_meta_built}")
else()
  file(REMOVE "${_assets_meta_built}")
endif()

# --- fonts --------------------------------------------------------------------------------------
file(GLOB_RECURSE _assets_data_json CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*.json")
set(_assets_chars "${VELMARIC_ASSETS_DIR}/fonts/chars.txt")
add_custom_command(
  OUTPUT "${_assets_chars}"
  COMMAND "${Python3_EXECUTABLE}" "${_assets_tools}/collect_text_chars.py" "${CMAKE_SOURCE_DIR}/data" "${_assets_chars}"
  DEPENDS ${_assets_data_json} "${_assets_tools}/collect_text_chars.py"
  COMMENT "Collecting the characters of the texts under data/"
  VERBATIM)

foreach(_font latin cjk)
  if(_font STREQUAL "latin")
    set(_source "${VELMARIC_FONT_LATIN}")
  else()
    set(_source "${VELMARIC_FONT_CJK}")
  endif()
  set(_out "${VELMARIC_ASSETS_DIR}/fonts/${_font}.ttf")
  add_custom_command(
    OUTPUT "${_out}"
    COMMAND "${VELMARIC_PYFTSUBSET}" "${_source}" "--text-file=${_assets_chars}" "--output-file=${_out}"
            "--layout-features=*" "--drop-tables+=FFTM,MATH" --no-hinting
    DEPENDS "${_source}" "${_assets_chars}"
    COMMENT "Subsetting font ${_font}.ttf"
    VERBATIM)
  list(APPEND _assets_outputs "${_out}")
endforeach()

add_custom_target(assets ALL DEPENDS ${_assets_outputs})
# Every built file, for what packs them (the web page's data package relinks when one changes).
set(VELMARIC_ASSET_FILES ${_assets_outputs})

# An installed tree finds its assets at <prefix>/share/velmaric/assets (see AssetPaths::Locate).
install(DIRECTORY "${VELMARIC_ASSETS_DIR}/" DESTINATION share/velmaric/assets PATTERN "chars.txt" EXCLUDE)
