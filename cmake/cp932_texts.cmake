# The program's texts are written in UTF-8 and are CP932 at run time. Every C++ source is
# built from a copy whose texts are CP932 bytes (tools/generators/texts_to_cp932), so any
# compiler builds the same bytes. The copy's quoted includes are looked up beside the
# source first, as the source's own would be.
cmake_path(SET DOTWEAVE_ROOT NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/..)
set(DOTWEAVE_ROOT ${DOTWEAVE_ROOT} CACHE INTERNAL "")
set(DOTWEAVE_TEXTS_DIR ${CMAKE_BINARY_DIR}/cp932 CACHE INTERNAL "")
file(MAKE_DIRECTORY ${DOTWEAVE_TEXTS_DIR})

function(dotweave_cp932_sources target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(built "")
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX DOTWEAVE_ROOT ${path} NORMALIZE in_tree)
    # Generated sources (the glyph table, the CP932 table) hold no texts.
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
    if(NOT in_tree OR generated OR NOT path MATCHES "\\.cpp$")
      list(APPEND built ${source})
      continue()
    endif()
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${DOTWEAVE_ROOT} OUTPUT_VARIABLE relative)
    set(copy ${DOTWEAVE_TEXTS_DIR}/${relative})
    cmake_path(GET path PARENT_PATH directory)
    add_custom_command(
      OUTPUT ${copy}
      COMMAND ${DOTWEAVE_TEXTS_TO_CP932} ${path} ${copy}
      DEPENDS ${path} ${DOTWEAVE_TEXTS_TO_CP932_DEPENDS}
      COMMENT "Texts of ${relative} in CP932"
      VERBATIM)
    set_source_files_properties(${copy} PROPERTIES COMPILE_OPTIONS "-iquote;${directory}")
    list(APPEND built ${copy})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${built})
  add_dependencies(${target} dotweave_header_texts)
endfunction()

# Headers are built as they are: a text outside ASCII in one fails the build.
file(GLOB_RECURSE _headers CONFIGURE_DEPENDS
  ${DOTWEAVE_ROOT}/src/*.h ${DOTWEAVE_ROOT}/tools/*.h ${DOTWEAVE_ROOT}/tests/*.h
  ${DOTWEAVE_ROOT}/fuzz/*.h ${DOTWEAVE_ROOT}/bench/*.h)
add_custom_command(
  OUTPUT ${DOTWEAVE_TEXTS_DIR}/headers.checked
  COMMAND ${DOTWEAVE_TEXTS_TO_CP932} --check ${_headers}
  COMMAND ${CMAKE_COMMAND} -E touch ${DOTWEAVE_TEXTS_DIR}/headers.checked
  DEPENDS ${_headers} ${DOTWEAVE_TEXTS_TO_CP932_DEPENDS}
  COMMENT "Checking the headers for texts"
  VERBATIM)
add_custom_target(dotweave_header_texts DEPENDS ${DOTWEAVE_TEXTS_DIR}/headers.checked)
