#pragma once
// A test that opens a FIFO must fail, not hang, should the code under test
// wait for a writer after all: after a grace period this opens the FIFO to
// write, again and again, until the test is over.
#ifndef _WIN32
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

class PipeRescue {
public:
    explicit PipeRescue(std::string fifo, std::chrono::seconds grace = std::chrono::seconds(5))
        : m_fifo(std::move(fifo)), m_thread([this, grace] { Run(grace); }) {}
    ~PipeRescue() {
        m_done = true;
        m_thread.join();
    }
    PipeRescue(const PipeRescue&) = delete;
    PipeRescue& operator=(const PipeRescue&) = delete;

private:
    void Run(std::chrono::seconds grace) {
        const auto until = std::chrono::steady_clock::now() + grace;
        while (!m_done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!m_done) {
            const int fd = ::open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string m_fifo;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

}  // namespace testsupport
#endif
