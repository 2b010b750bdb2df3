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
