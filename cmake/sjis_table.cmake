# CP932 as a table from the host's iconv, for the builds whose C library has none (the web
# build); the native tests hold it against the host's iconv.
set(DOTWEAVE_SJIS_TABLE_SOURCE ${CMAKE_BINARY_DIR}/generated/sjis_table.cpp)
add_custom_command(
  OUTPUT ${DOTWEAVE_SJIS_TABLE_SOURCE}
  COMMAND ${DOTWEAVE_SJIS_TABLE} ${DOTWEAVE_SJIS_TABLE_SOURCE}
  DEPENDS ${DOTWEAVE_SJIS_TABLE_DEPENDS}
  COMMENT "Generating the CP932 table"
  VERBATIM)
