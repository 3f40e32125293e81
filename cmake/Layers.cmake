# The layers of the house, held to on every build and by a test.
#
# - Each top-level folder's CMakeLists.txt names the folders whose headers
#   its files may include (trb_folder_uses). What the folders use forms no
#   circle.
# - A file of a target includes only headers of its own target and of the
#   targets whose usage it gets through its links (PUBLIC or PRIVATE links of
#   its own, PUBLIC links of those), so that a logic library cannot reach a
#   window of its own folder, nor a window the headers of another it does
#   not link.
# - A target marked with trb_without_gui links neither Qt Gui nor Qt
#   Widgets, directly or through any other target.
#
# cmake/CheckLayers.cmake does the checks of the files; the build runs it
# (target check_layers) and so does the test "layers".

# The folders (by their path from the top, such as "search") whose headers
# the files of this folder may include; ALL for a folder above every other
# (tests, fuzzers, the benchmark), which its targets' links still bound.
function(trb_folder_uses)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY TRB_FOLDERS ${folder})
    set_property(GLOBAL PROPERTY TRB_FOLDER_USES_${folder} "${ARGN}")
endfunction()

# Targets that must link neither Qt Gui nor Qt Widgets.
function(trb_without_gui)
    set_property(GLOBAL APPEND PROPERTY TRB_WITHOUT_GUI ${ARGN})
endfunction()

function(_trb_directories_below dir out)
    set(result ${dir})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        _trb_directories_below(${sub} more)
        list(APPEND result ${more})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# The targets reached from `target` through its links. USAGE: only what
# passes its usage on (a static library's PRIVATE links, $<LINK_ONLY:...>,
# do not); otherwise everything that is linked into it.
function(_trb_closure target mode out)
    set(result ${target})
    set(queue)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct)
            list(APPEND queue ${direct})
        endif()
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
        list(APPEND queue ${interface})
    endif()
    while(queue)
        list(POP_FRONT queue dep)
        if(dep MATCHES "^\\$<LINK_ONLY:(.*)>$")
            if(mode STREQUAL "USAGE")
                continue()
            endif()
            set(dep ${CMAKE_MATCH_1})
        endif()
        if(dep MATCHES "^\\$<" OR NOT TARGET ${dep} OR dep IN_LIST result)
            continue()
        endif()
        list(APPEND result ${dep})
        get_target_property(interface ${dep} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND queue ${interface})
        endif()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(trb_check_layers)
    _trb_directories_below(${PROJECT_SOURCE_DIR} directories)
    set(targets)
    foreach(directory IN LISTS directories)
        get_property(here DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
        list(APPEND targets ${here})
    endforeach()
    get_property(without_gui GLOBAL PROPERTY TRB_WITHOUT_GUI)
    get_property(folders GLOBAL PROPERTY TRB_FOLDERS)

    set(manifest "# Written by cmake/Layers.cmake: the targets, their files and what they may include.\n")
    string(APPEND manifest "set(TRB_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")\n")
    string(APPEND manifest "set(TRB_FOLDERS \"${folders}\")\n")
    foreach(folder IN LISTS folders)
        get_property(uses GLOBAL PROPERTY TRB_FOLDER_USES_${folder})
        string(APPEND manifest "set(TRB_USES_${folder} \"${uses}\")\n")
    endforeach()

    set(checked)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "UTILITY" OR type STREQUAL "GLOBAL_TARGET")
            continue()
        endif()
        get_target_property(dir ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        set(files)
        foreach(source IN LISTS sources)
            if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(h|cpp)$")
                continue()
            endif()
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
            cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inside)
            # Generated sources (moc, resources) of a build tree inside the
            # source tree are no one's to check.
            set(generated FALSE)
            if(NOT PROJECT_BINARY_DIR STREQUAL PROJECT_SOURCE_DIR)
                cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${path} NORMALIZE generated)
            endif()
            if(inside AND NOT generated)
                file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
                list(APPEND files ${relative})
            endif()
        endforeach()
        _trb_closure(${target} USAGE visible)
        list(APPEND checked ${target})
        string(APPEND manifest "set(TRB_FILES_${target} \"${files}\")\n")
        string(APPEND manifest "set(TRB_VISIBLE_${target} \"${visible}\")\n")

        if(target IN_LIST without_gui)
            _trb_closure(${target} LINK linked)
            foreach(dep IN LISTS linked)
                if(dep MATCHES "^Qt6?::(Gui|Widgets|PrintSupport|OpenGL)")
                    message(FATAL_ERROR "${target} must link neither Qt Gui nor Qt Widgets, but links ${dep} "
                                        "(through: ${linked})")
                endif()
            endforeach()
        endif()
    endforeach()
    foreach(target IN LISTS without_gui)
        if(NOT TARGET ${target})
            message(FATAL_ERROR "trb_without_gui names ${target}, which is no target")
        endif()
    endforeach()
    string(APPEND manifest "set(TRB_TARGETS \"${checked}\")\n")

    # The build files, for the check that no source list is globbed.
    set(build_files cmake/CommonConfig.cmake cmake/Layers.cmake cmake/CheckLayers.cmake)
    foreach(directory IN LISTS directories)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${directory}/CMakeLists.txt)
        list(APPEND build_files ${relative})
    endforeach()
    string(APPEND manifest "set(TRB_BUILD_FILES \"${build_files}\")\n")

    set(manifest_file ${CMAKE_BINARY_DIR}/layers-manifest.cmake)
    file(WRITE ${manifest_file} "${manifest}")
    set(check ${CMAKE_COMMAND} -DTRB_MANIFEST=${manifest_file} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
    add_custom_target(check_layers ALL COMMAND ${check} COMMENT "Checking every include against the layers" VERBATIM)
    if(TRB_BUILD_TESTS)
        add_test(NAME layers COMMAND ${check})
    endif()
endfunction()
