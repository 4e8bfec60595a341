#pragma once

#include <string>

namespace engine {

// Replaces the file at `path` with `contents` so that a crash or power loss at any instant leaves
// either the old or the new contents on disk, never a mix: the bytes go to `path` + ".tmp" in the
// same folder, which is synced, renamed over `path`, and the folder is synced so the rename itself
// survives. Missing folders are created. On failure the old file is untouched, the temporary file is
// removed, and `error` says which step failed and why.
bool writeFileDurably(const std::string& path, const std::string& contents, std::string& error);

// Name of the temporary file writeFileDurably() uses for `path`. A leftover one is the trace of an
// interrupted write and holds nothing a reader should trust.
std::string temporaryPathFor(const std::string& path);

}  // namespace engine
