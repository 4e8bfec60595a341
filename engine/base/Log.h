#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style log line. The default sink writes to standard error; the platform may route it to
// the system log, and tests capture it to check the game's diagnostic lines.
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink (an empty function restores the default) and returns the previous one.
LogSink setLogSink(LogSink sink);

}  // namespace engine
