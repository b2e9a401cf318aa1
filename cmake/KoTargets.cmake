# Helpers shared by every folder's CMakeLists.txt.

# ko_sources(VAR DIR): the C++ sources of a folder, found by glob so that
# new files need no list edits.
function(ko_sources var dir)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# ko_gtest(NAME SOURCES... LIBS libs...): one GoogleTest program, registered
# with CTest case by case. Tests run with the build's bin folder as their
# working directory, so data files beside the libraries are found.
function(ko_gtest name)
    cmake_parse_arguments(KO "" "" "SOURCES;LIBS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${KO_SOURCES})
    target_link_libraries(${name} PRIVATE ${KO_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE KO_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SOURCE_DATE_EPOCH=;KO_TEST=1")
endfunction()
