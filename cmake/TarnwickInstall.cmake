# What `cmake --install` puts under the prefix: the programs, the desktop entry, the icon and the
# AppStream metainfo. Tests, benchmarks and libraries stay in the build folder.
include(GNUInstallDirs)

set(TARNWICK_APP_ID io.tarnwick.Tarnwick)

# On Windows everything sits in one folder, as Windows programs do, with the DLLs beside them.
if(WIN32)
  set(TARNWICK_BIN_DESTINATION .)
else()
  set(TARNWICK_BIN_DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
foreach(program tarnwick tarnwick-sim tarnwick-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${TARNWICK_BIN_DESTINATION})
  endif()
endforeach()

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/TarnwickWindowsRuntime.cmake)
  return()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/data/${TARNWICK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/tarnwick.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The release entry carries the version.
configure_file(${PROJECT_SOURCE_DIR}/data/${TARNWICK_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/data/${TARNWICK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${TARNWICK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
