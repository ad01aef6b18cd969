# cmake -DOUTPUT=<file.cpp> -DTABLES=<a.txt;b.txt> -P EmbedTables.cmake
# Writes a C++ source holding each table's bytes as an array (no string
# literal, whose length compilers limit), named by the file's name.
set(body "// Generated from lang/*.txt by cmake/EmbedTables.cmake: do not edit.\n#include \"lang/BuiltIn.h\"\n\nnamespace velkin::lang {\nnamespace {\n")
set(rows "")
set(index 0)
foreach(table IN LISTS TABLES)
  get_filename_component(tag ${table} NAME_WE)
  file(READ ${table} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  # A line break every 16 bytes keeps the source readable to a compiler's
  # diagnostics.
  string(REGEX REPLACE "(('[^']*',){16})" "\\1\n" bytes "${bytes}")
  string(APPEND body "constexpr char kTable${index}[] = {\n${bytes}'\\0'};\n")
  string(APPEND rows "    {\"${tag}\", kTable${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "constexpr BuiltInTable kTables[] = {\n${rows}};\n\n}  // namespace\n\n"
                   "std::span<const BuiltInTable> BuiltInTables() {\n    return kTables;\n}\n\n"
                   "}  // namespace velkin::lang\n")
file(WRITE ${OUTPUT}.new "${body}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
