# Installs the build into a scratch prefix and builds the sample project with
# the installed narv32: programs in bin/, libraries in lib/ with the kit's
# data beside them, and the program using the installed libraries.
# Arguments: BUILD (build folder), SOURCE (source tree), WORK (scratch
# folder), LIBDIR (the library folder below the prefix).
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed: ${err}")
endif()

foreach(file bin/narv32 ${LIBDIR}/libkolog32.so ${LIBDIR}/libkoreg32.so ${LIBDIR}/libkoplt32.so
             ${LIBDIR}/libkocmp32.so ${LIBDIR}/libkoprz32.so ${LIBDIR}/libkomake32.so
             ${LIBDIR}/koasm16.ini ${LIBDIR}/koasm08.ini ${LIBDIR}/kolnk16.ini ${LIBDIR}/kolnk08.ini)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
file(GLOB stray ${prefix}/${LIBDIR}/*.a)
if(stray)
    message(FATAL_ERROR "static test libraries installed: ${stray}")
endif()

# The installed program loads the installed libraries, not the build's.
execute_process(COMMAND ldd ${prefix}/bin/narv32 OUTPUT_VARIABLE deps RESULT_VARIABLE rc)
string(REGEX MATCHALL "libko[a-z0-9]*\\.so => [^ ]*" kit "${deps}")
if(NOT kit)
    message(FATAL_ERROR "narv32 loads none of the kit's libraries:\n${deps}")
endif()
get_filename_component(libdir ${prefix}/${LIBDIR} REALPATH)
foreach(dep ${kit})
    string(REGEX REPLACE "^.* => " "" path "${dep}")
    get_filename_component(path ${path} REALPATH)
    get_filename_component(dir ${path} DIRECTORY)
    if(NOT dir STREQUAL libdir)
        message(FATAL_ERROR "narv32 loads a library from outside the prefix: ${dep}")
    endif()
endforeach()

file(COPY ${SOURCE}/examples/demo/ DESTINATION ${WORK}/project)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        ${prefix}/bin/narv32 -visible=false -path=${WORK}/project -make=demo.mak
                RESULT_VARIABLE rc TIMEOUT 60)
file(READ ${WORK}/project/message.log log)
if(NOT rc EQUAL 0 OR NOT log STREQUAL "")
    message(FATAL_ERROR "the installed narv32 answered ${rc}; message.log:\n${log}")
endif()
foreach(file tmp/main.tmp tmp/main.bak tmp/demo.bak out/demo.bin out/demo8.bin)
    if(NOT EXISTS ${WORK}/project/${file})
        message(FATAL_ERROR "the sample project build left no ${file}")
    endif()
endforeach()
message(STATUS "installed kit built the sample project")
