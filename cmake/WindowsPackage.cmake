# The portable zip and the per-user installer, made by CPack from the install rules of
# cmake/Windows.cmake (scripts/windows.sh):
#   quorvane-VERSION-windows-x64.zip        cpack -G ZIP
#   quorvane-VERSION-windows-x64-setup.exe  cpack -G NSIS   (cmake/windows/NSIS.template.in)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${QV_VENDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fill-in-the-blank worksheets from a text, in Japanese")
set(CPACK_PACKAGE_FILE_NAME quorvane-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quorvane)
set(CPACK_STRIP_FILES ON)
# The installer's script is the project's own: per user, without administrator rights.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/windows)
set(QV_NSIS_ICON ${QV_ICO})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/windows/CPackWindows.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "
# Read by cpack for each generator.
set(QV_NSIS_ICON [[${QV_ICO}]])
if(CPACK_GENERATOR STREQUAL \"NSIS\")
  set(CPACK_PACKAGE_FILE_NAME \"\${CPACK_PACKAGE_FILE_NAME}-setup\")
endif()
")
include(CPack)
