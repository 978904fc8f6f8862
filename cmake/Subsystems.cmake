include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# Adds <root>/<name> for each name whose folder holds a CMakeLists.txt, so a
# subsystem joins the build the moment it has code.
function(tribolex_add_subdirectories root)
  foreach(name IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${root}/${name}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${root}/${name} ${CMAKE_BINARY_DIR}/${root}/${name})
    endif()
  endforeach()
endfunction()

# Adds the screen folders of src/ that exist; each must build its library
# tribolex_<name>, which the application then links.
function(tribolex_add_screens)
  foreach(name IN LISTS TRIBOLEX_SCREENS)
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/${name})
      add_subdirectory(${CMAKE_SOURCE_DIR}/src/${name} ${CMAKE_BINARY_DIR}/src/${name})
      if(NOT TARGET tribolex_${name})
        message(FATAL_ERROR "src/${name} must build the library tribolex_${name}")
      endif()
      set_property(GLOBAL APPEND PROPERTY TRIBOLEX_SCREEN_LIBRARIES tribolex_${name})
    endif()
  endforeach()
endfunction()

# tribolex_library(NAME SOURCES files... [LIBS libs...]): one layer's
# library. LIBS names only libraries of lower layers; they come with it.
function(tribolex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  add_dependencies(${name} tribolex_layers)
endfunction()

# Run by every build (each library depends on it): fails when a source
# includes a header of a higher layer (see Layers.cmake).
function(tribolex_check_layers)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cc)
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
            ${CMAKE_SOURCE_DIR}/cmake/Layers.cmake
    COMMENT "Checking the layers of src/"
    VERBATIM)
  add_custom_target(tribolex_layers ALL DEPENDS ${stamp})
endfunction()
