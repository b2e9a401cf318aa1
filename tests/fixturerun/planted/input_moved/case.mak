$(FILE) /t old.kas
