# The floors of src/, lowest first: common; platform; pe, config, formats; net, plugins; ui;
# installer, downloader, tools; manager. Each folder is one library that links only the ones
# below it. Its headers are reached through an include root of its own, a folder holding one
# link named after it, so a library sees the headers of the libraries it links and no others:
# an include that runs back up does not compile.

# Gives `target` the include root of src/<folder> for itself and for whoever links it.
function(hangar_layer_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  if(NOT IS_DIRECTORY ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} RESULT failed SYMBOLIC)
  endif()
  if(IS_DIRECTORY ${root}/${folder})
    target_include_directories(${target} PUBLIC ${root})
  else()
    # A Windows host that refuses to make links (no developer mode): the build works, the floors
    # are checked by the other builds.
    message(STATUS "No link for the include root of ${folder}: includes are not checked")
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  endif()
endfunction()

# hangar_add_layer(<folder> SOURCES <files> [PUBLIC <libraries>] [PRIVATE <libraries>])
# The static library hangar_<folder> of the folder whose CMakeLists.txt calls it.
function(hangar_add_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE")
  add_library(hangar_${folder} STATIC ${arg_SOURCES})
  hangar_layer_include_root(hangar_${folder} ${folder})
  target_link_libraries(hangar_${folder} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()
