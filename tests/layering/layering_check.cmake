# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Rows: subsystem, header, whether it may include it. A header of the layers above fails as not found;
# so does, in the engine, a Qt module other than Qt Core.
include(${SETTINGS})
set(rows
    "engine tuocomptreenode_p.h yes"
    "engine tuocompletionlogging_p.h yes"
    "engine tuotranslationloader_p.h no"
    "engine tuoconfig_p.h no"
    "engine tuolineedit.h no"
    "engine tuocompletionbox_p.h no"
    "engine QWidget no"
    "services tuostandardshortcut_p.h yes"
    "services tuocompletionlogging_p.h no"
    "services tuocompletion.h no"
    "services tuolineedit.h no"
    "startup tuotranslationloader_p.h yes"
    "startup tuoconfig_p.h no"
    "startup tuocompletion.h no"
    "startup tuocombobox.h no"
    "startup QWidget no"
    "widgets QWidget yes"
    "widgets tuolineedit_p.h yes"
    "widgets tuocompletion_p.h yes"
    "widgets tuoconfig_p.h yes"
    "widgets tuotranslationloader_p.h yes")

file(MAKE_DIRECTORY ${WORK})
set(failures)
foreach(row IN LISTS rows)
    string(REPLACE " " ";" row "${row}")
    list(GET row 0 sub)
    list(GET row 1 header)
    list(GET row 2 allowed)
    set(args)
    foreach(dir IN LISTS INCLUDES_${sub})
        list(APPEND args -I${dir})
    endforeach()
    set(probe ${WORK}/${sub}_${header}.cpp)
    file(WRITE ${probe} "#include <${header}>\n")
    execute_process(COMMAND ${CXX} -std=c++17 -fPIC -fsyntax-only ${args} ${probe}
        RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
    if(allowed)
        if(NOT rc EQUAL 0)
            list(APPEND failures "${sub} may include ${header}, but it does not compile:\n${err}")
        endif()
    elseif(rc EQUAL 0)
        list(APPEND failures "${sub} must not see ${header}, but it compiles")
    elseif(NOT err MATCHES "${header}: No such file")
        list(APPEND failures "${sub} including ${header} fails for another reason than a missing header:\n${err}")
    endif()
endforeach()
if(failures)
    string(REPLACE ";" "\n" failures "${failures}")
    message(FATAL_ERROR "${failures}")
endif()
list(LENGTH rows count)
message(STATUS "layering: ${count} probes as expected")
