# What `cmake --install` puts under the prefix: the programs, the desktop entry, the icon and the
# AppStream metainfo. Tests, benchmarks and libraries stay in the build folder.
include(GNUInstallDirs)

set(TARNWICK_APP_ID io.tarnwick.Tarnwick)

foreach(program tarnwick tarnwick-sim tarnwick-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/data/${TARNWICK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/tarnwick.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The release entry carries the version.
configure_file(${PROJECT_SOURCE_DIR}/data/${TARNWICK_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/data/${TARNWICK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${TARNWICK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
