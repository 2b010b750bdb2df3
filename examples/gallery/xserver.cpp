// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "xserver.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs Xvfb as a child process and points DISPLAY at it. The path found here goes to start(),
// which forks, reads the display number from a pipe and gives up after about ten seconds. A
// positive m_pid tells the destructor that a child has to be ended and reaped, so call start() on
// an object only while it has no running server: a second one would overwrite the first pid.
std::string PrivateXServer::findProgram()
{
    const char *path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t begin = 0;
    // The comparison includes the size, so an empty last entry counts: for "/bin:" the second
    // round begins at 5 and tries the current directory, as PATH rules have it.
    while (begin <= dirs.size()) {
        size_t end = dirs.find(':', begin);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        const std::string dir = end > begin ? dirs.substr(begin, end - begin) : std::string(".");
        const std::string candidate = dir + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        begin = end + 1;
    }
    return std::string();
}

bool PrivateXServer::start(const std::string &program, std::string *error)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    // The server writes its display number to this descriptor (-displayfd), so it picks a free display
    // itself and we never race other servers for one.
    const std::string fdText = std::to_string(fds[1]);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        *error = std::string("cannot start Xvfb: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // Dies with the gallery, even when the gallery is killed and never runs its destructors.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl() took effect, no signal will come; a changed parent pid
        // reveals that.
        if (::getppid() != parent) {
            ::_exit(1);
        }
        ::close(fds[0]);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execl(program.c_str(), program.c_str(), "-displayfd", fdText.c_str(), "-screen", "0",
            "1280x1024x24", "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    m_pid = pid;

    std::string number;
    bool complete = false;
    // At most 200 rounds of 50 ms; an interrupted poll() uses up a round too.
    for (int waited = 0; !complete && waited < 200; ++waited) {
        pollfd pfd = { fds[0], POLLIN, 0 };
        const int ready = ::poll(&pfd, 1, 50);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;
        }
        char buffer[32];
        // Returns 0 once the server is gone, because the parent has closed its own write end.
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break; // The server closed the pipe (or exited) without naming a display.
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                // The number may arrive in pieces: "9" and then "9\n" give 99.
                complete = !number.empty();
                break;
            }
            number += buffer[i];
        }
    }
    ::close(fds[0]);
    if (!complete) {
        *error = "Xvfb did not start";
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        // The child is reaped, so the destructor must not signal a pid that may be reused.
        m_pid = -1;
        return false;
    }
    m_display = ":" + number;
    ::setenv("DISPLAY", m_display.c_str(), 1);
    return true;
}

PrivateXServer::~PrivateXServer()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}
