# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# The README shows the minimal example whole and qmake's two lines: they must be the files CI builds.
file(READ ${README} readme)
foreach(path IN LISTS FILES)
    file(READ ${path} text)
    string(FIND "${readme}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.md does not show ${path} as it is")
    endif()
endforeach()
file(READ ${PRO_FILE} pro)
foreach(line IN ITEMS "CONFIG += link_pkgconfig" "PKGCONFIG += tuocompletion")
    string(FIND "${pro}" "${line}" in_pro)
    string(FIND "${readme}" "${line}" in_readme)
    if(in_pro EQUAL -1 OR in_readme EQUAL -1)
        message(FATAL_ERROR "\"${line}\" is not in both README.md and ${PRO_FILE}")
    endif()
endforeach()
