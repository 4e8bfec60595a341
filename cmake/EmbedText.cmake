# Turns a text file into a C++ source defining `const char* const kBalanceDocument`.
# Run as: cmake -DINPUT=file -DOUTPUT=file.cpp -P EmbedText.cmake
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}"
"// Generated from balance.xml at build time; edit that file instead.\n"
"#include <cstddef>\n"
"namespace {\nconst char kBytes[] = {\n${bytes}0x00};\n}\n"
"extern const char* const kBalanceDocument = kBytes;\n"
"extern const std::size_t kBalanceDocumentLength = ${byte_count};\n")
