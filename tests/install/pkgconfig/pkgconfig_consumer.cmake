# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Installs the library into a staging prefix, then builds a program with one plain compiler call
# fed by pkg-config, as a Makefile or a shell script would, and runs it.
include(${CMAKE_CURRENT_LIST_DIR}/../consumer_common.cmake)
use_staged_pkgconfig(pc_dir)

run(${PKG_CONFIG} --validate tuocompletion)
execute_process(COMMAND ${PKG_CONFIG} --modversion tuocompletion
    OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version STREQUAL EXPECTED_VERSION)
    message(FATAL_ERROR "pkg-config reports version '${version}', expected '${EXPECTED_VERSION}'")
endif()
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs tuocompletion
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config --cflags --libs tuocompletion failed")
endif()
# The flags must point into the staging prefix, not at some other installed copy.
string(FIND "${flags}" "-I${STAGING}/" at)
if(at EQUAL -1)
    message(FATAL_ERROR "include path does not lead into the staging prefix: ${flags}")
endif()
message(STATUS "pkg-config --cflags --libs tuocompletion: ${flags}")

separate_arguments(flag_list UNIX_COMMAND "${flags}")
# Sanitizer builds pass their flags on, or the program could not link the instrumented library.
separate_arguments(extra_flags UNIX_COMMAND "${CXX_FLAGS}")
run(${CXX} -std=c++17 ${extra_flags} ${SOURCE} ${flag_list} -o ${CONSUMER_BUILD}/pkgconfig-consumer)

execute_process(COMMAND ${PKG_CONFIG} --variable=libdir tuocompletion
    OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${CONSUMER_BUILD}/pkgconfig-consumer)
