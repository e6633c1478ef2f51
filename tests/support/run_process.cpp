// fork/exec with three pipes and one poll loop, so a program that fills one pipe
// while the test waits on another cannot dead-lock, and a hang ends in a kill.
#include "run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace testsupport {

namespace {

// -1 marks a closed descriptor, so a second call does nothing and poll skips that entry.
void close_fd(int* fd) {
    if (*fd >= 0) {
        close(*fd);
        *fd = -1;
    }
}

// Appends what is ready on `fd`; false at end of file or on an error.
bool drain(int fd, std::string* text) {
    char buffer[8192];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
        text->append(buffer, static_cast<std::size_t>(count));
        return true;
    }
    return count < 0 && (errno == EINTR || errno == EAGAIN);
}

// Runs in the child: redirects the three standard streams, sets or unsets each listed variable,
// changes folder, then runs args[0] as a path with no PATH search; any failure sends one byte and
// exits with 127.
[[noreturn]] void exec_child(const std::vector<std::string>& args, const ProcessOptions& options,
                             int in, int out, int err, int failure) {
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (const auto& [name, value] : options.environment) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    if (options.workingFolder.empty() || chdir(options.workingFolder.c_str()) == 0) {
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
    }
    const char failed = 1;
    (void)!write(failure, &failed, 1);
    _exit(127);
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& args, const ProcessOptions& options) {
    ProcessResult result;
    if (args.empty()) {
        return result;
    }
    // The last pipe closes on a successful exec and carries a byte when it fails.
    int inPipe[2], outPipe[2], errPipe[2], failPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0 ||
        pipe2(failPipe, O_CLOEXEC) != 0) {
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(inPipe[1]);
        close(outPipe[0]);
        close(errPipe[0]);
        close(failPipe[0]);
        exec_child(args, options, inPipe[0], outPipe[1], errPipe[1], failPipe[1]);
    }
    // The parent closes the child's ends, so its reads see end of file once the child and its
    // descendants close their copies.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    close(failPipe[1]);
    int fds[3] = {inPipe[1], outPipe[0], errPipe[0]};
    if (child < 0) {
        for (int& fd : fds) {
            close_fd(&fd);
        }
        close(failPipe[0]);
        return result;
    }
    // Non-blocking, so a child that stops reading cannot stall the loop on a full input pipe.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    // A program that ends without reading all its input must not take the test
    // down with SIGPIPE; the write just fails.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    std::size_t written = 0;
    // With no input the child's stdin is closed at once, so it reads end of file.
    if (options.input.empty()) {
        close_fd(&fds[0]);
    }

    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    bool signalled = false;
    // Runs until both outputs reach end of file; stdin may still be open at that point.
    while (fds[1] >= 0 || fds[2] >= 0) {
        // The stop signal goes out once, as soon as the collected stdout contains the text;
        // signalled then also blocks the timeout kill.
        if (!signalled && !options.stopWhenOutputHas.empty() &&
            result.out.find(options.stopWhenOutputHas) != std::string::npos) {
            kill(child, options.stopSignal);
            result.stopped = signalled = true;
        }
        if (!signalled && std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            result.timedOut = signalled = true;
        }
        // Closed descriptors are -1 and are ignored by poll; the 100 ms wait lets the deadline and
        // the stop text be checked even while the child is silent.
        pollfd polled[3] = {{fds[0], POLLOUT, 0}, {fds[1], POLLIN, 0}, {fds[2], POLLIN, 0}};
        if (poll(polled, 3, 100) <= 0) {
            continue;
        }
        // POLLERR and POLLHUP count too, so when the child closes stdin the write fails and the
        // descriptor is closed instead of being polled forever.
        if (fds[0] >= 0 && (polled[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t count =
                write(fds[0], options.input.data() + written, options.input.size() - written);
            if (count > 0) {
                written += static_cast<std::size_t>(count);
            }
            if ((count < 0 && errno != EAGAIN && errno != EINTR) ||
                written == options.input.size()) {
                close_fd(&fds[0]);
            }
        }
        for (int i = 1; i < 3; ++i) {
            if (fds[i] >= 0 && (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 &&
                !drain(fds[i], i == 1 ? &result.out : &result.err)) {
                close_fd(&fds[i]);
            }
        }
    }
    close_fd(&fds[0]);
    sigaction(SIGPIPE, &previous, nullptr);
    char failed = 0;
    // The parent closed its write end earlier, so this read gets 0 when exec closed the O_CLOEXEC
    // end and 1 when exec_child sent its failure byte.
    result.started = read(failPipe[0], &failed, 1) != 1;
    close(failPipe[0]);
    int status = 0;
    // Retries when a signal interrupts the wait, so the child is always reaped before its status
    // is read.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

std::string describe(const ProcessResult& result) {
    // Checked in this order, so a child killed at the deadline reads as timed out rather than as
    // ended by SIGKILL.
    std::string text = !result.started      ? "could not be run"
                       : result.timedOut    ? "killed after its time ran out"
                       : result.signal != 0 ? "ended by signal " + std::to_string(result.signal)
                                            : "exit code " + std::to_string(result.exitCode);
    return text + "; stderr:\n" + result.err;
}

}  // namespace testsupport
