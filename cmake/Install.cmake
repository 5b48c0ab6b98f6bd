# What `cmake --install` puts in place: both programs, and what a desktop needs
# to show Quorvane in its menu and open its files with it.
include(GNUInstallDirs)

set(QV_APP_ID org.quorvane.Quorvane)
# The metainfo names the screenshots of data/screenshots/ as published under
# the home page's screenshots/ folder (QV_HOMEPAGE, CMakeLists.txt).
set(QV_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(QV_BUILD_DATA_DIR ${PROJECT_BINARY_DIR}/data)

install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quorvane-export)
  install(TARGETS quorvane-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${QV_DATA_DIR}/${QV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QV_DATA_DIR}/${QV_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${QV_APP_ID}.xml)
configure_file(${QV_DATA_DIR}/${QV_APP_ID}.metainfo.xml.in ${QV_BUILD_DATA_DIR}/${QV_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${QV_BUILD_DATA_DIR}/${QV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: drawn as SVG; the PNG sizes are made from it at build time.
set(QV_ICON_SVG ${QV_DATA_DIR}/icons/${QV_APP_ID}.svg)
set(QV_ICON_SIZES 16 22 24 32 48 64 128 256)
install(FILES ${QV_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(QV_RSVG_CONVERT rsvg-convert)
if(QV_RSVG_CONVERT)
  set(QV_ICON_PNGS)
  foreach(size IN LISTS QV_ICON_SIZES)
    set(dir ${QV_BUILD_DATA_DIR}/icons/${size}x${size}/apps)
    set(png ${dir}/${QV_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
                       COMMAND ${QV_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QV_ICON_SVG}
                       DEPENDS ${QV_ICON_SVG} VERBATIM)
    list(APPEND QV_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(icons ALL DEPENDS ${QV_ICON_PNGS})
else()
  message(WARNING "rsvg-convert (Debian package librsvg2-bin) is missing: the PNG icons are not made")
endif()

# Manual pages, compressed as Debian installs them.
find_program(QV_GZIP gzip REQUIRED)
set(QV_MAN_PAGES)
foreach(page quorvane.1 quorvane-export.1)
  set(out ${QV_BUILD_DATA_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_BUILD_DATA_DIR}/man
                     COMMAND ${QV_GZIP} -9nc ${QV_DATA_DIR}/man/${page} > ${out}
                     DEPENDS ${QV_DATA_DIR}/man/${page})
  list(APPEND QV_MAN_PAGES ${out})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${QV_MAN_PAGES})
install(FILES ${QV_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
