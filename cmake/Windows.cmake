# Windows: each program gets its icon, version and manifest as resources, and the build folder's
# bin/ is the program folder as the user gets it (the programs, Qt's libraries and plugins, the
# compiler's runtime, Qt's Japanese texts), so that the programs and the tests run from there.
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
add_custom_target(windows_program_folder ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_PROGRAM_DIR}/plugins/platforms
          ${QV_PROGRAM_DIR}/plugins/styles ${QV_PROGRAM_DIR}/translations
  ${copy_commands}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QV_QT_CONF} ${QV_PROGRAM_DIR}/qt.conf
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QV_QTBASE_JA} ${QV_PROGRAM_DIR}/translations/
  DEPENDS ${stripped_runtime}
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
# A short Japanese guide, in UTF-8 with a byte order mark and CR LF, so that Notepad shows it.
configure_file(${QV_WINDOWS_DATA_DIR}/readme-ja.txt.in ${PROJECT_BINARY_DIR}/windows/readme-ja.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/windows/readme-ja.txt DESTINATION . COMPONENT program
        RENAME "はじめにお読みください.txt")
