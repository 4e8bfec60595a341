# Turns any file into a C++ source defining `extern const unsigned char NAME[]` and
# `extern const std::size_t NAMESize` (NAME given as SYMBOL).
# Run as: cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=kName -P EmbedBytes.cmake
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// Generated from ${input_name} at build time; edit or regenerate that file instead.\n"
"#include <cstddef>\n"
"extern const unsigned char ${SYMBOL}[] = {\n${bytes}};\n"
"extern const std::size_t ${SYMBOL}Size = ${byte_count};\n")
