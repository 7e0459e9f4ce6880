// A run of the veltrum program as another process, for its tests and figures: started with an
// environment of the caller's choice, its output read line by line, ended by a signal.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace veltrum::x11 {

using namespace std::chrono_literals;

// One run of the program, its standard output and error read line by line.
class Program {
public:
    // `env` replaces the environment: "NAME=value" entries.
    explicit Program(const std::vector<std::string>& env) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(out[0]);
            std::vector<char*> envp;
            for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
            char* argv[] = {const_cast<char*>(VELTRUM_X11_BINARY), nullptr};
            execve(VELTRUM_X11_BINARY, argv, envp.data());
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
    }
    ~Program() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    // Waits for a line with this text, at most `limit`; every line read is kept in output().
    bool waitFor(const std::string& text, std::chrono::milliseconds limit = 5s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (size_t at; (at = pending_.find('\n')) != std::string::npos;) {
                const std::string line = pending_.substr(0, at);
                pending_.erase(0, at + 1);
                output_ += line + "\n";
                if (line.find(text) != std::string::npos) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[512];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;
            pending_.append(buffer, static_cast<size_t>(n));
        }
    }
    // Ends it as the session's end does, and tells its exit code.
    int stop(int signal = SIGTERM) {
        if (!exited_) kill(pid_, signal);
        return exitCode();
    }
    int exitCode() {
        if (!exited_) {
            waitpid(pid_, &status_, 0);
            exited_ = true;
            waitFor("\x01", 200ms);  // the rest of the output
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string pending_, output_;
};

}  // namespace veltrum::x11
