# Assembles licenses/ of the Windows program folder at build time: one text file per component
# shipped (its copyright and licence notices, as the machine has them) and README.txt, the index
# that names each component, its files, version, licence and source.
#
#   cmake -DQV_LICENSES_SETTINGS=FILE -P Licenses.cmake
#
# FILE (written by cmake/Windows.cmake) sets the output folder, the index template and what is
# shipped. The notices come from the machine, never from copies kept in the repository: Debian's
# copyright file of the package that installed a shipped file (or of the source package a library
# was cross-built from), the COPYING of the HarfBuzz prefix and the GNU licence texts of
# /usr/share/common-licenses. Versions are read from dpkg here, so that an upgraded package is
# named as it is. Every file is UTF-8 with a byte order mark and CR LF, so that Notepad shows it.
cmake_minimum_required(VERSION 3.25)
include("${QV_LICENSES_SETTINGS}")

# ---- dpkg
# The package that installed FILE.
function(qv_package_of file out)
  execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE lines RESULT_VARIABLE failed
                  ERROR_QUIET)
  if(failed)
    file(REAL_PATH "${file}" real)
    execute_process(COMMAND dpkg-query -S "${real}" OUTPUT_VARIABLE lines RESULT_VARIABLE failed
                    ERROR_QUIET)
  endif()
  # "package[:arch]: path", after any "diversion by ..." lines.
  if(failed OR NOT lines MATCHES "(^|\n)([^ :\n,]+)(:[a-z0-9]+)?: ")
    message(FATAL_ERROR "No Debian package installed ${file}: its licence cannot be told")
  endif()
  set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# PREFIX_version, PREFIX_source, PREFIX_source_version, PREFIX_built_using of an installed package.
function(qv_package_fields package prefix)
  execute_process(COMMAND dpkg-query -W "-f=\${Version}\n\${source:Package}\n\${source:Version}\n\${Built-Using}\n"
                          "${package}"
                  OUTPUT_VARIABLE fields RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "dpkg does not know the package ${package}")
  endif()
  string(REPLACE "\n" ";" fields "${fields}")
  list(GET fields 0 version)
  list(GET fields 1 source)
  list(GET fields 2 source_version)
  list(GET fields 3 built_using)
  set(${prefix}_version "${version}" PARENT_SCOPE)
  set(${prefix}_source "${source}" PARENT_SCOPE)
  set(${prefix}_source_version "${source_version}" PARENT_SCOPE)
  set(${prefix}_built_using "${built_using}" PARENT_SCOPE)
endfunction()

# The upstream version of a Debian version: 12.2.0-14+deb12u1+25.2+b1 gives 12.2.0.
function(qv_upstream_version debian_version out)
  string(REGEX REPLACE "^[0-9]+:" "" v "${debian_version}")
  string(REGEX REPLACE "[-+~].*$" "" v "${v}")
  set(${out} "${v}" PARENT_SCOPE)
endfunction()

function(qv_debian_copyright package out)
  set(path "/usr/share/doc/${package}/copyright")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: the licence of ${package} cannot be shipped")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# ---- Writing
set(qv_rule "================================================================================")
string(ASCII 239 187 191 qv_bom)

function(qv_strip_bom content_var)
  string(FIND "${${content_var}}" "${qv_bom}" at)
  if(at EQUAL 0)
    string(SUBSTRING "${${content_var}}" 3 -1 stripped)
    set(${content_var} "${stripped}" PARENT_SCOPE)
  endif()
endfunction()

# NAME in the folder: TEXT with a byte order mark and CR LF line breaks.
function(qv_write_text name text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${QV_LICENSES_DIR}/${name}" "${qv_bom}${text}")
endfunction()

# NAME.txt: HEADER (a few lines saying what it is and where it comes from), then each source file
# in turn, under a rule.
function(qv_write_notice name header)
  set(text "${header}\n")
  foreach(source IN LISTS ARGN)
    file(READ "${source}" content)
    if(content STREQUAL "")
      message(FATAL_ERROR "${source} is empty")
    endif()
    qv_strip_bom(content)
    string(APPEND text "${qv_rule}\n${content}")
    if(NOT content MATCHES "\n$")
      string(APPEND text "\n")
    endif()
  endforeach()
  qv_write_text(${name} "${text}")
endfunction()

# The GNU texts are shipped beside the notices; the other texts Debian's files name (Apache-2.0,
# GFDL, Artistic) are those of parts that are not shipped: documentation, tests, other languages.
set(qv_common_licenses_note
    "The texts named there as /usr/share/common-licenses/GPL-2, GPL-3, LGPL-2.1 and LGPL-3 are
GPL-2.txt, GPL-3.txt, LGPL-2.1.txt and LGPL-3.txt in this folder (GPL and LGPL alone: GPL-3, LGPL-3).")
# Where PACKAGE's copyright file comes from, as a few lines: PREFIX_origin; PREFIX_copyright is
# its path.
function(qv_origin package prefix)
  qv_package_fields(${package} p)
  qv_debian_copyright(${package} copyright)
  set(${prefix}_copyright "${copyright}" PARENT_SCOPE)
  set(${prefix}_origin "the copyright and licence notices Debian records for its source package
${p_source} ${p_source_version} (${copyright},
installed with ${package} ${p_version})." PARENT_SCOPE)
endfunction()

set(QV_LICENSE_ENTRIES "")
# One entry of the index; each value of LICENSE and SOURCE is a line, FILES are wrapped.
function(qv_index_entry title)
  cmake_parse_arguments(PARSE_ARGV 1 e "" "" "FILES;LICENSE;NOTICES;SOURCE")
  set(indent "\n              ")
  set(files "")
  set(line "")
  foreach(item IN LISTS e_FILES)
    string(LENGTH "${line}, ${item}" length)
    if(line STREQUAL "")
      set(line "${item}")
    elseif(length GREATER 72)
      string(APPEND files "${line},${indent}")
      set(line "${item}")
    else()
      string(APPEND line ", ${item}")
    endif()
  endforeach()
  string(APPEND files "${line}")
  list(JOIN e_LICENSE "${indent}" license)
  list(JOIN e_NOTICES ", " notices)
  list(JOIN e_SOURCE "${indent}" source)
  string(APPEND QV_LICENSE_ENTRIES "■ ${title}\n"
         "  ファイル:   ${files}\n"
         "  ライセンス: ${license}\n"
         "  表示:       ${notices}\n"
         "  ソース:     ${source}\n\n")
  set(QV_LICENSE_ENTRIES "${QV_LICENSE_ENTRIES}" PARENT_SCOPE)
endfunction()

# "NAME VERSION" of the source a library for Windows was built from (SOURCE, or when empty the
# host package's), checked to be the source of the host PACKAGE whose copyright file is shipped,
# at the same upstream VERSION: PREFIX_name, PREFIX_version.
function(qv_built_source source package version prefix)
  qv_package_fields(${package} host)
  if(source STREQUAL "")
    set(source "${host_source} ${host_source_version}")
  endif()
  separate_arguments(source UNIX_COMMAND "${source}")
  list(GET source 0 name)
  list(GET source 1 source_version)
  qv_upstream_version("${host_source_version}" host_upstream)
  if(NOT host_source STREQUAL name OR NOT host_upstream VERSION_EQUAL version)
    message(FATAL_ERROR "The Windows build has ${name} ${source_version} (${version}), but this system's "
                        "${package} is from ${host_source} ${host_source_version}: its copyright file "
                        "would not be the one of what is shipped")
  endif()
  set(${prefix}_name "${name}" PARENT_SCOPE)
  set(${prefix}_version "${source_version}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${QV_LICENSES_DIR}")
file(MAKE_DIRECTORY "${QV_LICENSES_DIR}")

# ---- Quorvane itself
if(QV_PROJECT_LICENSE)
  qv_write_notice(Quorvane.txt "Quorvane ${QV_PROJECT_VERSION}: quorvane.exe, quorvane-export.exe."
                  "${QV_PROJECT_LICENSE}")
  set(project_license "Quorvane.txt のとおり (see Quorvane.txt)")
  set(project_notices Quorvane.txt)
else()
  set(project_license "このリリースにはライセンス文書が付いていません"
                      "(no licence text is included for Quorvane itself)")
  set(project_notices "なし (none)")
endif()
qv_index_entry("Quorvane ${QV_PROJECT_VERSION}"
  FILES quorvane.exe quorvane-export.exe ${QV_PROJECT_FILES}
  LICENSE ${project_license} "Copyright © ${QV_VENDOR}"
  NOTICES ${project_notices}
  SOURCE "${QV_HOMEPAGE}")

# ---- Qt, cross-built from Debian's source package: its notices are those Debian records for that
# source, installed here with the host's Qt of the same source.
qv_built_source("${QV_QT_SOURCE}" ${QV_QT_HOST_PACKAGE} ${QV_QT_VERSION} qt_source)
qv_origin(${QV_QT_HOST_PACKAGE} qt)
qv_write_notice(Qt.txt
  "Qt ${QV_QT_VERSION} (qtbase): Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, Qt6PrintSupport.dll, the
plugins, and the entry point linked into the programs, built from Debian's source package
${qt_source_name} ${qt_source_version}. The DLLs are used under the GNU LGPL version 3 (LGPL-3.txt,
which adds to GPL-3.txt); the libraries Qt keeps inside them (FreeType, HarfBuzz, PCRE2, zlib,
libpng, double-conversion and others) are under their own licences, named below.
Below: ${qt_origin}
${qv_common_licenses_note}"
  "${qt_copyright}")
qv_index_entry("Qt ${QV_QT_VERSION} (qtbase)"
  FILES ${QV_QT_FILES} "プログラムに組み込まれた Qt の起動部分 (Qt's entry point, BSD-3-Clause)"
  LICENSE "GNU Lesser General Public License version 3 (LGPL-3.0)。"
          "プログラムは Qt を別の DLL として使うので、利用者は手を加えて作り直した"
          "Qt の DLL に差し替えられます。Qt の DLL の中の FreeType、HarfBuzz、PCRE2、"
          "zlib、libpng などは、それぞれのライセンスによります (Qt.txt)。"
  NOTICES Qt.txt LGPL-3.txt GPL-3.txt
  SOURCE "Debian のソースパッケージ ${qt_source_name} ${qt_source_version} に Debian のセキュリティ修正を"
         "当て、Quorvane のソースの scripts/windows-qt.sh で Windows 用に作ったもの")

# ---- Qt's Japanese texts, installed here from Debian's package.
qv_package_of("${QV_QT_TRANSLATIONS}" qt_ja_package)
qv_package_fields(${qt_ja_package} qt_ja)
qv_upstream_version("${qt_ja_version}" qt_ja_upstream)
qv_origin(${qt_ja_package} qt_ja)
qv_write_notice(Qt-translations.txt
  "Qt translations ${qt_ja_upstream}: translations\\qtbase_ja.qm (Qt's Japanese texts).
Below: ${qt_ja_origin}
${qv_common_licenses_note}"
  "${qt_ja_copyright}")
qv_index_entry("Qt の翻訳 ${qt_ja_upstream} (Qt translations)"
  FILES "translations\\qtbase_ja.qm"
  LICENSE "GNU General Public License version 3 with the Qt Company GPL Exception 1.0"
  NOTICES Qt-translations.txt GPL-3.txt
  SOURCE "Debian のソースパッケージ ${qt_ja_source} ${qt_ja_source_version}")

# ---- HarfBuzz, linked into both programs: its own COPYING from the prefix it was built into, and
# Debian's record of the same source, which adds the notices of the Unicode data it compiles in.
if(QV_HARFBUZZ_COPYING)
  qv_built_source("${QV_HARFBUZZ_SOURCE}" ${QV_HARFBUZZ_HOST_PACKAGE} ${QV_HARFBUZZ_VERSION} hb_source)
  qv_origin(${QV_HARFBUZZ_HOST_PACKAGE} hb)
  qv_write_notice(HarfBuzz.txt
    "HarfBuzz ${QV_HARFBUZZ_VERSION}: linked into quorvane.exe and quorvane-export.exe, built from
Debian's source package ${hb_source_name} ${hb_source_version}. Below: first HarfBuzz's own
COPYING; then, under a second rule,
${hb_origin}
Of the files named there, the library is made of those of src/.
${qv_common_licenses_note}"
    "${QV_HARFBUZZ_COPYING}" "${hb_copyright}")
  qv_index_entry("HarfBuzz ${QV_HARFBUZZ_VERSION}"
    FILES "quorvane.exe と quorvane-export.exe に組み込み (linked in)"
    LICENSE "\"Old MIT\" license。組み込まれた Unicode のデータは Unicode License と ISC license"
    NOTICES HarfBuzz.txt
    SOURCE "Debian のソースパッケージ ${hb_source_name} ${hb_source_version} を、"
           "Quorvane のソースの scripts/windows-harfbuzz.sh で Windows 用に作ったもの")
endif()

# ---- The compiler's runtime DLLs, grouped by the Debian source package that made them. What
# each group is called and under which licence it is known here: a DLL from any other source
# stops the build until it is described.
set(runtime_sources)
foreach(dll IN LISTS QV_RUNTIME_DLLS)
  qv_package_of("${dll}" package)
  qv_package_fields(${package} rt)
  get_filename_component(name "${dll}" NAME)
  if(NOT rt_source IN_LIST runtime_sources)
    list(APPEND runtime_sources ${rt_source})
    set(runtime_${rt_source}_package ${package})
    set(runtime_${rt_source}_files)
  endif()
  list(APPEND runtime_${rt_source}_files ${name})
endforeach()
foreach(source IN LISTS runtime_sources)
  set(package ${runtime_${source}_package})
  qv_package_fields(${package} rt)
  qv_origin(${package} rt)
  list(JOIN runtime_${source}_files ", " files)
  if(source STREQUAL "gcc-mingw-w64")
    # Debian's gcc-mingw-w64 is built from the gcc source package named in Built-Using.
    if(NOT rt_built_using MATCHES "^([^ ,]+) \\(= ([^)]+)\\)")
      message(FATAL_ERROR "${package} does not say which gcc source it was built from")
    endif()
    set(gcc_source "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    qv_upstream_version("${CMAKE_MATCH_2}" gcc_version)
    qv_write_notice(GCC-runtime.txt
      "GCC ${gcc_version} runtime: ${files}, built from Debian's source package
${source} ${rt_source_version} (from ${gcc_source}). They are under the GNU GPL version 3
(GPL-3.txt) with the GCC Runtime Library Exception, version 3.1, whose text is below.
Below: ${rt_origin}
${qv_common_licenses_note}"
      "${rt_copyright}")
    qv_index_entry("GCC ${gcc_version} のランタイム (libstdc++, libgcc)"
      FILES ${runtime_${source}_files}
      LICENSE "GNU General Public License version 3 with the GCC Runtime Library Exception 3.1"
      NOTICES GCC-runtime.txt GPL-3.txt
      SOURCE "Debian のソースパッケージ ${source} ${rt_source_version} (${gcc_source} のソースから)")
  elseif(source STREQUAL "mingw-w64")
    qv_upstream_version("${rt_version}" mingw_version)
    qv_write_notice(mingw-w64.txt
      "mingw-w64 ${mingw_version}: ${files} (winpthreads), and the start-up code the compiler puts
into quorvane.exe and quorvane-export.exe (mingw-w64-crt).
Below: ${rt_origin}
${qv_common_licenses_note}"
      "${rt_copyright}")
    qv_index_entry("mingw-w64 ${mingw_version} (winpthreads, mingw-w64-crt)"
      FILES ${runtime_${source}_files} "各 .exe の起動部分 (start-up code in each .exe)"
      LICENSE "winpthreads: MIT (Expat) と BSD-3-Clause。起動部分: Zope Public License 2.1 ほか"
      NOTICES mingw-w64.txt
      SOURCE "Debian のソースパッケージ ${source} ${rt_source_version}")
  else()
    message(FATAL_ERROR "${files} come from Debian's ${source}, whose licence cmake/windows/Licenses.cmake "
                        "does not describe yet")
  endif()
endforeach()

# ---- The GNU licences the notices above name, as Debian's base-files has them.
foreach(text GPL-2 GPL-3 LGPL-2.1 LGPL-3)
  set(path /usr/share/common-licenses/${text})
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing (Debian's base-files)")
  endif()
  qv_write_notice(${text}.txt "${text}: the full text, from ${path}." "${path}")
endforeach()

# ---- The index.
file(READ "${QV_LICENSES_TEMPLATE}" index)
qv_strip_bom(index)
string(CONFIGURE "${index}" index @ONLY)
qv_write_text(README.txt "${index}")

# The files made are those cmake/Windows.cmake installs, no more and no fewer.
file(GLOB made RELATIVE "${QV_LICENSES_DIR}" "${QV_LICENSES_DIR}/*")
list(SORT made)
set(expected ${QV_LICENSE_FILES})
list(SORT expected)
if(NOT made STREQUAL expected)
  message(FATAL_ERROR "licenses/ holds ${made}, but cmake/Windows.cmake installs ${expected}")
endif()
