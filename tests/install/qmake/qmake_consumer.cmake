# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Installs the library into a staging prefix, builds a program with qmake through pkg-config and runs it.
include(${CMAKE_CURRENT_LIST_DIR}/../consumer_common.cmake)
use_staged_pkgconfig(pc_dir)

# Sanitizer builds pass their flags on, or the program could not link the instrumented library.
run(${QMAKE} ${PRO_FILE} "QMAKE_CXX=${CXX}" "QMAKE_LINK=${CXX}" "QMAKE_CXXFLAGS+=${CXX_FLAGS}"
    "QMAKE_LFLAGS+=${CXX_FLAGS}")
run(make)
# The flags must have come from the staged .pc file, not from some other installed copy.
file(READ ${CONSUMER_BUILD}/Makefile makefile)
# (qmake writes paths below the build directory's parent relative to it.)
get_filename_component(staging_name ${STAGING} NAME)
if(NOT makefile MATCHES "-I[^ ]*${staging_name}/include/TuoCompletion")
    message(FATAL_ERROR "the Makefile qmake wrote has no include path into the staging prefix")
endif()
file(GLOB_RECURSE libs ${STAGING}/*/libTuoCompletion.so.6)
get_filename_component(libdir "${libs}" DIRECTORY)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${CONSUMER_BUILD}/qmake-consumer)
