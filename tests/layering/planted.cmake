# The layering check fails on a planted bad include (or a Qt look-up without
# REQUIRED) and passes a clean tree.
# Arguments: CHECK (CheckLayering.cmake), WORK (scratch folder).

# file|content pairs: a clean tree, then one bad include per case; a planted
# file of a name the clean tree has takes its place.
set(clean
    "support/a.h|#include \"support/b.h\"\n#include <string>\n"
    "toolchain/asm/x.cpp|#include \"toolchain/link/y.h\"\n#include \"prcgrammar.h\"\n"
    "toolchain/make/m.cpp|#include \"toolchain/preproc/p.h\"\n"
    "shell/narvbuild.cpp|#include \"toolchain/make/komake.h\"\n#include \"components/kolockkeys.h\"\n"
    "shell/window/w.cpp|#include <QApplication>\n#include \"toolchain/make/komake.h\"\n#include \"shell/narvbuild.h\"\n"
    "shell/program/main.cpp|#include <QApplication>\n#include \"shell/window/w.h\"\n"
    "components/kobinfile.cpp|#include \"toolchain/link/imageblocks.h\"\n#include \"support/textfile.h\"\n"
    "components/qt/kopalette.cpp|#include <QWidget>\n#include \"components/kologpalette.h\"\n"
    "editors/common/koinifile.cpp|#include \"components/kostringlist.h\"\n#include \"support/koprofile.h\"\n"
    "editors/common/qt/koeditormain.cpp|#include <QApplication>\n#include \"components/qt/kopalette.h\"\n#include \"editors/common/koinifile.h\"\n"
    "editors/palette/kopalettedata.cpp|#include \"editors/common/koinifile.h\"\n#include \"toolchain/make/komake.h\"\n"
    "editors/palette/model/kopaletteproject.cpp|#include \"editors/palette/model/kopalettedata.h\"\n#include \"toolchain/make/narv32make.h\"\n"
    "editors/palette/qt/kopalmainform.cpp|#include <QMainWindow>\n#include \"editors/palette/model/kopaletteproject.h\"\n#include \"editors/common/qt/koeditormain.h\"\n"
    "editors/palette/program/main.cpp|#include <QApplication>\n#include \"editors/palette/qt/kopalmainform.h\"\n"
    "editors/variables/model/kovardocument.cpp|#include \"editors/variables/model/kovartree.h\"\n#include \"editors/common/koundostack.h\"\n"
    "editors/variables/qt/kovarclipqt.cpp|#include <QClipboard>\n#include \"editors/variables/model/kovarclip.h\"\n"
    "editors/source/qt/kosrceditcontrol.cpp|#include <Qsci/qsciscintilla.h>\n#include <QWidget>\n"
    "components/CMakeLists.txt|if(KO_GUI)\n    find_package(Qt6 REQUIRED COMPONENTS Widgets)\nendif()\n"
    "tests/components/qt/CMakeLists.txt|find_package(Qt6 REQUIRED COMPONENTS Test)\n")
set(planted
    "support/bad.h|#include \"toolchain/make/komake.h\"\n"
    "support/bad.cpp|  #  include \"toolchain/link/koobjdata.h\"\n"
    "toolchain/link/bad.cpp|#include \"toolchain/asm/koasm.h\"\n"
    "toolchain/asm/bad.cpp|#include \"toolchain/make/maketools.h\"\n"
    "toolchain/preproc/bad.y|#include \"shell/narvstartup.h\"\n"
    "toolchain/compiler/bad.h|#include <QString>\n"
    "toolchain/make/bad.cpp|#include \"shell/narvstartup.h\"\n"
    "shell/bad.cpp|#include <QString>\n"
    "shell/bad.h|#include \"shell/window/narvqt.h\"\n"
    "components/bad.cpp|#include <QWidget>\n"
    "components/bad.h|#include \"components/qt/kocolor.h\"\n"
    "components/kobad.cpp|#include \"toolchain/link/koobjdata.h\"\n"
    "components/qt/bad.cpp|#include \"editors/common/koinifile.h\"\n"
    "editors/common/bad.cpp|#include <QObject>\n"
    "editors/common/bad.h|#include \"editors/palette/kopalettedata.h\"\n"
    "editors/common/qt/bad.cpp|#include \"editors/variables/model/kovartree.h\"\n"
    "editors/variables/model/bad.h|#include <QString>\n"
    "editors/variables/model/bad.cpp|#include \"editors/palette/kopalettedata.h\"\n"
    "editors/variables/model/kobad.cpp|#include \"editors/variables/qt/kovarclipqt.h\"\n"
    "editors/variables/qt/bad.cpp|#include \"editors/palette/qt/kopalmainform.h\"\n"
    "editors/variables/program/bad.cpp|#include \"editors/palette/model/kopalettedata.h\"\n"
    "editors/palette/bad.cpp|#include <QColor>\n"
    "editors/palette/model/bad.cpp|#include <QtGui/QColor>\n"
    "editors/palette/model/bad.h|#include \"toolchain/asm/koasm.h\"\n"
    "editors/palette/qt/bad.cpp|#include \"toolchain/link/imageblocks.h\"\n"
    "editors/source/qt/bad.cpp|#include <Qsci/qscilexercpp.h>\n"
    "components/CMakeLists.txt|if(KO_GUI)\n    find_package(Qt6 COMPONENTS Widgets)\nendif()\n"
    "tests/components/qt/CMakeLists.txt|find_package(Qt6 COMPONENTS Test)\n")

function(write_tree dir entries)
    file(REMOVE_RECURSE ${dir})
    foreach(entry ${entries})
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 name)
        list(GET parts 1 content)
        string(REPLACE "\\n" "\n" content "${content}")
        file(WRITE ${dir}/${name} "${content}")
    endforeach()
endfunction()

function(run_check dir result output)
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -P ${CHECK}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${result} ${rc} PARENT_SCOPE)
    set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

write_tree(${WORK}/clean "${clean}")
run_check(${WORK}/clean rc out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the clean tree was refused:\n${out}")
endif()

foreach(bad ${planted})
    string(REPLACE "|" ";" parts "${bad}")
    list(GET parts 0 name)
    write_tree(${WORK}/planted "${clean};${bad}")
    run_check(${WORK}/planted rc out)
    if(rc EQUAL 0)
        message(FATAL_ERROR "the planted include in ${name} passed the check")
    endif()
    string(FIND "${out}" "${name}:" at)
    if(at LESS 0)
        message(FATAL_ERROR "the check did not name ${name}:\n${out}")
    endif()
endforeach()
message(STATUS "planted includes refused")
