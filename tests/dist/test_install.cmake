# Installs the build into a temporary prefix and checks the tree: the two
# programs, the demo network, the menu entry (starting the program where the
# demo network is), the icon, the metadata and the manual pages.
cmake_minimum_required(VERSION 3.25)

set(prefix ${BUILD_DIR}/test-install)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
    bin/trbdat
    share/tramrok/l.dat share/tramrok/p.dat share/tramrok/tarnel.json
    share/man/man1/trbdat.1.gz
    share/doc/tramrok/copyright share/doc/tramrok/changelog.gz)
if(WITH_GUI)
    list(APPEND expected
         bin/tramrok
         share/applications/pl.vostan.tramrok.desktop
         share/metainfo/pl.vostan.tramrok.metainfo.xml
         share/icons/hicolor/scalable/apps/pl.vostan.tramrok.svg
         share/man/man1/tramrok.1.gz)
    foreach(size 16 24 32 48 64 128 256)
        list(APPEND expected share/icons/hicolor/${size}x${size}/apps/pl.vostan.tramrok.png)
    endforeach()
endif()
set(faults)
foreach(file IN LISTS expected)
    if(NOT EXISTS ${prefix}/${file})
        list(APPEND faults "not installed: ${file}")
    endif()
endforeach()

# The demo network is the one the build made.
foreach(file l.dat p.dat)
    file(SHA256 ${BUILD_DIR}/demo/${file} built)
    file(SHA256 ${prefix}/share/tramrok/${file} installed)
    if(NOT built STREQUAL installed)
        list(APPEND faults "share/tramrok/${file} is not the demo network's")
    endif()
endforeach()

if(WITH_GUI)
    set(entry ${prefix}/share/applications/pl.vostan.tramrok.desktop)
    file(STRINGS ${entry} lines ENCODING UTF-8)
    foreach(wanted "Name=Rozkład jazdy" "Exec=tramrok" "Path=${DATA_DIR}" "Icon=pl.vostan.tramrok")
        if(NOT wanted IN_LIST lines)
            list(APPEND faults "the menu entry lacks ${wanted}")
        endif()
    endforeach()
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
    if(DESKTOP_FILE_VALIDATE)
        execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry} RESULT_VARIABLE status OUTPUT_VARIABLE out
                        ERROR_VARIABLE out)
        if(NOT status EQUAL 0 OR out)
            list(APPEND faults "desktop-file-validate: ${out}")
        endif()
    endif()
    find_program(APPSTREAMCLI appstreamcli)
    if(APPSTREAMCLI)
        execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                                ${prefix}/share/metainfo/pl.vostan.tramrok.metainfo.xml
                        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
        if(NOT status EQUAL 0)
            list(APPEND faults "appstreamcli validate: ${out}")
        endif()
    endif()
endif()

file(REMOVE_RECURSE ${prefix})
if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "installed as expected")
