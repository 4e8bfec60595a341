#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

// Starting the `gearfall` program as a player does (a real process, under the emulator of a cross
// build) and waiting for it.
namespace program_run {

std::string readFile(const std::string& path);

// The arguments of a quick headless run on `profileDir`: fixed seed, a small frame, `frames`
// frames, simulating without drawing but for the last frame.
std::vector<std::string> headlessArgs(const std::string& profileDir, long frames);

struct Launch {
  std::vector<std::string> args;  // after the program's name
  std::string errorFile;          // standard error; standard output goes to outputFile
  std::string outputFile = "/dev/null";
  std::vector<std::pair<std::string, std::string>> environment;  // set on top of ours
  // Run as "nobody" when the tests run as root, so that file permissions hold for the program.
  bool withoutRoot = false;
};

// The process id, or -1 when it could not be started.
pid_t start(const Launch& launch);

// Starts the program headless on `profileDir`; its standard error goes to `errorFile`. `replay`,
// when given, plays its input (and sets the frame size).
pid_t startProgram(const std::string& profileDir, long frames, const std::string& errorFile,
                   const std::string& replay = "");

// The wait status.
int waitForExit(pid_t pid);

struct Ending {
  bool timedOut = false;  // still running at the limit, and killed
  int status = 0;         // the wait status
  bool exitedCleanly() const;
  std::string describe() const;
};
Ending waitForExit(pid_t pid, std::chrono::seconds limit);

}  // namespace program_run
