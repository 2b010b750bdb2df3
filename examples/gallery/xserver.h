// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef GALLERY_XSERVER_H
#define GALLERY_XSERVER_H

#include <string>
#include <sys/types.h>

// A private Xvfb server for the headless tour. Started before the application object exists (the
// xcb platform needs DISPLAY when it loads), so it uses no Qt at all; stopped on destruction.
class PrivateXServer
{
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    // The Xvfb program found on PATH, or an empty string.
    static std::string findProgram();

    // Starts @p program on a display it picks itself; on success DISPLAY names it. On failure
    // @p error says why.
    bool start(const std::string &program, std::string *error);

    // The display name, ":N"; empty until started.
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

#endif // GALLERY_XSERVER_H
