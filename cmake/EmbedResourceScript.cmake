# Script mode: writes OUTPUT, a C++ source holding the bytes of INPUT as SYMBOL.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.\n"
"#include <cstddef>\n#include <span>\n"
"namespace r36::res {\n"
"namespace { const unsigned char data[${byte_count} + 1] = {\n${bytes}0};}\n"
"extern const std::span<const unsigned char> ${SYMBOL}(data, ${byte_count});\n"
"}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
