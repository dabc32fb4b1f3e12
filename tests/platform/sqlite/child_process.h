// Helpers for test cases that run in a child process (EXPECT_EXIT).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "log_capture.h"

// In a child: report the first broken expectation and leave with code 1.
#define CHILD_CHECK(cond)                                                                 \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "child check failed: %s (line %d)\n%s", #cond, __LINE__, \
                         testutil::AllErrors().c_str());                                  \
            std::_Exit(1);                                                                \
        }                                                                                 \
    } while (0)

namespace testutil {

// Root ignores file permissions, so the child gives root up first.
constexpr uid_t kNobody = 65534;

inline void GiveUpRoot() {
    if (geteuid() != 0) return;
    CHILD_CHECK(setgid(kNobody) == 0);
    CHILD_CHECK(setuid(kNobody) == 0);
}

// Whether a child of this process can give root up (a container may forbid it).
inline bool CanGiveUpRoot() {
    if (geteuid() != 0) return true;
    pid_t pid = fork();
    if (pid == 0) std::_Exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testutil
