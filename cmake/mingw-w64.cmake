# Cross-build for 64-bit Windows with MinGW-w64. The -posix compilers use the POSIX thread
# model, without which the C++ library has no std::mutex or std::thread. Programs are linked
# statically, so that they run under Wine or on Windows without the MinGW runtime DLLs, and
# tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HANGAR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HANGAR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HANGAR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${HANGAR_MINGW_TRIPLET}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(ZLIB_USE_STATIC_LIBS ON)

# The MinGW libraries of Debian, and the minizip and libcurl that scripts/setup builds from
# Debian's zlib and curl sources, as none is packaged for MinGW.
set(CMAKE_FIND_ROOT_PATH /usr/${HANGAR_MINGW_TRIPLET} /opt/minizip-${HANGAR_MINGW_TRIPLET}
  /opt/curl-${HANGAR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine script picks the 32-bit loader when there is one; the programs are 64-bit. They run
# through cmake/wine-run, which keeps Wine's own helper processes off ctest's pipes.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
