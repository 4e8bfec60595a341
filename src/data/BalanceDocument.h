#pragma once

#include <cstddef>

// The text of src/data/balance.xml, compiled into the library by the build
// (cmake/EmbedText.cmake). Only ZNExternalSettings parses it; tests read it to check the data.
extern const char* const kBalanceDocument;
// Length of kBalanceDocument in bytes, without the terminating zero.
extern const std::size_t kBalanceDocumentLength;
