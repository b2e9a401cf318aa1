@path_src=C:\proj\src
@PATH_TMP="/tmp/my dir"
@path_dst = x
out.obj!: "a b.kas" c.kas
$(ASM) /l /m main.kas /x
/
/home/u/x.kas:
=x
# comment
"unterminated
