// A Python server script started for one test: it listens on a free loopback port, which it
// prints on its first line of output, and is stopped again when the object goes. Also a loopback
// port that nobody listens on, for refused connections.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

class CServerProcess {
public:
    // Runs `python3 script arguments...`; Port() is 0 when it did not start within 20 s.
    CServerProcess(const std::string& script, const std::vector<std::string>& arguments = {})
    {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>("python3"), const_cast<char*>(script.c_str())};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
        close(out[1]);
        reader = out[0];
        port = ReadPort();
    }
    ~CServerProcess()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (reader >= 0) close(reader);
    }
    CServerProcess(const CServerProcess&) = delete;
    CServerProcess& operator=(const CServerProcess&) = delete;

    int Port() const { return port; }
    std::string Url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(port) + target; }

private:
    int ReadPort() const
    {
        std::string line;
        pollfd wait{reader, POLLIN, 0};
        char c;
        while (poll(&wait, 1, 20000) == 1 && read(reader, &c, 1) == 1 && c != '\n') line += c;
        return std::atoi(line.c_str());
    }

    pid_t pid = -1;
    int reader = -1;
    int port = 0;
};

// A loopback port with nobody listening on it (just given up by a socket of ours).
inline int ClosedLoopbackPort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}
