# A bison parser recovers from errors as yacc does: once the error token is
# shifted, a token that does not fit is discarded and the next one is tried in
# the same state. The generated parser would instead look for a state that
# takes a second error token, which turns one broken construct into a broken
# enclosing one and reports the error alternatives of the wrong rule. Bison's
# own options cannot give this: default reductions must stay (an action runs
# at the end of its construct, before the scanner reads past it), and with
# them the parse has already left the state that shifted the error token when
# the next token is refused.
# Arguments: IN (generated parser), OUT (parser to compile), EMPTY (the name
# of the "no lookahead" token in the generated parser).
file(READ ${IN} text)
set(from "          yychar = ${EMPTY};\n        }\n    }\n\n  /* Else will try to reuse lookahead token after shifting the error\n     token.  */\n  goto yyerrlab1;")
set(to "          yychar = ${EMPTY};\n          goto yybackup;\n        }\n    }\n\n  /* Else will try to reuse lookahead token after shifting the error\n     token.  */\n  goto yyerrlab1;")
string(FIND "${text}" "${from}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "error recovery of ${IN} not found: check the bison version")
endif()
string(REPLACE "${from}" "${to}" text "${text}")
file(WRITE ${OUT} "${text}")
