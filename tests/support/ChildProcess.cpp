/*
 * Forks a child that sends the body's text back through a pipe; the parent reads it, reaps the
 * child and appends the wait status on failure.
 */
#include "support/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::string runInChild(const std::function<std::string()>& body, bool withoutReadRights) {
  int report[2];
  if (::pipe(report) != 0) return "cannot make a pipe";
  const pid_t child = ::fork();
  if (child < 0) return "cannot fork";
  if (child == 0) {
    ::close(report[0]);
    std::string answer;
    constexpr uid_t kNobody = 65534;
    // The group goes first: without root, setgid would be refused.
    if (withoutReadRights && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      answer = "cannot give up root";
    } else {
      answer = body();
    }
    const bool sent = ::write(report[1], answer.data(), answer.size()) == ssize_t(answer.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(report[1]);
  std::string answer;
  char buffer[512];
  // Read before waitpid, or an answer larger than the pipe's buffer would leave both processes
  // waiting.
  for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;) {
    answer.append(buffer, static_cast<size_t>(got));
  }
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer += " (the child died: status " + std::to_string(status) + ")";
  return answer;
}

}  // namespace testing_support
