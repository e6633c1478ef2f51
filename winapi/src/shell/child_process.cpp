// Child processes for the shell functions. Everything the child needs is prepared
// before fork(), so the child only calls functions that are safe there.
#include "shell/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace winapi::shell {
namespace {

// Exit status of a child whose exec failed, as shells report it.
constexpr int kExecFailedStatus = 127;

std::vector<char*> argument_vector(const std::string& program,
                                   std::vector<std::string>* arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::string& argument : *arguments) {
        argv.push_back(&argument[0]);
    }
    argv.push_back(nullptr);
    return argv;
}

// In a freshly forked child: default signal handling and mask, then exec.
[[noreturn]] void exec_child(const char* program, char* const* argv) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGCHLD, SIG_DFL);
    execv(program, argv);
    _exit(kExecFailedStatus);
}

bool wait_for(pid_t child, int* status) {
    for (;;) {
        if (waitpid(child, status, 0) == child) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty() || name.find('/') != std::string::npos) {
        return "";
    }
    const std::string folders = path;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = folders.find(':', start);
        std::string folder =
            folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry means the current folder; a full path is needed here.
        if (folder.empty()) {
            folder = ".";
        }
        const std::string candidate = folder + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == std::string::npos) {
            return "";
        }
        start = end + 1;
    }
}

bool start_detached(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> owned = arguments;
    const std::vector<char*> argv = argument_vector(program, &owned);
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        setsid();  // out of the program's process group, so its terminal signals pass by
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            exec_child(program.c_str(), argv.data());
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    if (!wait_for(child, &status)) {
        return errno == ECHILD;  // the program ignores SIGCHLD: the system reaped it
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool run_and_wait(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> owned = arguments;
    const std::vector<char*> argv = argument_vector(program, &owned);
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        const int nullFd = open("/dev/null", O_WRONLY);
        if (nullFd >= 0) {
            dup2(nullFd, STDOUT_FILENO);
            dup2(nullFd, STDERR_FILENO);
            close(nullFd);
        }
        exec_child(program.c_str(), argv.data());
    }
    int status = 0;
    return wait_for(child, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace winapi::shell
