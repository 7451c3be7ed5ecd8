# The linker keeps the layers apart; these checks make sure it is asked to. Run
# at the end of the top-level list, when every target exists.
# - Only the programs that draw on a real terminal link ncurses: the framework,
#   every test, fuzz target, benchmark and tool (but the framework's sample
#   program) build without it.
# - The cores of the subsystems, and what stands below them, link no part of the
#   user interface; nor does the demo-site generator.

# Every target defined in dir and the directories below it.
function(loglens_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        loglens_targets_below(${sub} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The first library whose lower-case name matches pattern that target reaches
# through its link libraries, as a chain "a -> b -> c"; empty when there is none.
function(loglens_link_path target pattern out)
    set(${out} "" PARENT_SCOPE)
    string(TOLOWER "${target}" name)
    if(name MATCHES "${pattern}")
        set(${out} ${target} PARENT_SCOPE)
        return()
    endif()
    if(NOT TARGET ${target})
        return()
    endif()
    get_property(seen GLOBAL PROPERTY LOGLENS_LINK_SEEN)
    if(target IN_LIST seen)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY LOGLENS_LINK_SEEN ${target})
    get_target_property(type ${target} TYPE)
    set(deps "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct)
            list(APPEND deps ${direct})
        endif()
    endif()
    get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
    if(iface)
        list(APPEND deps ${iface})
    endif()
    foreach(dep IN LISTS deps)
        # $<LINK_ONLY:x> is how a static library passes on a private dependency.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
        loglens_link_path("${dep}" "${pattern}" path)
        if(path)
            set(${out} "${target} -> ${path}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# Fails the configuration when one of targets reaches a library matching pattern.
function(loglens_forbid_links pattern what)
    foreach(target IN LISTS ARGN)
        set_property(GLOBAL PROPERTY LOGLENS_LINK_SEEN "")
        loglens_link_path(${target} "${pattern}" path)
        if(path)
            message(FATAL_ERROR "${target} must not link ${what}: ${path}")
        endif()
    endforeach()
endfunction()

function(loglens_check_links)
    set(checked tv)
    foreach(dir tests bench fuzz tools)
        get_property(added DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
        if("${PROJECT_SOURCE_DIR}/${dir}" IN_LIST added)
            loglens_targets_below(${PROJECT_SOURCE_DIR}/${dir} targets)
            list(APPEND checked ${targets})
        endif()
    endforeach()
    list(REMOVE_ITEM checked tvdemo)
    loglens_forbid_links("ncurses" "ncurses" ${checked})

    loglens_forbid_links("^(tv|tv_ncurses|uisupport|logs|linewatch|stats|nodelist|outbound|app)$" "the user interface"
        platform uisupport_files config logs_core linewatch_core stats_core nodelist_core outbound_core v7writer nodelistc tv_collections tv_cp437 demosite demosite_files)

    # Fuzz targets stand on cores; only the key decoder's lives in the framework.
    get_property(added DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
    if("${PROJECT_SOURCE_DIR}/fuzz" IN_LIST added)
        loglens_targets_below(${PROJECT_SOURCE_DIR}/fuzz fuzzers)
        list(REMOVE_ITEM fuzzers fuzz_keydecoder)
        loglens_forbid_links("^(tv|tv_ncurses|uisupport|logs|linewatch|stats|nodelist|outbound|app)$" "the user interface" ${fuzzers})
    endif()
endfunction()

loglens_check_links()
