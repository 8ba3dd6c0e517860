# The stereogram studio (part of the web build): the render, text and reveal engines as a
# module for a worker (its files in the module's own memory, which any of its threads reads
# without asking the thread that holds a JavaScript file system), in three builds the page picks from (threads where the page is
# cross-origin isolated, else SIMD where the browser has it, else neither), and the page in
# ${DOTWEAVE_SITE_DIR}: studio.html and what it loads.
set(_studio ${DOTWEAVE_ROOT}/src/studio)

file(GLOB _studio_engine_sources CONFIGURE_DEPENDS
  ${DOTWEAVE_ROOT}/src/render/*.cpp ${DOTWEAVE_ROOT}/src/reveal/*.cpp ${DOTWEAVE_ROOT}/src/depth_text/*.cpp
  ${DOTWEAVE_ROOT}/src/platform/host/*.cpp ${_studio}/*.cpp)
# No libpng, libjpeg or libwebp here: the page reads and writes PNG files (no_png.cpp stands in).
list(FILTER _studio_engine_sources EXCLUDE REGEX "/(png_sink|jpeg_sink|sjis_iconv)\\.cpp$")
list(APPEND _studio_engine_sources
  ${DOTWEAVE_ROOT}/src/picture/picture_reader.cpp
  ${DOTWEAVE_ROOT}/src/picture/pnm_header.cpp
  ${DOTWEAVE_ROOT}/src/picture/pnm_rows.cpp
  ${DOTWEAVE_ROOT}/src/platform/text/font.cpp
  ${DOTWEAVE_FONT_TABLE} ${DOTWEAVE_SJIS_TABLE_SOURCE})

# Its headers only, for the stand-in of unibreak_by_table.cpp, which breaks lines from a table made from it.
find_path(_studio_unibreak_headers linebreak.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_studio_include ${CMAKE_BINARY_DIR}/studio_include)
file(COPY ${_studio_unibreak_headers}/linebreak.h ${_studio_unibreak_headers}/linebreakdef.h DESTINATION ${_studio_include})

set(_studio_exports _malloc _free _studio_render _studio_picture _studio_picture_bytes _studio_start _studio_write_file _studio_error _studio_comment _studio_software _studio_reveal
                    _studio_reveal_depth _studio_reveal_view _studio_reveal_text)
list(JOIN _studio_exports "," _studio_exports)

# These sources hold no texts outside ASCII, so they are built as they are, not from CP932 copies.
function(studio_engine name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FLAGS;LINK")
  add_library(${name}_code STATIC ${_studio_engine_sources})
  target_compile_options(${name}_code PRIVATE ${DOTWEAVE_WARNINGS} ${arg_FLAGS})
  target_compile_definitions(${name}_code PRIVATE DOTWEAVE_VERSION="${PROJECT_VERSION}")
  target_include_directories(${name}_code PUBLIC ${DOTWEAVE_ROOT}/src PRIVATE ${_studio_include})
  # The glyph and CP932 tables are generated for the platform first.
  add_dependencies(${name}_code dotweave_platform)
  add_executable(${name} ${_studio}/studio_engine.cpp)
  target_compile_options(${name} PRIVATE ${DOTWEAVE_WARNINGS} ${arg_FLAGS})
  target_compile_definitions(${name} PRIVATE DOTWEAVE_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${name} PRIVATE ${name}_code)
  target_link_options(${name} PRIVATE ${arg_FLAGS} ${arg_LINK}
    -sMODULARIZE -sEXPORT_NAME=StudioEngine -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH -sWASMFS
    -sEXPORTED_FUNCTIONS=[${_studio_exports}] -sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']
    -sINITIAL_MEMORY=64MB)
  set_target_properties(${name} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${DOTWEAVE_SITE_DIR}/studio)
  add_dependencies(dotweave ${name})
endfunction()

studio_engine(studio_engine)
studio_engine(studio_engine_simd FLAGS -msimd128)
# A worker for each core the browser reports, started with the module: the engine's threads
# start and join within one call, which a worker started then could not do.
studio_engine(studio_engine_threads FLAGS -msimd128 -pthread
              LINK -sPTHREAD_POOL_SIZE=navigator.hardwareConcurrency -Wno-pthreads-mem-growth)

file(GLOB _studio_page CONFIGURE_DEPENDS ${_studio}/page/*)
set(_studio_site "")
foreach(file ${_studio_page})
  get_filename_component(leaf ${file} NAME)
  list(APPEND _studio_site ${DOTWEAVE_SITE_DIR}/${leaf})
  add_custom_command(OUTPUT ${DOTWEAVE_SITE_DIR}/${leaf} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${DOTWEAVE_SITE_DIR}/${leaf}
                     DEPENDS ${file} VERBATIM)
endforeach()
file(GLOB _studio_maps CONFIGURE_DEPENDS ${_studio}/maps/*.png)
foreach(file ${_studio_maps})
  get_filename_component(leaf ${file} NAME)
  list(APPEND _studio_site ${DOTWEAVE_SITE_DIR}/studio/maps/${leaf})
  add_custom_command(OUTPUT ${DOTWEAVE_SITE_DIR}/studio/maps/${leaf}
                     COMMAND ${CMAKE_COMMAND} -E copy ${file} ${DOTWEAVE_SITE_DIR}/studio/maps/${leaf} DEPENDS ${file} VERBATIM)
endforeach()
# The gallery's depth map and tile, as the page's own.
foreach(pair "depth.png;maps/gallery.png" "tile.png;tiles/gallery.png")
  list(GET pair 0 from)
  list(GET pair 1 to)
  list(APPEND _studio_site ${DOTWEAVE_SITE_DIR}/studio/${to})
  add_custom_command(OUTPUT ${DOTWEAVE_SITE_DIR}/studio/${to}
                     COMMAND ${CMAKE_COMMAND} -E copy ${DOTWEAVE_ROOT}/docs/gallery/${from} ${DOTWEAVE_SITE_DIR}/studio/${to}
                     DEPENDS ${DOTWEAVE_ROOT}/docs/gallery/${from} VERBATIM)
endforeach()
add_custom_target(studio_page ALL DEPENDS ${_studio_site})
add_dependencies(dotweave studio_page)
