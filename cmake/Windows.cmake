# Windows: each program gets its icon, version and manifest as resources, and the build folder's
# bin/ is the program folder as the user gets it (the programs, Qt's libraries and plugins, the
# compiler's runtime, Qt's Japanese texts, the licence notices of all these), so that the
# programs and the tests run from there.
# windeployqt is not built when Qt is cross-compiled: the folder is assembled here.
set(QV_WINDOWS_DATA_DIR ${PROJECT_SOURCE_DIR}/data/windows)
set(QV_PROGRAM_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(QV_VENDOR "The Quorvane developers")

# ---- The icon: drawn as SVG, packed into an .ico of the sizes Explorer asks for.
find_program(QV_RSVG_CONVERT rsvg-convert REQUIRED)
set(QV_ICO ${PROJECT_BINARY_DIR}/windows/quorvane.ico)
set(QV_ICO_PARTS)
set(QV_ICO_PNGS)
foreach(size 16 20 24 32 40 48 64 256)
  set(png ${PROJECT_BINARY_DIR}/windows/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${QV_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
                             ${PROJECT_SOURCE_DIR}/data/icons/org.quorvane.Quorvane.svg
                     DEPENDS ${PROJECT_SOURCE_DIR}/data/icons/org.quorvane.Quorvane.svg VERBATIM)
  list(APPEND QV_ICO_PARTS ${size}:${png})
  list(APPEND QV_ICO_PNGS ${png})
endforeach()
add_custom_command(OUTPUT ${QV_ICO}
                   COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/windows/make-ico.sh ${QV_ICO} ${QV_ICO_PARTS}
                   DEPENDS ${QV_ICO_PNGS} ${PROJECT_SOURCE_DIR}/cmake/windows/make-ico.sh VERBATIM)
add_custom_target(windows_icon DEPENDS ${QV_ICO})

# ---- Resources: the icon, a version block and the manifest (long paths, supported systems).
string(REPLACE "." "," QV_RC_VERSION_COMMAS "${PROJECT_VERSION},0")
function(qv_windows_resources target description)
  set(QV_RC_NAME ${target})
  set(QV_RC_FILE_NAME ${target}.exe)
  set(QV_RC_DESCRIPTION "${description}")
  set(QV_RC_VENDOR "${QV_VENDOR}")
  set(QV_RC_ICON ${QV_ICO})
  set(QV_RC_MANIFEST ${QV_WINDOWS_DATA_DIR}/quorvane.manifest)
  set(rc ${PROJECT_BINARY_DIR}/windows/${target}.rc)
  configure_file(${QV_WINDOWS_DATA_DIR}/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES
    OBJECT_DEPENDS "${QV_ICO};${QV_WINDOWS_DATA_DIR}/quorvane.manifest")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} windows_icon)
endfunction()

set_target_properties(quorvane PROPERTIES WIN32_EXECUTABLE ON)
qv_windows_resources(quorvane "Quorvane 穴埋め問題の作成")
if(TARGET quorvane-export)
  qv_windows_resources(quorvane-export "Quorvane 問題をPDFに書き出す")
endif()

# ---- The program folder.
# The compiler's runtime, found where the compiler keeps it.
set(QV_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(path "${path}" ABSOLUTE)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
  endif()
  list(APPEND QV_RUNTIME_DLLS ${path})
endforeach()

# Qt's Japanese texts (Debian's qt6-translations-l10n: the catalogue is the same on every system).
find_file(QV_QTBASE_JA qtbase_ja.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QV_QTBASE_JA)
  message(FATAL_ERROR "qtbase_ja.qm is missing: install Debian's qt6-translations-l10n")
endif()

set(QV_QT_LIBRARIES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
# The windows platform shows the window; offscreen and minimal serve the exporter and the tests.
set(QV_QT_PLATFORMS Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin
                    Qt6::QMinimalIntegrationPlugin)
set(QV_QT_STYLES Qt6::QWindowsVistaStylePlugin)
set(QV_QT_CONF ${PROJECT_BINARY_DIR}/windows/qt.conf)
file(WRITE ${QV_QT_CONF} "[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n")

# Copied into bin/ at every build; the compiler's runtime is stripped on the way (its libstdc++
# carries 20 MB of debugging information).
set(copy_commands)
foreach(lib ${QV_QT_LIBRARIES})
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${lib}> ${QV_PROGRAM_DIR}/)
endforeach()
foreach(plugin ${QV_QT_PLATFORMS})
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}>
                                    ${QV_PROGRAM_DIR}/plugins/platforms/)
endforeach()
foreach(plugin ${QV_QT_STYLES})
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}>
                                    ${QV_PROGRAM_DIR}/plugins/styles/)
endforeach()
set(stripped_runtime)
foreach(dll ${QV_RUNTIME_DLLS})
  get_filename_component(name ${dll} NAME)
  set(out ${QV_PROGRAM_DIR}/${name})
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_PROGRAM_DIR}
                     COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${out} ${dll}
                     DEPENDS ${dll} VERBATIM)
  list(APPEND stripped_runtime ${out})
endforeach()

# licenses/: the notices of everything shipped, assembled at build time from what this machine has
# (cmake/windows/Licenses.cmake); dpkg's status is a dependency, so that an upgraded package is
# named as it is now.
set(QV_WINDOWS_QT_SOURCE "" CACHE STRING
    "Debian source package and version Qt for Windows is built from (scripts/windows-qt.sh --source); empty: the host Qt's")
set(QV_WINDOWS_HARFBUZZ_SOURCE "" CACHE STRING
    "Debian source package and version HarfBuzz for Windows is built from (scripts/windows-harfbuzz.sh --source); empty: the host HarfBuzz's")
set(QV_LICENSES_DIR ${QV_PROGRAM_DIR}/licenses)
set(QV_LICENSE_FILES README.txt Qt.txt Qt-translations.txt GCC-runtime.txt mingw-w64.txt
                     GPL-2.txt GPL-3.txt LGPL-2.1.txt LGPL-3.txt)
set(QV_LICENSE_INPUTS ${QV_WINDOWS_DATA_DIR}/licenses-readme.txt.in ${QV_RUNTIME_DLLS} ${QV_QTBASE_JA})
set(QV_PROJECT_LICENSE "")
foreach(name LICENSE LICENSE.txt LICENSE.md COPYING)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${name})
    set(QV_PROJECT_LICENSE ${PROJECT_SOURCE_DIR}/${name})
    list(APPEND QV_LICENSE_FILES Quorvane.txt)
    list(APPEND QV_LICENSE_INPUTS ${QV_PROJECT_LICENSE})
    break()
  endif()
endforeach()
set(QV_HARFBUZZ_COPYING "")
if(QV_HARFBUZZ_TARGET STREQUAL "harfbuzz::harfbuzz")
  get_filename_component(QV_HARFBUZZ_COPYING ${harfbuzz_DIR}/../../../share/doc/harfbuzz/COPYING ABSOLUTE)
  if(NOT EXISTS ${QV_HARFBUZZ_COPYING})
    message(FATAL_ERROR "${QV_HARFBUZZ_COPYING} is missing: HarfBuzz cannot be shipped without its notice")
  endif()
  list(APPEND QV_LICENSE_FILES HarfBuzz.txt)
  list(APPEND QV_LICENSE_INPUTS ${QV_HARFBUZZ_COPYING})
endif()
set(qt_files)
foreach(lib ${QV_QT_LIBRARIES})
  list(APPEND qt_files "[[$<TARGET_FILE_NAME:${lib}>]]")
endforeach()
foreach(plugin ${QV_QT_PLATFORMS})
  list(APPEND qt_files "[[plugins\\platforms\\$<TARGET_FILE_NAME:${plugin}>]]")
endforeach()
foreach(plugin ${QV_QT_STYLES})
  list(APPEND qt_files "[[plugins\\styles\\$<TARGET_FILE_NAME:${plugin}>]]")
endforeach()
list(JOIN qt_files " " qt_files)
set(QV_LICENSES_SETTINGS ${PROJECT_BINARY_DIR}/windows/licenses-settings.cmake)
file(GENERATE OUTPUT ${QV_LICENSES_SETTINGS} CONTENT "# Read by cmake/windows/Licenses.cmake.
set(QV_LICENSES_DIR [[${QV_LICENSES_DIR}]])
set(QV_LICENSES_TEMPLATE [[${QV_WINDOWS_DATA_DIR}/licenses-readme.txt.in]])
set(QV_LICENSE_FILES ${QV_LICENSE_FILES})
set(QV_PROJECT_VERSION [[${PROJECT_VERSION}]])
set(QV_VENDOR [[${QV_VENDOR}]])
set(QV_HOMEPAGE [[${QV_HOMEPAGE}]])
set(QV_PROJECT_LICENSE [[${QV_PROJECT_LICENSE}]])
set(QV_PROJECT_FILES [[はじめにお読みください.txt]] qt.conf [[quorvane.ini (zip のみ)]])
set(QV_QT_VERSION [[${Qt6Core_VERSION}]])
set(QV_QT_SOURCE [[${QV_WINDOWS_QT_SOURCE}]])
set(QV_QT_HOST_PACKAGE libqt6core6)
set(QV_QT_FILES ${qt_files})
set(QV_QT_TRANSLATIONS [[${QV_QTBASE_JA}]])
set(QV_HARFBUZZ_COPYING [[${QV_HARFBUZZ_COPYING}]])
set(QV_HARFBUZZ_VERSION [[${harfbuzz_VERSION}]])
set(QV_HARFBUZZ_SOURCE [[${QV_WINDOWS_HARFBUZZ_SOURCE}]])
set(QV_HARFBUZZ_HOST_PACKAGE libharfbuzz0b)
set(QV_RUNTIME_DLLS [[${QV_RUNTIME_DLLS}]])
")
list(TRANSFORM QV_LICENSE_FILES PREPEND ${QV_LICENSES_DIR}/ OUTPUT_VARIABLE QV_LICENSE_OUTPUTS)
add_custom_command(OUTPUT ${QV_LICENSE_OUTPUTS}
                   COMMAND ${CMAKE_COMMAND} -DQV_LICENSES_SETTINGS=${QV_LICENSES_SETTINGS}
                           -P ${PROJECT_SOURCE_DIR}/cmake/windows/Licenses.cmake
                   DEPENDS ${PROJECT_SOURCE_DIR}/cmake/windows/Licenses.cmake ${QV_LICENSES_SETTINGS}
                           ${QV_LICENSE_INPUTS} /var/lib/dpkg/status
                   COMMENT "Licence notices of the Windows program folder" VERBATIM)

add_custom_target(windows_program_folder ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_PROGRAM_DIR}/plugins/platforms
          ${QV_PROGRAM_DIR}/plugins/styles ${QV_PROGRAM_DIR}/translations
  ${copy_commands}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QV_QT_CONF} ${QV_PROGRAM_DIR}/qt.conf
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QV_QTBASE_JA} ${QV_PROGRAM_DIR}/translations/
  DEPENDS ${stripped_runtime} ${QV_LICENSE_OUTPUTS}
  VERBATIM)

# ---- What the zip and the installer hold: the same folder without the tests.
install(TARGETS quorvane RUNTIME DESTINATION . COMPONENT program)
if(TARGET quorvane-export)
  install(TARGETS quorvane-export RUNTIME DESTINATION . COMPONENT program)
endif()
foreach(lib ${QV_QT_LIBRARIES})
  install(FILES $<TARGET_FILE:${lib}> DESTINATION . COMPONENT program)
endforeach()
foreach(plugin ${QV_QT_PLATFORMS})
  install(FILES $<TARGET_FILE:${plugin}> DESTINATION plugins/platforms COMPONENT program)
endforeach()
foreach(plugin ${QV_QT_STYLES})
  install(FILES $<TARGET_FILE:${plugin}> DESTINATION plugins/styles COMPONENT program)
endforeach()
install(FILES ${stripped_runtime} ${QV_QT_CONF} DESTINATION . COMPONENT program)
install(FILES ${QV_QTBASE_JA} DESTINATION translations COMPONENT program)
install(FILES ${QV_LICENSE_OUTPUTS} DESTINATION licenses COMPONENT program)
# A short Japanese guide, in UTF-8 with a byte order mark and CR LF, so that Notepad shows it.
configure_file(${QV_WINDOWS_DATA_DIR}/readme-ja.txt.in ${PROJECT_BINARY_DIR}/windows/readme-ja.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/windows/readme-ja.txt DESTINATION . COMPONENT program
        RENAME "はじめにお読みください.txt")
