# What `cmake --install` and CPack put where.
#
# The three programs lie side by side in one folder, as they share the settings file beside
# them: on Windows the folder itself (with the libraries they need), elsewhere lib/hangar/ under
# the prefix, with links in bin/. Outside Windows, desktop entries, the package types, icons and
# modctl's manual go where the desktop looks for them.

set(HANGAR_PROGRAMS hangar modsetup modctl)

if(WIN32)
  set(CMAKE_INSTALL_BINDIR .)
  install(TARGETS ${HANGAR_PROGRAMS} RUNTIME DESTINATION . RUNTIME_DEPENDENCY_SET hangar_libraries)
  # The DLLs of libcurl, minizip and zlib (and Qt's, which the deployment script adds to with its
  # plug-ins); nothing of the system's own.
  # Found where the build put them beside the programs or where vcpkg keeps them.
  set(HANGAR_LIBRARY_FOLDERS ${CMAKE_BINARY_DIR}/bin)
  if(VCPKG_INSTALLED_DIR)
    list(APPEND HANGAR_LIBRARY_FOLDERS ${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/bin)
  endif()
  install(RUNTIME_DEPENDENCY_SET hangar_libraries DESTINATION .
    DIRECTORIES ${HANGAR_LIBRARY_FOLDERS}
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
    POST_EXCLUDE_REGEXES "[Ss]ystem32")
  # The Visual C++ run-time DLLs lie in System32 on the build machine, which the set above leaves
  # out, and a player's Windows may lack them: they come from the compiler's redistributable
  # folder. MinGW's run-time is linked into the programs.
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
  include(InstallRequiredSystemLibraries)
  qt_generate_deploy_app_script(TARGET hangar OUTPUT_SCRIPT hangar_deploy_script
    NO_UNSUPPORTED_PLATFORM_ERROR)
  install(SCRIPT ${hangar_deploy_script})
  # The style sheet's pictures are SVG: windeployqt deploys Qt's SVG image plug-in with the other
  # image formats, and Qt6Svg.dll for it. A folder without it would show blank check marks.
  install(CODE [[
    file(GLOB_RECURSE svg_plugin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/qsvg*.dll")
    if(NOT svg_plugin)
      message(FATAL_ERROR "Qt's SVG image plug-in (imageformats/qsvg.dll) was not deployed")
    endif()
  ]])
  return()
endif()

install(TARGETS ${HANGAR_PROGRAMS} RUNTIME DESTINATION lib/hangar)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
foreach(program IN LISTS HANGAR_PROGRAMS)
  file(CREATE_LINK ../lib/hangar/${program} ${CMAKE_BINARY_DIR}/install-links/${program} SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/install-links/${program} DESTINATION bin)
endforeach()

install(FILES packaging/linux/hangar.desktop packaging/linux/modsetup.desktop
  DESTINATION share/applications)
install(FILES packaging/linux/hangar.xml DESTINATION share/mime/packages)
foreach(size 16 24 32 48 64 128 256)
  install(FILES assets/icons/${size}x${size}/hangar.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages carry the release and are installed compressed, reproducibly (no name or time in
# the gzip header).
configure_file(docs/man/modctl.1.in ${CMAKE_BINARY_DIR}/man/modctl.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/modctl.1.gz
  COMMAND gzip -n -9 -c ${CMAKE_BINARY_DIR}/man/modctl.1 > ${CMAKE_BINARY_DIR}/man/modctl.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/man/modctl.1
  VERBATIM)
add_custom_target(manual_pages ALL DEPENDS ${CMAKE_BINARY_DIR}/man/modctl.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/man/modctl.1.gz DESTINATION share/man/man1)
