# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# What the install tests' scripts share: running a step, and installing into a fresh staging prefix.
# Reads STAGING, CONSUMER_BUILD and BUILD_DIR.

# Runs a command in the consumer's build directory; any failure fails the test.
function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${CONSUMER_BUILD} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}")
    endif()
endfunction()

file(REMOVE_RECURSE ${STAGING} ${CONSUMER_BUILD})
file(MAKE_DIRECTORY ${CONSUMER_BUILD})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGING})

# Sets <out> to the directory of the one installed tuocompletion.pc and lets pkg-config find it there
# first; the system's own .pc files (Qt's) stay reachable through its default search path.
function(use_staged_pkgconfig out)
    file(GLOB_RECURSE pc_files ${STAGING}/*/pkgconfig/tuocompletion.pc)
    list(LENGTH pc_files n)
    if(NOT n EQUAL 1)
        message(FATAL_ERROR "expected one installed tuocompletion.pc, found: ${pc_files}")
    endif()
    get_filename_component(pc_dir ${pc_files} DIRECTORY)
    set(ENV{PKG_CONFIG_PATH} ${pc_dir})
    set(${out} ${pc_dir} PARENT_SCOPE)
endfunction()
