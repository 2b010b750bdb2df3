// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT

// Preloaded into the tests of a cross build while they run under qemu user emulation, so that
// QProcess works there as on the device:
// - QProcess probes for pidfd support with waitid(P_PIDFD); the host kernel answers yes, but
//   the emulator refuses clone(CLONE_PIDFD) with EINVAL and every start fails. Failing the
//   probe makes Qt take its plain fork path, which the emulator supports.
// - Without binfmt_misc the kernel cannot execute a foreign binary, such as a test that
//   re-runs itself as a child; such an exec is handed to the emulator instead.
// The emulator's path comes from TUO_EMULATOR_PROGRAM, set at build time.

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

namespace {

// The ELF machine number of a file, or -1 when it is not an ELF file.
int elfMachine(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    unsigned char header[20];
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "\177ELF", 4) != 0)
        return -1;
    // e_machine, in the file's byte order (EI_DATA 1: little endian).
    return header[5] == 1 ? header[18] | header[19] << 8 : header[18] << 8 | header[19];
}

using ExecveFn = int (*)(const char *, char *const[], char *const[]);

ExecveFn realExecve()
{
    static const auto fn = reinterpret_cast<ExecveFn>(dlsym(RTLD_NEXT, "execve"));
    return fn;
}

// The emulated program's own machine; /proc/self/exe names the emulated binary.
int ownMachine = -1;

// Runs in the child after QProcess forked: the emulator turns a vfork into a full fork, so
// allocating here is safe.
int execThroughEmulator(const char *path, char *const argv[], char *const envp[])
{
    if (ownMachine < 0 || elfMachine(path) != ownMachine)
        return realExecve()(path, argv, envp);
    std::vector<char *> args;
    args.push_back(const_cast<char *>(TUO_EMULATOR_PROGRAM));
    if (argv && argv[0]) {
        args.push_back(const_cast<char *>("-0"));
        args.push_back(argv[0]);
    }
    args.push_back(const_cast<char *>(path));
    for (char *const *a = argv && argv[0] ? argv + 1 : argv; a && *a; ++a)
        args.push_back(*a);
    args.push_back(nullptr);
    return realExecve()(TUO_EMULATOR_PROGRAM, args.data(), envp);
}

// The preload must not reach host programs that the tests start (lrelease, lupdate): the
// dynamic loader would complain about a library of the wrong class. The emulator passes it on
// to emulated children itself (QEMU_SET_ENV).
__attribute__((constructor)) void setUp()
{
    ownMachine = elfMachine("/proc/self/exe");
    ::unsetenv("LD_PRELOAD");
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int execve(
    const char *path, char *const argv[], char *const envp[]) noexcept
{
    return execThroughEmulator(path, argv, envp);
}

__attribute__((visibility("default"))) int execv(const char *path, char *const argv[]) noexcept
{
    return execThroughEmulator(path, argv, environ);
}

// glibc's syscall() takes up to seven argument words; they are passed on unchanged.
__attribute__((visibility("default"))) long syscall(long number, ...) noexcept
{
    va_list ap;
    va_start(ap, number);
    long a[7];
    for (long &word : a)
        word = va_arg(ap, long);
    va_end(ap);
    if (number == SYS_waitid && a[0] == P_PIDFD) {
        errno = EINVAL;
        return -1;
    }
    using SyscallFn = long (*)(long, ...);
    static const auto real = reinterpret_cast<SyscallFn>(dlsym(RTLD_NEXT, "syscall"));
    return real(number, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
}

} // extern "C"
