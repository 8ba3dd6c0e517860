# The generators of tools/generators run during the build, so they are built for the host:
# with the tree in a native build, and as a project of their own with the host's compiler
# when the tree is cross-compiled (the web build). DOTWEAVE_<NAME> is each one's command,
# DOTWEAVE_<NAME>_DEPENDS what a rule that runs it depends on (global, for the functions
# that projects including the tree call).
set(_generators bdf_to_table texts_to_cp932 sjis_table)
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  find_program(DOTWEAVE_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(_dir ${CMAKE_BINARY_DIR}/generators)
  set(_byproducts "")
  foreach(_generator ${_generators})
    list(APPEND _byproducts ${_dir}/${_generator})
  endforeach()
  ExternalProject_Add(dotweave_generators
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/generators
    BINARY_DIR ${_dir}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${DOTWEAVE_HOST_CXX} -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${_byproducts})
  foreach(_generator ${_generators})
    string(TOUPPER ${_generator} _name)
    set(DOTWEAVE_${_name} ${_dir}/${_generator} CACHE INTERNAL "")
    set(DOTWEAVE_${_name}_DEPENDS dotweave_generators ${_dir}/${_generator} CACHE INTERNAL "")
  endforeach()
else()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/generators ${CMAKE_BINARY_DIR}/generators)
  foreach(_generator ${_generators})
    string(TOUPPER ${_generator} _name)
    set(DOTWEAVE_${_name} $<TARGET_FILE:${_generator}> CACHE INTERNAL "")
    set(DOTWEAVE_${_name}_DEPENDS ${_generator} CACHE INTERNAL "")
  endforeach()
endif()
