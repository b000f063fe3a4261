/*
 * Serves HTTP with one watching thread that collects requests and a fixed set of workers that
 * answer them. serve() polls the listener, a wake pipe and the unfinished connections; readFrom()
 * gathers bytes until a request is whole, then hand() queues it for work(), which runs httplib's
 * routing over a stream in memory. Each descriptor has one owner at a time, the waiting list, the
 * queue or a worker, and the owner closes it or passes it on. queueLock_ guards the queue and the
 * stopping flag. The listening socket must exist before serve() is called, and halt() ends the
 * loop.
 */
#include "GuardedHttpServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// Connections the kernel may hold for us between two accepts: a burst of clients must not
// have the newest refused before the watcher gets to them.
constexpr int kBacklog = 1024;

// Deadlines use the steady clock, so a change of the system's time neither expires nor extends
// them.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Writes a bodiless answer with `status` and closes the connection; a client that does not
// take it loses it.
void refuse(int fd, const char* status) {
    const std::string text =
        std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // Accepted sockets are non-blocking, so this takes what fits and never stalls the watcher.
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // process.
    [[maybe_unused]] const ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    ::close(fd);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for a negative char, which a byte
               // above 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// What a request head says of its body.
struct BodyShape {
    // Set by any Transfer-Encoding header, whatever its value.
    bool chunked = false;
    bool badLength = false;
    std::size_t length = 0;
};

// Expects the head up to and including the line break of its last header, without the blank line.
// Lines that have no colon are skipped.
BodyShape bodyShape(std::string_view head) {
    BodyShape shape;
    std::size_t at = head.find("\r\n");  // past the request line
    // `at` sits on the line break before the next header, and the loop ends when nothing follows
    // it. For "GET / HTTP/1.1\r\nA: 1\r\n" it goes from 14 to 20, and 20 + 2 equals the size of
    // 22.
    while (at != std::string_view::npos && at + 2 < head.size()) {
        const std::size_t start = at + 2;
        const std::size_t end = head.find("\r\n", start);
        const std::string_view line =
            head.substr(start, end == std::string_view::npos ? head.size() - start : end - start);
        at = end;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            shape.chunked = true;
        } else if (equalsIgnoringCase(name, "Content-Length")) {
            // Eighteen digits stay below 2^63, so neither the conversion nor the later sum with
            // the head's size can overflow 64 bits. Signs, inner spaces and lists fail the digit
            // test.
            if (value.empty() || value.size() > 18 ||
                !std::all_of(value.begin(), value.end(),
                             [](char c) { return c >= '0' && c <= '9'; })) {
                shape.badLength = true;
            } else {
                shape.length = std::strtoull(std::string(value).c_str(), nullptr, 10);
            }
        }
    }
    return shape;
}

// A request read whole into memory, answered onto its socket.
class HeldStream final : public httplib::Stream {
  public:
    // Keeps a reference to the bytes, so they must outlive the stream. The write deadline starts
    // here and covers the whole answer, including the time the route takes to produce it.
    HeldStream(int fd, const std::string& bytes, double writeSeconds)
        : fd_(fd), bytes_(bytes), writeDeadline_(steadySeconds() + writeSeconds) {}

    bool is_readable() const override { return read_ < bytes_.size(); }
    bool is_writable() const override { return true; }

    // Never touches the socket; once the bytes are used up it returns 0, which reads as the end of
    // the stream.
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = std::min(size, bytes_.size() - read_);
        std::copy_n(bytes_.data() + read_, n, ptr);
        read_ += n;
        return static_cast<ssize_t>(n);
    }

    // Sends everything or reports failure: -1 may come after part of the data has gone out.
    ssize_t write(const char* ptr, size_t size) override {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t sent = ::send(fd_, ptr + done, size - done, MSG_NOSIGNAL);
            if (sent > 0) {
                done += static_cast<std::size_t>(sent);
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                const double left = writeDeadline_ - steadySeconds();
                pollfd out{fd_, POLLOUT, 0};
                // The added millisecond rounds up, so 0.4 ms left polls for 1 ms rather than 0.
                // When the socket has room the send is tried again; past the deadline the write
                // fails.
                if (left > 0 && ::poll(&out, 1, static_cast<int>(left * 1000) + 1) > 0) continue;
            }
            return -1;
        }
        return static_cast<ssize_t>(done);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            describe(address, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            describe(address, ip, port);
    }
    socket_t socket() const override { return fd_; }

  private:
    static void describe(const sockaddr_storage& address, std::string& ip, int& port) {
        // An address that is neither IPv4 nor IPv6 gives an empty ip and leaves the port as the
        // caller set it.
        char text[INET6_ADDRSTRLEN] = {};
        if (address.ss_family == AF_INET) {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
            ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
            port = ntohs(v4.sin_port);
        } else if (address.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            port = ntohs(v6.sin6_port);
        }
        ip = text;
    }

    int fd_;
    const std::string& bytes_;
    std::size_t read_ = 0;
    double writeDeadline_;
};

}  // namespace

// A connection whose request is still coming in.
struct GuardedHttpServer::Waiting {
    int fd;
    // Fixed when the connection is accepted; arriving bytes do not extend it.
    double deadline;
    std::string bytes;
};

GuardedHttpServer::GuardedHttpServer() : GuardedHttpServer(Limits{}) {}

GuardedHttpServer::GuardedHttpServer(Limits limits) : limits_(limits) {
    // Both ends are non-blocking, so halt() cannot hang on a full pipe and the draining loop in
    // serve() stops once the pipe is empty. Without a pipe, serve() refuses to start.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
    set_payload_max_length(limits_.maxBodyBytes);
}

GuardedHttpServer::~GuardedHttpServer() {
    for (int& fd : wake_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    const int listener = svr_sock_.exchange(INVALID_SOCKET);
    if (listener != INVALID_SOCKET) ::close(listener);
}

void GuardedHttpServer::halt() {
    // The flag is set before the byte is written, so the loop that the byte wakes already sees it.
    // A failed write on a full pipe does no harm, since unread bytes wake the poll anyway.
    halted_ = true;
    if (wake_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
    }
}

bool GuardedHttpServer::serve() {
    const int listener = svr_sock_;
    if (listener == INVALID_SOCKET || wake_[0] < 0) return false;
    ::listen(listener, kBacklog);
    ::fcntl(listener, F_SETFL, ::fcntl(listener, F_GETFL) | O_NONBLOCK);

    {
        std::lock_guard lock(queueLock_);
        stopping_ = false;
    }
    for (std::size_t i = 0; i < std::max<std::size_t>(1, limits_.workers); ++i)
        workers_.emplace_back([this] { work(); });

    // Oldest first: the front is the connection that has waited longest.
    std::deque<Waiting> waiting;
    std::vector<pollfd> polled;
    while (!halted_) {
        double now = steadySeconds();
        // With no nearer deadline, the poll still returns after about a quarter of a second and
        // looks at halted_ again.
        double nearest = now + 0.25;
        for (const Waiting& client : waiting)
            nearest = std::min(nearest, client.deadline);
        // The order is fixed: slot 0 is the wake pipe, slot 1 the listener, and waiting[i] is slot
        // i + 2.
        polled.assign({{wake_[0], POLLIN, 0}, {listener, POLLIN, 0}});
        for (const Waiting& client : waiting)
            polled.push_back({client.fd, POLLIN, 0});
        // Rounded up so that the loop does not spin just before a deadline: 0.25 s gives 251 ms,
        // and a deadline already past gives 1 ms.
        const int waitMs = static_cast<int>(std::max(0.0, nearest - now) * 1000) + 1;
        if (::poll(polled.data(), polled.size(), waitMs) < 0 && errno != EINTR) break;
        if (halted_) break;

        now = steadySeconds();
        // Reads first, then deadlines, then new connections: the sizes of `waiting` and
        // `polled` agree until the accepts add to it.
        std::deque<Waiting> kept;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            Waiting& client = waiting[i];
            const short events = polled[i + 2].revents;
            // False means the descriptor was closed or handed on, so it must not be closed again
            // here. Hang-ups and errors also set revents, and the read then finds them out.
            if (events != 0 && !readFrom(client, now)) continue;
            // Checked after the read, so a request completed in the round its deadline passes is
            // still served.
            if (now >= client.deadline) {
                refuse(client.fd, "408 Request Timeout");
                continue;
            }
            kept.push_back(std::move(client));
        }
        waiting = std::move(kept);
        if (polled[0].revents != 0) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        if (polled[1].revents != 0) acceptAll(listener, waiting);
    }

    for (Waiting& client : waiting)
        ::close(client.fd);
    {
        std::lock_guard lock(queueLock_);
        // Set under the lock so that a worker between testing its condition and going to sleep
        // cannot miss the notification.
        stopping_ = true;
    }
    queued_.notify_all();
    // Requests already being answered are finished before the joins return. After that no worker
    // is left, so the queue is emptied without the lock, and requests still in it are closed
    // unanswered.
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    for (Ready& ready : queue_)
        ::close(ready.fd);
    queue_.clear();
    return true;
}

void GuardedHttpServer::acceptAll(int listener, std::deque<Waiting>& waiting) {
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            // Out of descriptors: the longest waiting makes room for the next round.
            if ((errno == EMFILE || errno == ENFILE) && !waiting.empty()) {
                ::close(waiting.front().fd);
                waiting.pop_front();
            }
            return;
        }
        // At the limit the oldest connection gives way to the new one: with a limit of 2 and A, B
        // waiting, the arrival of C refuses A and leaves B, C. A limit of 0 counts as 1.
        if (waiting.size() >= std::max<std::size_t>(1, limits_.maxConnections)) {
            refuse(waiting.front().fd, "408 Request Timeout");
            waiting.pop_front();
        }
        waiting.push_back({fd, steadySeconds() + limits_.requestSeconds, {}});
    }
}

// Returns true while the request is incomplete and the connection stays with the caller, false
// once the descriptor has been closed or handed to the queue.
bool GuardedHttpServer::readFrom(Waiting& client, double /*now*/) {
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::recv(client.fd, chunk, sizeof chunk, 0);
        if (got == 0) {
            ::close(client.fd);  // gone before its request was whole
            return false;
        }
        if (got < 0) {
            if (errno == EINTR) continue;
            // Nothing more to read for now; the bytes so far are kept for the next round.
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            ::close(client.fd);
            return false;
        }
        client.bytes.append(chunk, static_cast<std::size_t>(got));

        // Searches the whole buffer, since the blank line may be split between two reads.
        const std::size_t headEnd = client.bytes.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            if (client.bytes.size() > limits_.maxHeadBytes) {
                refuse(client.fd, "431 Request Header Fields Too Large");
                return false;
            }
            continue;
        }
        // The check above sees only heads without an end. With a limit of 8192, 8000 bytes pass
        // it, and the next read may bring an end at 9000; 9004 is then refused here.
        if (headEnd + 4 > limits_.maxHeadBytes) {
            refuse(client.fd, "431 Request Header Fields Too Large");
            return false;
        }
        const BodyShape body = bodyShape(std::string_view(client.bytes).substr(0, headEnd + 2));
        // Only a length stated in advance tells when the request is whole, so a body in a transfer
        // encoding is turned away.
        if (body.chunked) {
            refuse(client.fd, "411 Length Required");
            return false;
        }
        if (body.badLength) {
            refuse(client.fd, "400 Bad Request");
            return false;
        }
        if (body.length > limits_.maxBodyBytes) {
            refuse(client.fd, "413 Payload Too Large");
            return false;
        }
        // With the head's end at 100 and a body of 20, the whole is 124 bytes: 110 received bytes
        // keep reading, 130 are cut to 124.
        const std::size_t whole = headEnd + 4 + body.length;
        if (client.bytes.size() >= whole) {
            // One request a connection: whatever came after it is dropped with the connection.
            client.bytes.resize(whole);
            hand({client.fd, std::move(client.bytes)});
            return false;
        }
    }
    return true;
}

void GuardedHttpServer::hand(Ready ready) {
    {
        std::lock_guard lock(queueLock_);
        if (queue_.size() < limits_.maxQueued) {
            queue_.push_back(std::move(ready));
            // Moving the struct leaves its integer descriptor unchanged, so it is cleared by hand;
            // otherwise the test below would refuse and close a connection that is already queued.
            ready.fd = -1;
        }
    }
    // The refusal is sent after the lock is released, so workers are not held up by it.
    if (ready.fd >= 0) {
        refuse(ready.fd, "503 Service Unavailable");
        return;
    }
    queued_.notify_one();
}

void GuardedHttpServer::work() {
    for (;;) {
        Ready ready;
        {
            std::unique_lock lock(queueLock_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping comes before queued work; serve() closes what is left.
            if (stopping_) return;
            ready = std::move(queue_.front());
            queue_.pop_front();
        }
        // Answered outside the lock, so that workers run side by side.
        answer(ready);
    }
}

void GuardedHttpServer::answer(Ready& ready) {
    HeldStream stream(ready.fd, ready.bytes, limits_.writeSeconds);
    bool closed = false;
    try {
        // The first true tells httplib to close the connection after this answer, matching the one
        // request read from it. `closed` is a required output that is not used.
        process_request(stream, true, closed, [](httplib::Request&) {});
    } catch (...) {
        // A route that throws loses its answer, never the worker that would serve the next.
    }
    ::close(ready.fd);
}
