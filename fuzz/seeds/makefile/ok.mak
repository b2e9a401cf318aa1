# File operations and rules only.
@path_tmp=out
$(FILE) /c a.kas b.kas
# b.kas is as new as a.kas (the copy keeps the time): the next copy is skipped.
b.kas: a.kas
$(FILE) /c a.kas never.kas
c.kas?: a.kas
$(FILE) /c a.kas c.kas
$(FILE) /u c.kas
$(FILE) /c a.kas list.lst
$(FILE) /t old.kas
$(FILE) /r c.kas d.kas
