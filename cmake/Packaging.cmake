# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# The pkg-config file and the Debian packages. Include it after every install() rule.
#
# Install components: "runtime" (the shared library and its translation catalogs) and "dev"
# (headers, CMake package, pkg-config file, the .so link and the Designer plugin).

# pkg-config: the prefix is found from the file's own place, so a staged or unpacked tree works
# without rewriting it. Absolute install dirs cannot be relocated and are written as they are.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(TUO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
    set(TUO_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
    set(TUO_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
    file(RELATIVE_PATH tuo_pc_up "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
    string(REGEX REPLACE "/$" "" tuo_pc_up "${tuo_pc_up}")
    set(TUO_PC_PREFIX "\${pcfiledir}/${tuo_pc_up}")
    set(TUO_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
    set(TUO_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/tuocompletion.pc.in ${PROJECT_BINARY_DIR}/tuocompletion.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tuocompletion.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# Debian packages: `cpack -G DEB` in a build configured with -DCMAKE_INSTALL_PREFIX=/usr gives
#   libtuocompletion6     the shared library and the translation catalogs (component "runtime")
#   libtuocompletion-dev  everything needed to build against it (component "dev")
# The packages hold the install tree of this build as it is, so paths compiled into the library
# (the catalog prefix) and those in the package agree; scripts/package-test.sh builds them.
set(TUO_PACKAGE_MAINTAINER "TuoCompletion authors <maintainers@tuocompletion.invalid>"
    CACHE STRING "Maintainer field of the Debian packages")
set(TUO_PACKAGE_RELEASE 1 CACHE STRING "Debian revision of the packages")
set(tuo_deb_version "${PROJECT_VERSION}-${TUO_PACKAGE_RELEASE}")

set(CPACK_PACKAGE_NAME tuocompletion)
set(CPACK_PACKAGE_VENDOR "TuoCompletion authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package brings its own synopsis as the first line of its description. CPack would put this
# summary before it unless it is CPack's own default, so it is set to exactly that.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/_build[^/]*/")

set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TUO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TUO_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libtuocompletion${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# First line: the synopsis; CPack indents the rest and turns empty lines into " .".
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Text completion for Qt 6 widget applications
TuoCompletion adds text completion to the input fields of Qt 6 widget
applications: a completion engine with six completion modes and three
orders, a completing line edit with a popup list of matches, a completing
combo box and a history combo box.

This package contains the shared library and its translations.")
# dpkg-shlibdeps states the Qt, C and C++ runtime versions from the symbols the library uses;
# without it (or without `file`, which CPack needs to find the binaries) the Qt packages are
# named by hand.
find_program(TUO_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(TUO_FILE_COMMAND file)
find_program(TUO_READELF readelf)
if(TUO_DPKG_SHLIBDEPS AND TUO_FILE_COMMAND)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
else()
    message(STATUS "dpkg-shlibdeps or file missing: the Debian packages name their dependencies by hand")
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
        "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libstdc++6, libc6")
endif()
# A shlibs file, so that packages of applications built against the library get their dependency
# on it from dpkg-shlibdeps. (CPack applies this to every package; the plugin in the dev package,
# having no soname, is left out of it with a warning.)
if(TUO_FILE_COMMAND AND TUO_READELF)
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
endif()

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtuocompletion-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "Text completion for Qt 6 widget applications (development files)
TuoCompletion adds text completion to the input fields of Qt 6 widget
applications: a completion engine, a completing line edit, a completing
combo box and a history combo box.

This package contains the headers, the CMake package TuoCompletion, the
pkg-config file tuocompletion.pc and the Qt Widgets Designer plugin.")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (= ${tuo_deb_version}), qt6-base-dev (>= 6.4)")
# The Designer plugin is a binary of its own: its C, C++ and Qt dependencies come from dpkg-shlibdeps
# as well, which finds the library it links in this build tree.
if(TUO_DPKG_SHLIBDEPS AND TUO_FILE_COMMAND)
    set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS ON)
    get_target_property(tuo_library_dir TuoCompletion LIBRARY_OUTPUT_DIRECTORY)
    if(NOT tuo_library_dir)
        get_target_property(tuo_library_dir TuoCompletion BINARY_DIR)
    endif()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${tuo_library_dir}")
endif()

# Debian's ldconfig trigger in place of the maintainer scripts CPack writes.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianPackageFixup.cmake)

# Debian wants a copyright file and a changelog in each package's documentation directory; a plain
# `cmake --install` leaves them out. The changelog's date is that of the release, so that the packages
# of one version are the same whenever they are built.
set(TUO_PACKAGE_DATE "Fri, 25 Dec 2026 12:00:00 +0000" CACHE STRING "Date of the packages' changelog entry")
find_program(TUO_GZIP gzip REQUIRED)
foreach(comp IN ITEMS runtime dev)
    string(TOUPPER ${comp} comp_upper)
    set(pkg ${CPACK_DEBIAN_${comp_upper}_PACKAGE_NAME})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/packaging/${pkg}/changelog.Debian CONTENT
"tuocompletion (${tuo_deb_version}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${TUO_PACKAGE_MAINTAINER}  ${TUO_PACKAGE_DATE}
")
    # -n: no name or time stamp in the archive, so it changes only with its text.
    execute_process(COMMAND ${TUO_GZIP} -9nf ${PROJECT_BINARY_DIR}/packaging/${pkg}/changelog.Debian
        COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/${pkg}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${pkg} COMPONENT ${comp} EXCLUDE_FROM_ALL)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/packaging/${pkg}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: TuoCompletion

Files: *
Copyright: 2026 TuoCompletion authors
License: MIT

License: MIT
 Permission is hereby granted, free of charge, to any person obtaining a copy
 of this software and associated documentation files (the \"Software\"), to deal
 in the Software without restriction, including without limitation the rights
 to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
 copies of the Software, and to permit persons to whom the Software is
 furnished to do so, subject to the following conditions:
 .
 The above copyright notice and this permission notice shall be included in
 all copies or substantial portions of the Software.
 .
 THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
 IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
 FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
 AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
 LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
 OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN
 THE SOFTWARE.
")
    install(FILES ${PROJECT_BINARY_DIR}/packaging/${pkg}/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${pkg} COMPONENT ${comp} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
