// A second program for the tests that need one: this test binary run again with one test
// selected, talking through lines on its standard input and output.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {

// The child's side: the tests it runs do nothing unless started by a parent.
inline const char* childArgument() { return std::getenv("KALVENDO_CHILD"); }

// The child says something to its parent; the prefix keeps it apart from GoogleTest's own output.
inline void tellParent(const std::string& line) {
    std::cout << "CHILD " << line << std::endl;
}

// The child waits for its parent's next word (empty when the parent is gone).
inline std::string hearParent() {
    std::string line;
    std::getline(std::cin, line);
    return line;
}

class ChildProgram {
public:
    // Starts the test `testName` of this binary in a new process with `argument` for it.
    ChildProgram(const std::string& testName, const std::string& argument) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        std::string filter = "--gtest_filter=" + testName;
        std::string env = "KALVENDO_CHILD=" + argument;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::putenv(env.data());
            char* argv[] = {const_cast<char*>("/proc/self/exe"), filter.data(), nullptr};
            ::execv("/proc/self/exe", argv);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }

    ~ChildProgram() {
        if (pid_ > 0) {
            kill(SIGKILL);
            wait();
        }
        ::close(toChild_);
        ::close(fromChild_);
    }

    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    int pid() const { return pid_; }

    void send(const std::string& line) {
        std::string text = line + "\n";
        if (::write(toChild_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("the child is gone");
    }

    // The child's next line after "CHILD ", or "" when it ended or stayed silent for `timeout`.
    std::string expectLine(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            auto eol = buffer_.find('\n');
            while (eol != std::string::npos) {
                std::string line = buffer_.substr(0, eol);
                buffer_.erase(0, eol + 1);
                if (line.rfind("CHILD ", 0) == 0) return line.substr(6);
                eol = buffer_.find('\n');
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd p{fromChild_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[4096];
            ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void kill(int signal) {
        if (pid_ > 0) ::kill(pid_, signal);
    }

    // Waits for the child to end; its exit status as waitpid reports it.
    int wait() {
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

} // namespace engine::testing
