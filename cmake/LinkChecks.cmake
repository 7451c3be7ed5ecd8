# The linker keeps the layers apart; these checks make sure it is asked to. Run at the
# end of the top-level list, when every target exists.
# - Every library outside tests/ is tagged CORE or UI (cmake/Layers.cmake).
# - A CORE target, and every program of tools/, bench/ and fuzz/ not tagged UI, reaches
#   no UI target through its link libraries, however deep.
# - Only the programs that draw on a real terminal reach ncurses.
# - A core includes only headers of what it links (cmake/IncludeChecks.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/IncludeChecks.cmake)

# Programs that draw on a real terminal, and the backend they link.
set(LOGLENS_TERMINAL_TARGETS loglens tvdemo tv_ncurses)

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

# The names in one entry of a link list. A generator expression gives every name it
# holds ($<LINK_ONLY:x>, $<BUILD_INTERFACE:x>, $<$<CONFIG:Debug>:x>, $<LINK_LIBRARY:f,x,y>
# ...), whatever its condition: a link that some configuration makes must obey too.
function(loglens_link_names entry out)
    if(NOT entry MATCHES "[$]<|>")
        set(${out} "${entry}" PARENT_SCOPE)
        return()
    endif()
    string(REPLACE "::" "\n" names "${entry}")  # keep Namespace::target whole
    string(REGEX REPLACE "[$]<|[>,:]" ";" names "${names}")
    string(REPLACE "\n" "::" names "${names}")
    list(REMOVE_ITEM names "")
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# The names target links directly, from its own and its interface link lists, generator
# expressions unwrapped.
function(loglens_direct_links target out)
    get_target_property(type ${target} TYPE)
    set(entries "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct)
            list(APPEND entries ${direct})
        endif()
    endif()
    get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
    if(iface)
        list(APPEND entries ${iface})
    endif()
    set(links "")
    foreach(entry IN LISTS entries)
        loglens_link_names("${entry}" names)
        list(APPEND links ${names})
    endforeach()
    set(${out} ${links} PARENT_SCOPE)
endfunction()

# Whether name is what the check forbids: kind PATTERN matches its lower-case name against
# value, kind LAYER its tag.
function(loglens_forbidden name kind value out)
    set(${out} FALSE PARENT_SCOPE)
    if(kind STREQUAL "PATTERN")
        string(TOLOWER "${name}" lower)
        if(lower MATCHES "${value}")
            set(${out} TRUE PARENT_SCOPE)
        endif()
    elseif(TARGET ${name})
        get_target_property(layer ${name} LOGLENS_LAYER)
        if(layer STREQUAL value)
            set(${out} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()

# The first forbidden library that target reaches through its link libraries, as a chain
# "a -> b -> c"; empty when there is none.
function(loglens_link_path target kind value out)
    set(${out} "" PARENT_SCOPE)
    loglens_forbidden("${target}" ${kind} "${value}" forbidden)
    if(forbidden)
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
    loglens_direct_links(${target} links)
    foreach(dep IN LISTS links)
        loglens_link_path("${dep}" ${kind} "${value}" path)
        if(path)
            set(${out} "${target} -> ${path}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# Fails the configuration when target reaches what kind and value forbid.
function(loglens_forbid_link target kind value what)
    set_property(GLOBAL PROPERTY LOGLENS_LINK_SEEN "")
    loglens_link_path(${target} ${kind} "${value}" path)
    if(path)
        message(FATAL_ERROR "${target} must not link ${what}: ${path}")
    endif()
endfunction()

function(loglens_check_links)
    loglens_targets_below(${PROJECT_SOURCE_DIR} targets)
    set(cores "")
    set(interfaces "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$")
            continue()
        endif()
        get_target_property(dir ${target} SOURCE_DIR)
        file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
        get_target_property(layer ${target} LOGLENS_LAYER)
        if(dir MATCHES "^tests(/|$)")
            set(layer TESTS)  # a test may link any part; only ncurses is kept out
        elseif(NOT layer)
            if(NOT type STREQUAL "EXECUTABLE")
                message(FATAL_ERROR "${target} (${dir}) is neither CORE nor UI: declare it with "
                                    "loglens_library(${target} CORE|UI ...)")
            endif()
            set(layer CORE)
        endif()
        if(layer STREQUAL "CORE")
            loglens_forbid_link(${target} LAYER UI "the user interface")
            list(APPEND cores ${target})
        elseif(layer STREQUAL "UI")
            list(APPEND interfaces ${target})
        endif()
        if(NOT target IN_LIST LOGLENS_TERMINAL_TARGETS)
            loglens_forbid_link(${target} PATTERN "ncurses" "ncurses")
        endif()
    endforeach()
    loglens_check_includes("${cores}" "${interfaces}")
endfunction()

loglens_check_links()
