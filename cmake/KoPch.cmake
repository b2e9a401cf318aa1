# Precompiled headers: the standard library, Qt's widgets and GoogleTest are
# parsed once per build instead of once per source file. ko_precompile_all()
# runs after every folder has added its targets and gives each C++ target
# one of a few shared headers, chosen by what it links (Qt, GoogleTest) and
# whether it is position independent: targets that share
# those share one compiled header (REUSE_FROM). With a compiler other than
# GCC, which refuses a header made under other definitions, each larger
# target compiles a header of its own instead. KO_PCH=OFF compiles every
# source as written, which also shows a missing include. Qt's test header is
# left out: its definitions name each test's own folder.
option(KO_PCH "Compile the common headers once (precompiled headers)" ON)

set(KO_PCH_STD
    <algorithm> <array> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <exception> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view> <utility>
    <vector>)
set(KO_PCH_QT
    <QApplication> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QListWidget> <QPainter> <QPushButton>
    <QSettings> <QString> <QTabWidget> <QVBoxLayout> <QWidget>)
set(KO_PCH_GTEST <gtest/gtest.h>)

# ko_pch_links(VAR TARGET): the libraries TARGET links, its own libraries'
# links followed through.
function(ko_pch_links var target)
    set(seen "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(NOT TARGET ${current})
            continue()
        endif()
        get_target_property(imported ${current} IMPORTED)
        if(imported)
            continue()
        endif()
        get_target_property(type ${current} TYPE)
        set(props INTERFACE_LINK_LIBRARIES)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            list(APPEND props LINK_LIBRARIES)
        endif()
        foreach(prop ${props})
            get_target_property(libs ${current} ${prop})
            if(libs)
                foreach(lib ${libs})
                    # $<LINK_ONLY:x> and other wrappers: the name inside.
                    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" lib "${lib}")
                    list(APPEND queue ${lib})
                endforeach()
            endif()
        endforeach()
    endwhile()
    set(${var} ${seen} PARENT_SCOPE)
endfunction()

# ko_pch_targets(VAR DIR): the targets of DIR and its subfolders.
function(ko_pch_targets var dir)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        ko_pch_targets(more ${sub})
        list(APPEND found ${more})
    endforeach()
    set(${var} ${found} PARENT_SCOPE)
endfunction()

function(ko_precompile_all)
    if(NOT KO_PCH)
        return()
    endif()
    ko_pch_targets(targets ${CMAKE_SOURCE_DIR})
    set(gcc OFF)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(gcc ON)
    endif()
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
        list(LENGTH sources count)
        get_target_property(automoc ${target} AUTOMOC)
        if(count EQUAL 0 AND NOT automoc)
            continue()
        endif()
        # A library made of another target's objects compiles nothing.
        get_target_property(precompiled ${target} PRECOMPILE_HEADERS)
        get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        if(precompiled OR reused)
            continue()
        endif()

        ko_pch_links(links ${target})
        set(qt OFF)
        set(gtest OFF)
        if(links MATCHES "Qt6::(Widgets|Gui|Core)")
            set(qt ON)
        endif()
        if(links MATCHES "GTest::")
            set(gtest ON)
        endif()
        set(pic OFF)
        get_target_property(pic_property ${target} POSITION_INDEPENDENT_CODE)
        if(qt OR pic_property OR type MATCHES "^(SHARED|MODULE)_LIBRARY$")
            set(pic ON)
        endif()

        set(headers ${KO_PCH_STD})
        set(key std)
        if(qt)
            list(APPEND headers ${KO_PCH_QT})
            string(APPEND key _qt)
        endif()
        if(gtest)
            list(APPEND headers ${KO_PCH_GTEST})
            string(APPEND key _gtest)
        endif()
        if(pic)
            string(APPEND key _pic)
        endif()
        list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
        list(TRANSFORM headers APPEND ">")

        if(NOT gcc)
            if(count GREATER_EQUAL 4)
                target_precompile_headers(${target} PRIVATE ${headers})
            endif()
            continue()
        endif()
        # One small target per kind holds the compiled header the others reuse.
        set(anchor ko_pch_${key})
        if(NOT TARGET ${anchor})
            set(source ${CMAKE_BINARY_DIR}/pch/${key}.cpp)
            file(WRITE ${source} "// Holds the precompiled header of the ${key} targets.\n")
            add_library(${anchor} OBJECT ${source})
            set_target_properties(${anchor} PROPERTIES POSITION_INDEPENDENT_CODE ${pic})
            if(qt)
                find_package(Qt6 REQUIRED COMPONENTS Widgets)
                target_link_libraries(${anchor} PRIVATE Qt6::Widgets)
            endif()
            if(gtest)
                find_package(GTest REQUIRED)
                target_link_libraries(${anchor} PRIVATE GTest::gtest)
            endif()
            target_precompile_headers(${anchor} PRIVATE ${headers})
        endif()
        target_precompile_headers(${target} REUSE_FROM ${anchor})
    endforeach()
endfunction()

# ccache stores compiles that use a precompiled header only when told that
# the header's definitions and file times may be left out of its key.
foreach(lang C CXX)
    if(KO_PCH AND CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache$" AND NOT CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
        set(CMAKE_${lang}_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
endforeach()
