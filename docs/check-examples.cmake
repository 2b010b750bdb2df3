# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Every class page of the API reference shows an example (@snippet from examples/snippets/snippets.cpp).
file(GLOB pages ${HTML_DIR}/class*.html)
set(missing "")
foreach(page IN LISTS pages)
    get_filename_component(file ${page} NAME)
    # Class pages only: not their member lists, nor the index of classes.
    if(file MATCHES "-members\\.html$" OR NOT file MATCHES "^class[A-Z]")
        continue()
    endif()
    file(READ ${page} html)
    if(NOT html MATCHES "class=\"fragment\"")
        get_filename_component(name ${page} NAME_WE)
        string(REGEX REPLACE "^class" "" name ${name})
        list(APPEND missing ${name})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "class pages without an example: ${missing}; add one to "
        "examples/snippets/snippets.cpp and quote it with @snippet in the class's documentation")
endif()
