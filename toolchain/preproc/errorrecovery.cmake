# The directive grammar recovers from errors as yacc does: once the error
# token is shifted, a token that does not fit is discarded and the next one is
# tried in the same state. The generated parser would instead look for a state
# that takes a second error token, which turns one broken condition into a
# broken block. Arguments: IN (generated parser), OUT (parser to compile).
file(READ ${IN} text)
set(from "          yychar = KP_KOPPEMPTY;\n        }\n    }\n\n  /* Else will try to reuse lookahead token after shifting the error\n     token.  */\n  goto yyerrlab1;")
set(to "          yychar = KP_KOPPEMPTY;\n          goto yybackup;\n        }\n    }\n\n  /* Else will try to reuse lookahead token after shifting the error\n     token.  */\n  goto yyerrlab1;")
string(FIND "${text}" "${from}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "error recovery of ${IN} not found: check the bison version")
endif()
string(REPLACE "${from}" "${to}" text "${text}")
file(WRITE ${OUT} "${text}")
