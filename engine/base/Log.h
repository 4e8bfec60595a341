#pragma once

#include <functional>
#include <string>

namespace engine {

// How much a log line matters. A player's terminal shows warnings and errors; the log file (when
// one is open) and a test's sink get every line.
enum class LogLevel { Info, Warning, Error };

// printf-style log lines, one per call. log() is for what happened, logWarning() for something
// that went wrong but the game goes on (a missing picture, a setting ignored), logError() for
// something the player will notice (no window, a save that failed).
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
void logWarning(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
void logError(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

using LogSink = std::function<void(const std::string& line)>;
// Replaces the terminal output with `sink`, which then hears every line whatever its level (tests
// capture the game's diagnostic lines this way); an empty function restores the terminal. Returns
// the previous sink.
LogSink setLogSink(LogSink sink);

// The lowest level written to the terminal (standard error); Warning unless set.
void setTerminalLogLevel(LogLevel lowest);

// Copies every line, with its time and level, into the file at `path` (see LogFile for the
// rotation). False, with a warning on the terminal, when the file cannot be opened; logging goes
// on without it.
bool openLogFile(const std::string& path);
void closeLogFile();

}  // namespace engine
