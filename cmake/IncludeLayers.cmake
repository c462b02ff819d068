# Refuses an include that points up: the program's folders stand in layers, and a file may include
# only files of its own layer or of a layer below it.
#
#   cmake -DSOURCE_DIR=<folder holding the program's sources> [-DSTAMP=<file>] -P IncludeLayers.cmake
#
# Run by the build before the program is compiled (see the top CMakeLists.txt), and on a fixture
# with an upward include by the tests.
cmake_minimum_required(VERSION 3.25)

# From the bottom up. base: the basic types (time, case, error codes); screen; keyboard; files;
# Console: the console's front, the files directly in console/; editor: the line editor over the
# Console; dosprompt: the reading of PROMPT lines; builder: the dialogue; terminal: the POSIX
# backend, which only the driver sees; windows: the Windows backend, which draws with the
# terminal's frame writer; driver: the program's own files directly in the folder.
set(include_layers base screen keyboard files Console editor dosprompt builder terminal windows
    driver)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "IncludeLayers.cmake: SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)

# The layer's place in include_layers of a file given by its path below SOURCE_DIR, or -1 for a
# file in no layer.
function(layer_of path result)
    if(path MATCHES "^console/(base|screen|keyboard|files|editor|terminal|windows)/")
        set(layer ${CMAKE_MATCH_1})
    elseif(path MATCHES "^console/[^/]+$")
        set(layer Console)
    elseif(path MATCHES "^(dosprompt|builder)/")
        set(layer ${CMAKE_MATCH_1})
    elseif(path MATCHES "^[^/]+$")
        set(layer driver)
    else()
        set(layer none)
    endif()
    list(FIND include_layers "${layer}" position)
    set(${result} ${position} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.hpp)
list(SORT sources)
set(refused "")
foreach(source IN LISTS sources)
    layer_of(${source} source_layer)
    if(source_layer EQUAL -1)
        string(APPEND refused "\n  ${source} is in no layer: give its folder one in include_layers")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(source_folder ${source} DIRECTORY)
    foreach(line IN LISTS include_lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
        # Includes are written from SOURCE_DIR; one written from the including file's folder is
        # taken as that.
        if(NOT EXISTS ${SOURCE_DIR}/${included} AND source_folder
           AND EXISTS ${SOURCE_DIR}/${source_folder}/${included})
            set(included ${source_folder}/${included})
        endif()
        layer_of(${included} included_layer)
        if(included_layer GREATER source_layer)
            list(GET include_layers ${source_layer} source_name)
            list(GET include_layers ${included_layer} included_name)
            string(APPEND refused
                "\n  ${source} (${source_name}) includes ${included} (${included_name})")
        endif()
    endforeach()
endforeach()

if(refused)
    string(REPLACE ";" " < " order "${include_layers}")
    message(FATAL_ERROR "Includes that point up (the layers: ${order}):${refused}")
endif()
if(STAMP)
    file(TOUCH ${STAMP})
endif()
