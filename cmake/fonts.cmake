# The glyph table comes from Debian's 16-dot Japanese bitmap fonts (xfonts-shinonome),
# turned into BDF with pcf2bdf and into C++ by a small generator; no font is read at run time.
set(DOTWEAVE_FONT_DIR /usr/share/fonts/X11/misc CACHE PATH "Directory of the shinonome PCF fonts")
set(_half_pcf ${DOTWEAVE_FONT_DIR}/shnm8x16r.pcf.gz)
set(_full_pcf ${DOTWEAVE_FONT_DIR}/shnmk16.pcf.gz)
foreach(_font ${_half_pcf} ${_full_pcf})
  if(NOT EXISTS ${_font})
    message(FATAL_ERROR "${_font} is missing: install the package xfonts-shinonome")
  endif()
endforeach()

set(_gen ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${_gen})
add_custom_command(
  OUTPUT ${_gen}/font_table.cpp
  COMMAND sh -c "gzip -dc '${_half_pcf}' > '${_gen}/half.pcf' && gzip -dc '${_full_pcf}' > '${_gen}/full.pcf'"
  COMMAND ${PCF2BDF} -o ${_gen}/half.bdf ${_gen}/half.pcf
  COMMAND ${PCF2BDF} -o ${_gen}/full.bdf ${_gen}/full.pcf
  COMMAND ${DOTWEAVE_BDF_TO_TABLE} ${_gen}/half.bdf ${_gen}/full.bdf ${_gen}/font_table.cpp
  DEPENDS ${DOTWEAVE_BDF_TO_TABLE_DEPENDS} ${_half_pcf} ${_full_pcf}
  COMMENT "Generating the glyph table"
  VERBATIM)
set(DOTWEAVE_FONT_TABLE ${_gen}/font_table.cpp)
