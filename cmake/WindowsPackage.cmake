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
# The zip alone holds an empty quorvane.ini beside the programs: a copy that finds it there (and
# may write it) keeps its settings in it, portable (UserSettings::PortableSettingsFileIn); the
# installed copy has none and keeps them in the user's profile.
set(QV_PORTABLE_DIR ${PROJECT_BINARY_DIR}/windows/portable)
file(WRITE ${QV_PORTABLE_DIR}/quorvane.ini "")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/windows/CPackWindows.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "
# Read by cpack for each generator.
set(QV_NSIS_ICON [[${QV_ICO}]])
if(CPACK_GENERATOR STREQUAL \"NSIS\")
  set(CPACK_PACKAGE_FILE_NAME \"\${CPACK_PACKAGE_FILE_NAME}-setup\")
endif()
if(CPACK_GENERATOR STREQUAL \"ZIP\")
  set(CPACK_INSTALLED_DIRECTORIES [[${QV_PORTABLE_DIR}]] .)
endif()
")
include(CPack)
