/*
 * Runs a program as a child process and reports how it ended. Argument and environment strings are
 * built in the parent, then a forked child redirects its output, may give up root, and replaces
 * itself with the program. The caller gets the process id and passes it to one of the two waits,
 * which reaps the child. The output files are complete only after that wait, so read them
 * afterwards.
 */
#include "ProgramRun.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace program_run {

namespace {

// Everything the child needs is made before fork(): between fork and exec only plain system calls.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    // Matching includes the equals sign, so an extra named SDL_VIDEODRIVER drops an inherited
    // "SDL_VIDEODRIVER=x11" but keeps "SDL_VIDEODRIVER_X=1".
    for (const auto& [name, value] : extra) replaced = replaced || text.rfind(name + "=", 0) == 0;
    if (!replaced) entries.push_back(text);
  }
  for (const auto& [name, value] : extra) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into the strings themselves, so `texts` must outlive the result and stay
// unmodified. The closing null marks the end of the list for exec.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> headlessArgs(const std::string& profileDir, long frames) {
  // Nothing here looks at the picture: simulating without drawing keeps the runs quick under an
  // emulator too.
  return {"--headless", "--mute", "--seed", "7", "--window", "320x180", "--frames", std::to_string(frames),
          "--profile-dir", profileDir, "--draw-every", "1000"};
}

pid_t start(const Launch& launch) {
  std::vector<std::string> args;
  // With an emulator set, it becomes argv[0] and the program its first argument.
  if (std::string(GEARFALL_PROGRAM_EMULATOR).size() > 0) args.push_back(GEARFALL_PROGRAM_EMULATOR);
  args.push_back(GEARFALL_PROGRAM);
  args.insert(args.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> environment = environmentWith(launch.environment);
  std::vector<char*> argv = pointersTo(args);
  std::vector<char*> envp = pointersTo(environment);
  const bool dropRoot = launch.withoutRoot && ::geteuid() == 0;

  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Opened before root is dropped, so the files may lie in a folder that "nobody" cannot write.
  const int out = ::open(launch.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(launch.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // _exit skips the exit handlers and stream buffers copied from the parent. Status 126 means the
  // setup failed, 127 that exec did.
  if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
  constexpr uid_t kNobody = 65534;
  // The group goes first: once the user id is dropped, the process may no longer change its group.
  if (dropRoot && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(126);
  ::execvpe(argv[0], argv.data(), envp.data());
  ::_exit(127);
}

pid_t startProgram(const std::string& profileDir, long frames, const std::string& errorFile,
                   const std::string& replay) {
  Launch launch;
  launch.args = headlessArgs(profileDir, frames);
  if (!replay.empty()) {
    launch.args.push_back("--replay");
    launch.args.push_back(replay);
  }
  launch.errorFile = errorFile;
  return start(launch);
}

int waitForExit(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

bool Ending::exitedCleanly() const { return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string Ending::describe() const {
  // Tested first, because the kill at the limit would otherwise read as "killed by signal 9".
  if (timedOut) return "still running at the time limit (killed)";
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "exit status " + std::to_string(WEXITSTATUS(status));
}

Ending waitForExit(pid_t pid, std::chrono::seconds limit) {
  Ending ending;
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  // With WNOHANG, waitpid returns 0 while the child still runs, so the loop polls about every 10
  // ms.
  while (::waitpid(pid, &ending.status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= giveUp) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &ending.status, 0);
      ending.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ending;
}

}  // namespace program_run
