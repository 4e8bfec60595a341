/*
 * Turns printf-style messages into strings and routes each one. The three log functions differ
 * only in the level they pass: each expands its arguments with formatLine() and hands the result
 * to emit(). That writes to the log file if one is open, then to either the sink or standard
 * error. Sink, terminal threshold and file sit in one shared LogState, which the setters change
 * for later lines.
 */
#include "engine/base/Log.h"

#include "engine/base/LogFile.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

namespace engine {

namespace {

struct LogState {
  LogSink sink;
  LogLevel terminalLevel = LogLevel::Warning;
  LogFile file;
};

// Built on first use, so a log call made during static initialisation elsewhere still finds a
// constructed state.
LogState& state() {
  static LogState instance;
  return instance;
}

std::string formatLine(const char* format, va_list args) {
  va_list copy;
  // The arguments are walked twice, once to measure and once to write, and a va_list cannot be
  // reused after vsnprintf, so the measuring pass gets a copy.
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return std::string();
  // One extra byte for the terminator vsnprintf writes: "hp 7" measures 4 and needs 5. The
  // returned string leaves it out.
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<size_t>(length));
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

// "2026-12-25 06:10:42 warning " in local time, so the file can be read beside the player's clock.
std::string filePrefix(LogLevel level) {
  std::time_t now = std::time(nullptr);
  std::tm local = {};
  char stamp[32] = "";
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(stamp) + " " + levelName(level) + " ";
}

void emit(LogLevel level, const std::string& line) {
  LogState& s = state();
  if (s.file.isOpen()) s.file.write(filePrefix(level) + line);
  if (s.sink) {
    s.sink(line);
  } else if (level >= s.terminalLevel) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = formatLine(format, args);
  va_end(args);
  emit(LogLevel::Info, line);
}

void logWarning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = formatLine(format, args);
  va_end(args);
  emit(LogLevel::Warning, line);
}

void logError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = formatLine(format, args);
  va_end(args);
  emit(LogLevel::Error, line);
}

LogSink setLogSink(LogSink sink) {
  LogSink previous = std::move(state().sink);
  state().sink = std::move(sink);
  return previous;
}

void setTerminalLogLevel(LogLevel lowest) { state().terminalLevel = lowest; }

bool openLogFile(const std::string& path) {
  if (state().file.open(path)) return true;
  logWarning("log file %s cannot be opened; logging to the terminal only", path.c_str());
  return false;
}

void closeLogFile() { state().file.close(); }

}  // namespace engine
