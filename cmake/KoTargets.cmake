# Helpers shared by every folder's CMakeLists.txt.
set(KO_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# ko_sources(VAR DIR): the C++ sources of a folder, found by glob so that
# new files need no list edits.
function(ko_sources var dir)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# ko_gtest_tests(TARGET [PROPERTIES props...]): runs a GoogleTest program
# as one CTest test, all its cases in one process, in the folder it was
# added from. Starting a process costs more than most cases (the
# sanitizers map their shadow memory, Qt loads its plugins), so cases are
# not started one by one; the programs run side by side instead. A failure
# names its case in the output (ctest --output-on-failure), and
# --gtest_filter picks cases by hand (tests/README.md).
function(ko_gtest_tests target)
    cmake_parse_arguments(KO "" "" "PROPERTIES" ${ARGN})
    add_test(NAME ${target} COMMAND ${target})
    # A program that hangs fails with its output long before CI's own limit;
    # the longest takes under a minute.
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "SOURCE_DATE_EPOCH=" TIMEOUT 900 ${KO_PROPERTIES})
endfunction()

# ko_gtest(NAME SOURCES... LIBS libs...): one GoogleTest program, run as one
# CTest test (ko_gtest_tests).
function(ko_gtest name)
    cmake_parse_arguments(KO "" "" "SOURCES;LIBS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${KO_SOURCES})
    target_link_libraries(${name} PRIVATE ${KO_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE KO_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
    ko_gtest_tests(${name})
endfunction()

# ko_tool_library(NAME SOURCES...): a tool library built once from an object
# library: the shared library NAME that other deliverables link, and the
# static NAME_internal that tests link to reach the hidden classes too.
# Further folders add sources with target_sources(NAME_objs ...).
function(ko_tool_library name)
    add_library(${name}_objs OBJECT ${ARGN})
    set_target_properties(${name}_objs PROPERTIES POSITION_INDEPENDENT_CODE ON)
    add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objs>)
    add_library(${name}_internal STATIC $<TARGET_OBJECTS:${name}_objs>)
    ko_install_library(${name})
endfunction()

# ko_install_library(NAME): installs a shared library of the kit into lib/.
function(ko_install_library name)
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# ko_install_program(NAME): installs a program into bin/; it finds the
# kit's libraries in lib/ beside bin/.
function(ko_install_program name)
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "${KO_PROGRAM_INSTALL_RPATH}")
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# ko_tool_link(NAME libs...): the libraries a tool library links.
# The static variant links the static variants of other tool libraries, so a
# program never holds one tool library twice.
function(ko_tool_link name)
    target_link_libraries(${name}_objs PUBLIC ${ARGN})
    target_link_libraries(${name} PUBLIC ${ARGN})
    foreach(lib ${ARGN})
        if(TARGET ${lib}_internal)
            target_link_libraries(${name}_internal PUBLIC ${lib}_internal)
        else()
            target_link_libraries(${name}_internal PUBLIC ${lib})
        endif()
    endforeach()
endfunction()

# ko_yacc_recovery(OUT GENERATED EMPTY): the parser OUT made from the bison
# output GENERATED with yacc's error recovery (see yaccrecovery.cmake); EMPTY
# names the "no lookahead" token of that parser (its prefixes applied).
function(ko_yacc_recovery out generated empty)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DIN=${generated} -DOUT=${out} -DEMPTY=${empty}
                -P ${KO_CMAKE_DIR}/yaccrecovery.cmake
        DEPENDS ${generated} ${KO_CMAKE_DIR}/yaccrecovery.cmake)
endfunction()
