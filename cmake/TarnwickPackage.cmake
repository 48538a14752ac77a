# `cpack -G DEB` in the build folder makes tarnwick_<version>_<arch>.deb from the install rules.
# The library dependencies are read from the programs (dpkg-shlibdeps); the fonts the window
# draws its Chinese texts with are added by name. No maintainer scripts: joining the serial
# port's group is left to the user (see the README).
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configure and test wireless sensor terminals over a serial port")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnwick configures and tests battery-powered wireless sensor terminals (temperature and\n"
    "humidity, smoke, tilt, liquid level, vibration; LoRa and NB-IoT) over a serial port.\n"
    "It includes tarnwick-sim, a simulated terminal on a pseudo-terminal.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "Tarnwick developers <dev@tarnwick.io>")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts in Chinese (dialog buttons) come from the translations package.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-ukai, fonts-noto-cjk, qt6-translations-l10n")

# On Windows `cpack` in the build folder makes Tarnwick-<version>-win64.exe (NSIS: an installer
# with a Start-menu entry and an uninstaller) and Tarnwick-<version>-win64.zip (the same files).
if(WIN32)
  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_PACKAGE_FILE_NAME Tarnwick-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Tarnwick)
  set(CPACK_NSIS_PACKAGE_NAME Tarnwick)
  set(CPACK_NSIS_DISPLAY_NAME "Tarnwick ${PROJECT_VERSION}")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # The Start-menu entry: the window, from the folder the programs are installed in.
  set(CPACK_PACKAGE_EXECUTABLES tarnwick Tarnwick)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_NSIS_INSTALLED_ICON_NAME tarnwick.exe)
endif()

include(CPack)
