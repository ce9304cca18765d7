#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/xdg_sandbox.h"

extern char** environ;

namespace hangar::testing {

XdgSandbox::XdgSandbox(const std::optional<std::string>& desktop) {
  environment_.Set("HOME", folder_.native().string())
      .Set("XDG_DATA_HOME", DataHome().string())
      .Set("XDG_CONFIG_HOME", ConfigHome().string())
      .Set("XDG_CURRENT_DESKTOP", desktop)
      .Set("DESKTOP_SESSION", std::nullopt)
      .Set("KDE_FULL_SESSION", std::nullopt)
      .Set("GNOME_DESKTOP_SESSION_ID", std::nullopt)
      .Set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
}

std::optional<std::string> RunForOutput(const std::vector<std::string>& arguments) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  close(pipe_ends[0]);
  if (started != 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

std::string XdgMime(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"xdg-mime"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::string answer = RunForOutput(command).value_or("");
  while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer;
}

}  // namespace hangar::testing
