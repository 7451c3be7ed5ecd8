# Each library says where it is declared on which side of the layers it stands, so that
# cmake/LinkChecks.cmake checks every one of them without a list kept by hand.
#   CORE  reaches no part of the user interface (the framework, views, dialogs)
#   UI    the framework and what draws with it

# loglens_layer(<target> CORE|UI): tags a target; a program of tools/, bench/ or fuzz/
# without a tag counts as CORE.
function(loglens_layer target layer)
    if(NOT layer MATCHES "^(CORE|UI)$")
        message(FATAL_ERROR "loglens_layer(${target} ${layer}): the layer is CORE or UI")
    endif()
    set_property(TARGET ${target} PROPERTY LOGLENS_LAYER ${layer})
endfunction()

# loglens_library(<name> CORE|UI [STATIC|INTERFACE] <sources>...): add_library and its tag.
function(loglens_library name layer)
    add_library(${name} ${ARGN})
    loglens_layer(${name} ${layer})
endfunction()
