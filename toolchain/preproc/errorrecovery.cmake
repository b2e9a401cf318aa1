# The directive grammar recovers from errors as yacc does: once the error
# token is shifted, a token that does not fit is discarded and the next one is
# tried in the same state. The generated parser would instead look for a state
# that takes a second error token, which turns one broken condition into a
# broken block. Bison's own options cannot give this: default reductions must
# stay (a directive's action runs at its end of line, before the scanner reads
# the next line), and with them the parse has already left the state that
# shifted the error token when the next token is refused.
# Arguments: IN (generated parser), OUT (parser to compile).
file(READ ${IN} text)
set(from "          yychar = KP_KOPPEMPTY;\n        }\n    }\n\n  /* Else will try to reuse lookahead token after shifting the error\n     token.  */\n  goto yyerrlab1;")
set(to "          yychar = KP_KOPPEMPTY;\n          goto yybackup;\n        }\n    }\n\n  /* Else will try to reuse lookahead token after shifting the error\n     token.  */\n  goto yyerrlab1;")
string(FIND "${text}" "${from}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "error recovery of ${IN} not found: check the bison version")
endif()
string(REPLACE "${from}" "${to}" text "${text}")
file(WRITE ${OUT} "${text}")
