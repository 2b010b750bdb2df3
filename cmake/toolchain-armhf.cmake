# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Cross build for 32-bit ARM (Debian armhf) on an amd64 Debian host, against the armhf Qt that
# Debian multiarch installs beside the host's own Qt:
#   dpkg --add-architecture armhf
#   apt-get install crossbuild-essential-armhf qt6-base-dev:armhf qemu-user-static
# moc, uic, rcc and lrelease come from the host Qt (QT_HOST_PATH); tests run under qemu-arm-static.
# scripts/arm32-test.sh installs all of this and drives the build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(TUO_ARMHF_TRIPLET arm-linux-gnueabihf)
set(CMAKE_C_COMPILER ${TUO_ARMHF_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TUO_ARMHF_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TUO_ARMHF_TRIPLET})
# GCC notes that std::map iterators are passed differently than before GCC 7.1; nothing here
# mixes code built by such old compilers, so the note is noise.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")

# Multiarch keeps both architectures under /usr: only the armhf library directory may supply
# packages and libraries, never the host's x86_64-linux-gnu one; programs are the host's.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_PREFIX_PATH /usr/lib/${TUO_ARMHF_TRIPLET}/cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${TUO_ARMHF_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Host Qt for the code generators; its CMake packages sit in the host's multiarch directory,
# which Qt would not guess from the prefix alone.
set(QT_HOST_PATH /usr CACHE PATH "Host Qt prefix")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Host Qt CMake packages")
# Qt looks for its *Tools packages (LinguistTools among them) beside the host info package.
set(Qt6HostInfo_DIR ${QT_HOST_PATH_CMAKE_DIR}/Qt6HostInfo CACHE PATH "Host Qt host info package")

# The armhf dynamic loader and libraries are installed in the host root by multiarch, so the
# emulator needs no separate sysroot. CTest prefixes every test whose command is a target.
find_program(TUO_QEMU_ARM NAMES qemu-arm-static qemu-arm)
if(TUO_QEMU_ARM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TUO_QEMU_ARM})
endif()
