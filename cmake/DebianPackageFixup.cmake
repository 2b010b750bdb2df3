# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
# Run by CPack after it built the Debian packages (CPACK_POST_BUILD_SCRIPTS). CPack calls ldconfig from
# maintainer scripts it writes for any package with a library under /usr/lib, while Debian asks for
# an ldconfig trigger instead; CPack cannot be told so. Each package is rebuilt without those scripts
# and, where it holds a shared library with a soname, with the trigger.
find_program(TUO_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    get_filename_component(name "${deb}" NAME_WE)
    set(tree "${CPACK_TOPLEVEL_DIRECTORY}/fixup/${name}")
    file(REMOVE_RECURSE "${tree}")
    file(MAKE_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}/fixup")
    execute_process(COMMAND ${TUO_DPKG_DEB} -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    foreach(script IN ITEMS postinst postrm)
        if(EXISTS "${tree}/DEBIAN/${script}")
            file(READ "${tree}/DEBIAN/${script}" body)
            # Only the scripts CPack wrote for ldconfig; anything else is someone's on purpose.
            string(REGEX REPLACE "#[^\n]*\n|set -e\n|if [^\n]*then\n|fi\n|ldconfig\n|[ \t\n]" "" rest "${body}")
            if(rest STREQUAL "")
                file(REMOVE "${tree}/DEBIAN/${script}")
            endif()
        endif()
    endforeach()
    file(GLOB_RECURSE libraries "${tree}/usr/lib/*.so.*")
    if(libraries)
        file(WRITE "${tree}/DEBIAN/triggers" "activate-noawait ldconfig\n")
    endif()
    execute_process(COMMAND ${TUO_DPKG_DEB} --root-owner-group -Zxz --build "${tree}" "${deb}"
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
