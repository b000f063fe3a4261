#pragma once

// An HTTP server its clients cannot jam: one watcher thread accepts every connection and reads
// each request whole, against a deadline and a size limit, before a worker sees it; the
// workers answer only complete requests held in memory, so no worker ever waits on a client.
//
// The routes are the base class's (Get, Post, ... of httplib::Server); only how connections
// are accepted and read is our own:
//  - a request must arrive whole within Limits::requestSeconds of its connection: a client
//    that trickles its bytes, or sends none, is cut off with 408;
//  - its head may hold at most Limits::maxHeadBytes (431) and its body at most
//    Limits::maxBodyBytes, refused from its Content-Length before any of it is read (413);
//    a body without a length (chunked) is refused (411);
//  - at most Limits::maxConnections connections wait to be read; one more closes the one
//    that has waited longest;
//  - every answer closes its connection, so no idle keep-alive connection holds a thing.
//
// Contract: bind with the base's bind_to_port / bind_to_any_port, then serve() blocks until
// halt() is called (from any thread, also before serve()). Not copyable.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class GuardedHttpServer : public httplib::Server {
  public:
    struct Limits {
        double requestSeconds = 3.0;
        std::size_t maxHeadBytes = 8 * 1024;
        std::size_t maxBodyBytes = 16 * 1024;
        std::size_t maxConnections = 512;
        std::size_t workers = 2;
        // Complete requests waiting for a worker; past this a request is answered 503.
        std::size_t maxQueued = 256;
        // Seconds a worker may spend writing one answer to a client that does not read.
        double writeSeconds = 2.0;
    };

    GuardedHttpServer();
    explicit GuardedHttpServer(Limits limits);
    ~GuardedHttpServer() override;

    // Serves the bound socket until halt(); returns false when nothing was bound.
    bool serve();
    // Makes serve() return soon; safe from any thread, also before serve() started.
    void halt();

    const Limits& limits() const { return limits_; }

  private:
    struct Waiting;
    struct Ready {
        int fd;
        std::string bytes;
    };

    void acceptAll(int listener, std::deque<Waiting>& waiting);
    // Reads what `client` has sent; returns false when it is done with (answered or closed).
    bool readFrom(Waiting& client, double now);
    void hand(Ready ready);
    void work();
    void answer(Ready& ready);

    Limits limits_;
    int wake_[2] = {-1, -1};
    std::atomic<bool> halted_{false};

    std::mutex queueLock_;
    std::condition_variable queued_;
    std::deque<Ready> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
