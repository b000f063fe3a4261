#pragma once

// Loopback endpoints that misbehave on purpose, for tests of anything that talks HTTP.
// Usage: SilentServer silent; client.post(silent.url("/gettime/gettime"), ...);  // never answers
//        std::string refused = "http://127.0.0.1:" + std::to_string(closedLoopbackPort());

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace mubtest {

// A TCP socket bound to a free port on 127.0.0.1; listening with `backlog` unless it is
// negative. The caller closes `fd`.
struct LoopbackSocket {
    int fd = -1;
    int port = 0;
    sockaddr_in address{};
};

inline LoopbackSocket openLoopbackSocket(int backlog) {
    LoopbackSocket made;
    made.fd = ::socket(AF_INET, SOCK_STREAM, 0);
    made.address.sin_family = AF_INET;
    made.address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof made.address;
    ::bind(made.fd, reinterpret_cast<sockaddr*>(&made.address), length);
    if (backlog >= 0) ::listen(made.fd, backlog);
    ::getsockname(made.fd, reinterpret_cast<sockaddr*>(&made.address), &length);
    made.port = ntohs(made.address.sin_port);
    return made;
}

// Returns "http://127.0.0.1:PORT" followed by `path`.
inline std::string loopbackUrl(int port, const std::string& path = "") {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// A loopback socket that listens and never accepts: the kernel completes the handshake and
// takes the request, and no answer ever comes. With `fullBacklog` the queue is filled first,
// so a new connection is never even completed (the SYN is dropped).
class SilentServer {
  public:
    explicit SilentServer(bool fullBacklog = false) {
        socket_ = openLoopbackSocket(fullBacklog ? 0 : 16);
        if (!fullBacklog) return;
        for (int i = 0; i < 2; ++i) {
            int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&socket_.address),
                      sizeof socket_.address);
            fillers_.push_back(filler);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~SilentServer() {
        for (int filler : fillers_)
            ::close(filler);
        ::close(socket_.fd);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // Returns "http://127.0.0.1:PORT" followed by `path`.
    std::string url(const std::string& path = "") const { return loopbackUrl(socket_.port, path); }

  private:
    LoopbackSocket socket_;
    std::vector<int> fillers_;
};

// Returns a loopback port that was free a moment ago: a connection to it is refused.
inline int closedLoopbackPort() {
    LoopbackSocket probe = openLoopbackSocket(-1);
    ::close(probe.fd);
    return probe.port;
}

}  // namespace mubtest
