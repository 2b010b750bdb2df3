# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
include(${CMAKE_CURRENT_LIST_DIR}/consumer_common.cmake)

# Sanitizer builds pass their flags on, or the consumer could not link the instrumented library.
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${CONSUMER_BUILD} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    -DCMAKE_PREFIX_PATH=${STAGING})
run(${CMAKE_COMMAND} --build ${CONSUMER_BUILD})
if(RUN)
    run(${CONSUMER_BUILD}/${RUN})
endif()
