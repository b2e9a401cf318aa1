# Installs the build into a scratch prefix and starts every installed program
# there: programs in bin/ with the kit's headers in bin/lib/, libraries in
# lib/ with the kit's data beside them,
# each program loading only installed libraries. narv32 builds the sample
# project in batch mode; kopaledt, started as the environment starts it,
# creates and saves a palette project and closes; kovaredt, started so,
# creates a variable project and closes without the environment; kosrcedt
# likewise creates and saves a source.
# Arguments: BUILD (build folder), SOURCE (source tree), WORK (scratch
# folder), LIBDIR (the library folder below the prefix).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed: ${err}")
endif()

foreach(file bin/narv32 ${LIBDIR}/libkolog32.so ${LIBDIR}/libkoreg32.so ${LIBDIR}/libkoplt32.so
             ${LIBDIR}/libkocmp32.so ${LIBDIR}/libkoprz32.so ${LIBDIR}/libkomake32.so
             ${LIBDIR}/koasm16.ini ${LIBDIR}/koasm08.ini ${LIBDIR}/kolnk16.ini ${LIBDIR}/kolnk08.ini
             bin/lib/narvall.kch)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
file(GLOB stray ${prefix}/${LIBDIR}/*.a)
if(stray)
    message(FATAL_ERROR "static test libraries installed: ${stray}")
endif()

# Every installed program and library finds every library it needs, and the
# kit's own from the prefix, not from the build.
# The programs: the files of bin/ (its lib/ folder holds the kit's headers).
file(GLOB programs LIST_DIRECTORIES false RELATIVE ${prefix}/bin ${prefix}/bin/*)
file(GLOB libraries ${prefix}/${LIBDIR}/*.so ${prefix}/${LIBDIR}/*.so.*)
get_filename_component(libdir ${prefix}/${LIBDIR} REALPATH)
set(binaries "")
foreach(program ${programs})
    list(APPEND binaries ${prefix}/bin/${program})
endforeach()
foreach(binary ${binaries} ${libraries})
    execute_process(COMMAND ldd ${binary} OUTPUT_VARIABLE deps ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "ldd failed on ${binary}: ${err}")
    endif()
    if(deps MATCHES "not found")
        string(REGEX MATCHALL "[^\n]*not found" missing "${deps}")
        message(FATAL_ERROR "${binary} needs libraries that are not installed:\n${missing}")
    endif()
    string(REGEX MATCHALL "libko[a-z0-9]*\\.so => [^ ]*" kit "${deps}")
    if(NOT kit AND binary IN_LIST binaries)
        message(FATAL_ERROR "${binary} loads none of the kit's libraries:\n${deps}")
    endif()
    foreach(dep ${kit})
        string(REGEX REPLACE "^.* => " "" path "${dep}")
        get_filename_component(path ${path} REALPATH)
        get_filename_component(dir ${path} DIRECTORY)
        if(NOT dir STREQUAL libdir)
            message(FATAL_ERROR "${binary} loads a library from outside the prefix: ${dep}")
        endif()
    endforeach()
endforeach()

# Each installed program starts from the prefix. A program without a start
# below fails the check: a new program adds its start here.
foreach(program ${programs})
    if(program STREQUAL "narv32")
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
    elseif(program STREQUAL "kopaledt")
        # Started by the environment with a project that does not exist yet:
        # the editor creates it, saves it and closes. Its runtime folder and
        # settings stay in the scratch folder.
        set(home ${WORK}/palette)
        file(MAKE_DIRECTORY ${home}/runtime ${home}/config)
        file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${home}/runtime
                                XDG_CONFIG_HOME=${home}/config
                                ${prefix}/bin/kopaledt -kovra x.kpf -command=CLOSE
                        WORKING_DIRECTORY ${home} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
                        TIMEOUT 60)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "the installed kopaledt answered ${rc}:\n${out}")
        endif()
        if(NOT EXISTS ${home}/x.kpf)
            message(FATAL_ERROR "the installed kopaledt wrote no x.kpf:\n${out}")
        endif()
        file(READ ${home}/x.kpf written)
        file(READ ${SOURCE}/tests/fixtures/palette/new_project.kpf expected)
        if(NOT written STREQUAL expected)
            message(FATAL_ERROR "the installed kopaledt wrote x.kpf as:\n${written}")
        endif()
    elseif(program STREQUAL "kovaredt")
        # Started as the environment starts it, with a project that does not
        # exist yet and no environment running: the editor creates and saves
        # the project's files, finds no environment frame and closes.
        set(home ${WORK}/variables)
        file(MAKE_DIRECTORY ${home}/runtime ${home}/config)
        file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${home}/runtime
                                XDG_CONFIG_HOME=${home}/config
                                ${prefix}/bin/kovaredt -kovra x.kvf
                        WORKING_DIRECTORY ${home} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
                        TIMEOUT 60)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "the installed kovaredt answered ${rc}:\n${out}")
        endif()
        foreach(file x.kvf x.ktf x.def)
            if(NOT EXISTS ${home}/${file})
                message(FATAL_ERROR "the installed kovaredt wrote no ${file}:\n${out}")
            endif()
        endforeach()
    elseif(program STREQUAL "kosrcedt")
        # Started by the environment with a source that does not exist yet:
        # the editor creates and saves the source, finds no environment frame
        # and closes. (A command such as ASSIGN opens its dialog, and the
        # close waits until someone answers it.)
        set(home ${WORK}/source)
        file(MAKE_DIRECTORY ${home}/runtime ${home}/config)
        file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
        file(COPY ${SOURCE}/examples/demo/ DESTINATION ${home}/project)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${home}/runtime
                                XDG_CONFIG_HOME=${home}/config
                                ${prefix}/bin/kosrcedt -kovra -def=${home}/project/src/demo.def new.kcs
                        WORKING_DIRECTORY ${home} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
                        TIMEOUT 60)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "the installed kosrcedt answered ${rc}:\n${out}")
        endif()
        if(NOT EXISTS ${home}/project/src/new.kcs)
            message(FATAL_ERROR "the installed kosrcedt wrote no new.kcs:\n${out}")
        endif()
    elseif(program STREQUAL "kobmpedt")
        # Started by the environment with CREATE: the editor writes the
        # bitmap and closes, since no environment frame is there.
        set(home ${WORK}/bitmap)
        file(MAKE_DIRECTORY ${home}/runtime ${home}/config)
        file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
        file(WRITE ${home}/x.def "[Define]\n__TERMINAL__=300\n")
        execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${home}/runtime
                                XDG_CONFIG_HOME=${home}/config
                                ${prefix}/bin/kobmpedt -kovra -command=create -def=${home}/x.def -file=x.bmp
                        WORKING_DIRECTORY ${home} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
                        TIMEOUT 60)
        if(NOT rc EQUAL 0 OR NOT EXISTS ${home}/x.bmp)
            message(FATAL_ERROR "the installed kobmpedt answered ${rc} and wrote no x.bmp:\n${out}")
        endif()
    else()
        message(FATAL_ERROR "bin/${program} is installed but the install check does not start it")
    endif()
    message(STATUS "installed ${program} started")
endforeach()
message(STATUS "installed kit: every program found its libraries and ran")
