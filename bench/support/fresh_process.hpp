// Runs a program in a process of its own and reads the number that it prints.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace qels::bench {

// The program's first line as a number; a program that fails ends the caller too.
inline double inFreshProcess(const std::string& program, const std::string& first,
                             const std::string& second) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::string arguments[] = {program, first, second};
  char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  FILE* const output = fdopen(pipeEnds[0], "r");
  double value = -1;
  const bool read = std::fscanf(output, "%lf", &value) == 1;
  std::fclose(output);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return value;
}

}  // namespace qels::bench
