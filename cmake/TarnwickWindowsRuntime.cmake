# What a Windows installation needs beside the programs, written once here instead of running
# windeployqt: Qt's libraries, the platform and style plugins, Qt's own Chinese texts, a qt.conf
# that points Qt at them, and the compiler's runtime DLLs that Qt and the programs share.
if(NOT TARGET tarnwick)
  return()
endif()

get_target_property(TARNWICK_QT_CORE_DLL Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(TARNWICK_QT_BIN "${TARNWICK_QT_CORE_DLL}" DIRECTORY)
get_filename_component(TARNWICK_QT_PREFIX "${TARNWICK_QT_BIN}" DIRECTORY)

install(FILES ${TARNWICK_QT_BIN}/Qt6Core.dll ${TARNWICK_QT_BIN}/Qt6Gui.dll
              ${TARNWICK_QT_BIN}/Qt6Widgets.dll DESTINATION .)
install(FILES ${TARNWICK_QT_PREFIX}/plugins/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${TARNWICK_QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
install(FILES ${TARNWICK_QT_PREFIX}/translations/qtbase_zh_CN.qm DESTINATION translations)
file(WRITE ${PROJECT_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES ${PROJECT_BINARY_DIR}/qt.conf DESTINATION .)

foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler's runtime ${dll} is not where it says (${path})")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()
