# The web build (Emscripten): the program with the page's display, and the page around it,
# in ${DOTWEAVE_SITE_DIR}: index.html, dotweave.js, dotweave.wasm, dotweave.data with
# the samples, and jszip.js. No SDL, no libpng: the page draws, the browser decodes pictures.
set(DOTWEAVE_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web build puts the page")
set(_web ${DOTWEAVE_ROOT}/src/platform/browser)

# Of the companion, the step from dots to planes only: its files need libpng.
add_library(dotweave_convert_pixels STATIC
  ${DOTWEAVE_ROOT}/src/conversions/png_to_planes.cpp
  ${DOTWEAVE_ROOT}/src/conversions/screen_fitter.cpp
  ${DOTWEAVE_ROOT}/src/conversions/fit_screen.cpp
  ${DOTWEAVE_ROOT}/src/render/fit_inside.cpp
  ${DOTWEAVE_ROOT}/src/conversions/palette_colours.cpp)
dotweave_target(dotweave_convert_pixels)
target_link_libraries(dotweave_convert_pixels PUBLIC dotweave_shell)

file(GLOB _page_commands CONFIGURE_DEPENDS ${DOTWEAVE_ROOT}/src/page_commands/*.cpp)
add_executable(dotweave ${DOTWEAVE_ROOT}/src/shell/main.cpp ${_page_commands})
dotweave_target(dotweave)
target_link_libraries(dotweave PRIVATE dotweave_shell dotweave_convert_pixels)
file(GLOB _samples CONFIGURE_DEPENDS ${DOTWEAVE_ROOT}/samples/*)
set(_page_scripts ${_web}/web_page.js ${_web}/web_page_setup.js)
target_link_options(dotweave PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=['web_page_wait'] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_dotweave_picture_refusal','_dotweave_picture_start','_dotweave_picture_rows','_dotweave_picture_finish']
  -lidbfs.js
  "SHELL:--js-library ${_web}/web_page.js"
  "SHELL:--pre-js ${_web}/web_page_setup.js"
  "SHELL:--preload-file ${DOTWEAVE_ROOT}/samples@/samples")
set_target_properties(dotweave PROPERTIES
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${DOTWEAVE_SITE_DIR}
  LINK_DEPENDS "${_page_scripts};${_samples}")

add_custom_command(
  OUTPUT ${DOTWEAVE_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${_web}/index.html ${DOTWEAVE_SITE_DIR}/index.html
  DEPENDS ${_web}/index.html
  VERBATIM)
# The page's zips: Debian's JSZip, bundled for the browser.
find_program(ESBUILD esbuild REQUIRED)
set(_jszip /usr/share/nodejs/jszip/lib/index.js)
add_custom_command(
  OUTPUT ${DOTWEAVE_SITE_DIR}/jszip.js
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          ${ESBUILD} ${_jszip} --bundle --platform=browser --format=iife --global-name=JSZip --minify
          --external:stream --log-level=warning --outfile=${DOTWEAVE_SITE_DIR}/jszip.js
  DEPENDS ${_jszip}
  VERBATIM)
add_custom_target(dotweave_page ALL DEPENDS ${DOTWEAVE_SITE_DIR}/index.html ${DOTWEAVE_SITE_DIR}/jszip.js)
add_dependencies(dotweave dotweave_page)

# The stereogram studio, a second page from the same build.
include(${DOTWEAVE_ROOT}/cmake/studio.cmake)
