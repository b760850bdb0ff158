// CDescriptor: owns one file descriptor and closes it when it goes.
#pragma once

#include <unistd.h>

#include <utility>

class CDescriptor {
public:
    explicit CDescriptor(int fd = -1) : fd(fd) {}
    ~CDescriptor() { Close(); }
    CDescriptor(CDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    CDescriptor& operator=(CDescriptor&& other) noexcept
    {
        if (this != &other) {
            Close();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }

    int Get() const { return fd; }
    // Closes the descriptor now; true when closing reported an error (a write that failed late).
    bool Close()
    {
        if (fd < 0) return false;
        int result = close(std::exchange(fd, -1));
        return result != 0;
    }

private:
    int fd;
};
