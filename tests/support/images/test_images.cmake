# Small Windows libraries that the image loader's tests map: built with MinGW-w64 as plain C
# without any run-time library, so that their code also runs when mapped on Linux.
set(HANGAR_TEST_IMAGE_SOURCES ${CMAKE_CURRENT_LIST_DIR})

# Builds them into `folder` and names the target that builds them.
function(hangar_add_test_images target folder)
  if(WIN32)
    set(compiler ${CMAKE_C_COMPILER})
  else()
    find_program(HANGAR_MINGW_C_COMPILER x86_64-w64-mingw32-gcc REQUIRED)
    set(compiler ${HANGAR_MINGW_C_COMPILER})
  endif()
  set(source ${HANGAR_TEST_IMAGE_SOURCES})
  set(library ${compiler} -O2 -shared -nostdlib -fno-stack-protector -Wall -Wextra -Werror
    -Wl,--entry,DllMain)
  add_custom_command(OUTPUT ${folder}/host.dll ${folder}/libhost.a
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${library} -o ${folder}/host.dll ${source}/host.c ${source}/host.def
      -Wl,--out-implib,${folder}/libhost.a
    DEPENDS ${source}/host.c ${source}/host.def VERBATIM)
  add_custom_command(OUTPUT ${folder}/plain.dll
    COMMAND ${library} -o ${folder}/plain.dll ${source}/plain.c ${source}/plain.def
    DEPENDS ${source}/plain.c ${source}/plain.def ${folder}/host.dll VERBATIM)
  add_custom_command(OUTPUT ${folder}/importing.dll
    COMMAND ${library} -o ${folder}/importing.dll ${source}/importing.c -L${folder} -lhost
      -lkernel32
    DEPENDS ${source}/importing.c ${folder}/libhost.a VERBATIM)
  add_custom_command(OUTPUT ${folder}/refusing.dll
    COMMAND ${library} -o ${folder}/refusing.dll ${source}/refusing.c -lkernel32
    DEPENDS ${source}/refusing.c ${folder}/host.dll VERBATIM)
  add_custom_command(OUTPUT ${folder}/skin_kit.dll
    COMMAND ${library} -o ${folder}/skin_kit.dll ${source}/skin_kit.c
    DEPENDS ${source}/skin_kit.c ${folder}/host.dll VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${folder}/host.dll ${folder}/plain.dll
    ${folder}/importing.dll ${folder}/refusing.dll ${folder}/skin_kit.dll)
endfunction()
