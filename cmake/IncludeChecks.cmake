# A core compiles against the headers of what it links only: every core shares the
# include root src/, so the compiler alone would let a core include "tv/menus/menu.h". At
# configure time this writes which target owns each header and what each core links;
# the target include_check (part of every build) reads the cores' sources with
# cmake/check_includes.cmake and fails on an include of a header whose owner the core
# does not link. A header is owned by the target that compiles the .cpp of the same
# name; a header without one counts through the headers it includes.
# Needs the functions of cmake/LinkChecks.cmake.

# Every target that target links, however deep, target included.
function(loglens_link_closure target out)
    set(closure "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST closure OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND closure ${current})
        loglens_direct_links(${current} links)
        list(APPEND queue ${links})
    endwhile()
    set(${out} ${closure} PARENT_SCOPE)
endfunction()

# The sources of target as absolute paths.
function(loglens_target_sources target out)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(paths "")
    if(NOT sources)
        set(sources "")
    endif()
    foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR ${dir})
        list(APPEND paths ${path})
    endforeach()
    set(${out} ${paths} PARENT_SCOPE)
endfunction()

function(loglens_check_includes cores others)
    set(manifest ${PROJECT_BINARY_DIR}/include_check/manifest.cmake)
    set(text "")
    set(headers "")
    set(owners "")
    set(roots ${PROJECT_SOURCE_DIR})
    set(depends "")
    foreach(target IN LISTS cores others)
        loglens_target_sources(${target} sources)
        foreach(source IN LISTS sources)
            string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
            if(NOT header STREQUAL source AND EXISTS ${header})
                list(APPEND headers ${header})
                list(APPEND owners ${target})
            endif()
        endforeach()
        get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
        get_target_property(iface_dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
        foreach(dir IN LISTS dirs iface_dirs)
            if(dir MATCHES "^${PROJECT_SOURCE_DIR}(/|$)" AND NOT dir IN_LIST roots)
                list(APPEND roots ${dir})
            endif()
        endforeach()
    endforeach()
    foreach(core IN LISTS cores)
        loglens_target_sources(${core} sources)
        list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
        loglens_link_closure(${core} linked)
        string(APPEND text "set(LOGLENS_SOURCES_${core} \"${sources}\")\n"
                           "set(LOGLENS_LINKED_${core} \"${linked}\")\n")
        list(APPEND depends ${sources})
    endforeach()
    string(APPEND text "set(LOGLENS_CORES \"${cores}\")\n"
                       "set(LOGLENS_HEADERS \"${headers}\")\n"
                       "set(LOGLENS_HEADER_OWNERS \"${owners}\")\n"
                       "set(LOGLENS_INCLUDE_ROOTS \"${roots}\")\n")
    file(WRITE ${manifest} "${text}")

    file(GLOB_RECURSE tree_headers ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/tools/*.h
         ${PROJECT_SOURCE_DIR}/bench/*.h ${PROJECT_SOURCE_DIR}/fuzz/*.h)
    set(stamp ${PROJECT_BINARY_DIR}/include_check/checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${depends} ${tree_headers} ${manifest} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
        COMMENT "Checking that every core includes only headers of what it links")
    add_custom_target(include_check ALL DEPENDS ${stamp})
endfunction()
