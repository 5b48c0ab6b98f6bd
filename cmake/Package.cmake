# The Debian package, made by `cpack -G DEB` in a build folder (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fill-in-the-blank worksheets from a text, in Japanese")
set(CPACK_PACKAGE_DESCRIPTION
    "With Quorvane a teacher turns an ordinary text into fill-in-the-blank\n\
worksheets: words of the text become holes, decoys are added, and a question\n\
sheet and an answer sheet are previewed and printed on A4 paper, with\n\
numbered, katakana or word choices or free writing. Question files are plain\n\
Shift-JIS text. quorvane-export builds a saved project into a PDF file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quorvane developers <maintainers@quorvane.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QV_HOMEPAGE})
# Libraries from dpkg-shlibdeps; the worksheet fonts and Qt's Japanese texts
# are no libraries, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-translations-l10n")
include(CPack)
