// The game against a clock server that misbehaves: refuses, hangs, answers 500, rubbish, a
// string, a negative, NaN, a huge number, zero, a time before the last save, then the right
// time, or one years ahead. Whatever it does, the game starts, never pays more time away than
// truly passed since it was last seen on a right clock, takes an answer years ahead of the
// device's clock for a failed one, never moves its last time seen backwards, keeps every
// quantity at 0 or more, and tells the player on screen exactly when time away is not being
// counted.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DriverSession.hpp"
#include "ReliabilityRun.hpp"
#include "support/LoopbackSockets.hpp"
#include "support/TempDir.hpp"

namespace {

using nlohmann::json;

enum class Fault {
    Right,
    Refused,
    Hangs,
    Status500,
    NotJson,
    StringStamp,
    Negative,
    NaNStamp,
    Huge,
    Zero,
    Earlier,
    YearsAhead
};

constexpr Fault kFaults[] = {Fault::Right,     Fault::Refused,  Fault::Hangs,
                             Fault::Status500, Fault::NotJson,  Fault::StringStamp,
                             Fault::Negative,  Fault::NaNStamp, Fault::Huge,
                             Fault::Zero,      Fault::Earlier,  Fault::YearsAhead};

const char* nameOf(Fault fault) {
    switch (fault) {
        case Fault::Right:
            return "right";
        case Fault::Refused:
            return "refused";
        case Fault::Hangs:
            return "hangs";
        case Fault::Status500:
            return "500";
        case Fault::NotJson:
            return "not JSON";
        case Fault::StringStamp:
            return "string";
        case Fault::Negative:
            return "negative";
        case Fault::NaNStamp:
            return "NaN";
        case Fault::Huge:
            return "huge";
        case Fault::Zero:
            return "zero";
        case Fault::Earlier:
            return "earlier than the last save";
        case Fault::YearsAhead:
            return "years ahead";
    }
    return "?";
}

// Whether the game may take the answer as its clock.
bool trusted(Fault fault) {
    return fault == Fault::Right || fault == Fault::Earlier;
}

constexpr double kEarlier = 3 * 86400.0;
constexpr double kYearsAhead = 5 * 365 * 86400.0;

// A loopback clock server that answers the way it is told, on one port for its whole life
// (refusing means the port stops listening, and listens again after).
class FaultyClock {
  public:
    FaultyClock() {
        mubtest::LoopbackSocket probe = mubtest::openLoopbackSocket(-1);
        port_ = probe.port;
        ::close(probe.fd);
        listen();
        thread_ = std::thread([this] { serve(); });
    }
    ~FaultyClock() {
        stopping_ = true;
        thread_.join();
        for (int fd : held_)
            ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }
    FaultyClock(const FaultyClock&) = delete;
    FaultyClock& operator=(const FaultyClock&) = delete;

    std::string url() const { return mubtest::loopbackUrl(port_); }

    // Answers every later request with `fault`, on a clock that reads `now` when right.
    void set(Fault fault, double now) {
        std::lock_guard lock(mutex_);
        fault_ = fault;
        now_ = now;
    }

  private:
    void listen() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
    }

    void serve() {
        while (!stopping_) {
            Fault fault;
            double now;
            {
                std::lock_guard lock(mutex_);
                fault = fault_;
                now = now_;
            }
            // Refusing: the socket stops listening (connections are refused) and keeps its
            // port, to listen again on it afterwards.
            if (fault == Fault::Refused) {
                if (!refusing_) ::shutdown(listener_, SHUT_RDWR);
                refusing_ = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (refusing_) ::listen(listener_, 16);
            refusing_ = false;
            if (fault != Fault::Hangs) {
                for (int fd : held_)
                    ::close(fd);
                held_.clear();
            }
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            const std::string head = readHead(client);
            {
                std::lock_guard lock(mutex_);
                heard_ +=
                    std::string(nameOf(fault)) + " <- " + head.substr(0, head.find('\r')) + "\n";
            }
            if (fault == Fault::Hangs) {
                held_.push_back(client);
                continue;
            }
            const std::string reply = answerFor(fault, now);
            [[maybe_unused]] const ssize_t sent =
                ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    static std::string readHead(int client) {
        std::string head;
        char chunk[1024];
        for (int tries = 0; tries < 100 && head.find("\r\n\r\n") == std::string::npos; ++tries) {
            pollfd in{client, POLLIN, 0};
            if (::poll(&in, 1, 10) <= 0) continue;
            const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            head.append(chunk, static_cast<std::size_t>(n));
        }
        return head;
    }

  public:
    std::string heard() {
        std::lock_guard lock(mutex_);
        return heard_;
    }

  private:
    static std::string answerFor(Fault fault, double now) {
        auto stamp = [](const std::string& value) {
            return "{\"data\":{\"timestamp\":" + value + "}}";
        };
        auto whole = [](double seconds) { return std::to_string(std::llround(seconds)); };
        std::string status = "200 OK";
        std::string body;
        switch (fault) {
            case Fault::Right:
                body = stamp(whole(now));
                break;
            case Fault::Status500:
                status = "500 Internal Server Error";
                body = "oops";
                break;
            case Fault::NotJson:
                body = "{\"data\":{\"timestamp\":";
                break;
            case Fault::StringStamp:
                body = stamp("\"" + whole(now) + "\"");
                break;
            case Fault::Negative:
                body = stamp("-" + whole(now));
                break;
            case Fault::NaNStamp:
                body = stamp("NaN");
                break;
            case Fault::Huge:
                body = stamp("1e300");
                break;
            case Fault::Zero:
                body = stamp("0");
                break;
            case Fault::Earlier:
                body = stamp(whole(now - kEarlier));
                break;
            case Fault::YearsAhead:
                body = stamp(whole(now + kYearsAhead));
                break;
            case Fault::Refused:
            case Fault::Hangs:
                break;
        }
        return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    std::string heard_;
    int port_ = 0;
    int listener_ = -1;
    bool refusing_ = false;
    std::vector<int> held_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    Fault fault_ = Fault::Right;
    double now_ = 1'750'000'000.0;
    std::thread thread_;
};

struct FaultTally {
    std::mutex mutex;
    long tried = 0;
    long failed = 0;
    long lost = 0;
    std::vector<std::string> failures;
};

double lastSeenOf(const json& state) {
    const json seen = state["settings"].value("LastTimeGame", json());
    return seen.is_object() ? seen.value("time", 0.0) : 0.0;
}

bool noticeShown(mubtest::DriverSession& game) {
    const json found = game.send("find NetTimeText");
    for (const json& object : found.value("objects", json::array())) {
        if (object.value("activeInHierarchy", false)) return true;
    }
    return false;
}

// Plays one game through `faults`, one start each, the game closed 10 minutes before each;
// checks every start and adds to the tally.
void playThrough(const std::vector<Fault>& faults, FaultTally& tally) {
    FaultyClock clock;
    mubtest::TempDir saves;
    double truth = 1'750'000'000.0;
    clock.set(Fault::Right, truth);
    mubtest::DriverSession game({"--save-dir", saves.path().string(), "--nettime-url", clock.url(),
                                 "--start-time", "1750000000", "--log", "off"});
    std::ostringstream story;
    long failed = 0;
    long lost = 0;
    // When the game was last seen on a right clock: no credit may pass the truth since then.
    double rightSince = truth;
    double lastSeen = 0.0;

    auto checkStart = [&](Fault fault) {
        story << nameOf(fault) << ": ";
        const json ready = game.send("ready 30");
        const json state = game.send("state");
        if (!ready.value("ok", false) || !state.value("ok", false)) {
            story << "did not start; ";
            ++failed;
            return;
        }
        const bool onNetTime = state["clock"].value("netTime", false);
        const double away = state["clock"].value("away", 0.0);
        const double seen = lastSeenOf(state);
        const bool told = noticeShown(game);
        bool bad = false;
        bool lostHere = false;
        if (onNetTime != trusted(fault)) {
            story << "net time " << onNetTime << "; ";
            bad = true;
        }
        if (told == onNetTime) {
            story << "notice " << told << " on net time " << onNetTime << "; ";
            bad = true;
        }
        if (away < 0 || away > truth - rightSince + 2.0) {
            story << "credited " << away << " s of " << truth - rightSince << "; ";
            bad = lostHere = true;
        }
        if (seen != 0.0 && seen + 1e-6 < lastSeen) {
            story << "last seen moved back by " << lastSeen - seen << " s; ";
            bad = lostHere = true;
        }
        for (const json& record : state["database"]["inventory"]) {
            if (record.value("quantity", "0").rfind('-', 0) == 0) {
                story << record.value("itemID", "") << " negative; ";
                bad = lostHere = true;
            }
        }
        if (seen != 0.0) lastSeen = std::max(lastSeen, seen);
        failed += bad ? 1 : 0;
        lost += lostHere ? 1 : 0;
        story << (bad ? "BROKEN" : "ok") << "\n";
        if (bad) story << "the server heard:\n" << clock.heard();
    };

    // The save was first played ten days ago, so a clock a few days back is still a date of
    // play: only behind the last time seen.
    game.send("ready 30");
    game.send("wait 5");
    truth += 5.0 + 10 * 86400.0;
    clock.set(Fault::Right, truth);
    game.send("restart 864000");
    game.send("ready 30");
    game.send("wait 5");
    truth += 5.0;
    rightSince = truth;
    for (const Fault fault : faults) {
        game.send("wait 1");
        truth += 1.0 + 600.0;
        clock.set(fault, truth);
        game.send("restart 600");
        checkStart(fault);
        game.send("wait 5");
        truth += 5.0;
        if (fault == Fault::Right) rightSince = truth;
    }
    game.quit();

    std::lock_guard lock(tally.mutex);
    tally.tried += static_cast<long>(faults.size());
    tally.failed += failed;
    tally.lost += lost;
    if (failed > 0 && tally.failures.size() < 10) tally.failures.push_back(story.str());
}

TEST(NetTimeFaults, NoFaultOfTheClockServerPaysTimeThatNeverPassed) {
    namespace rel = mubtest::reliability;
    // Every fault once, each followed by a right clock (so back-then-forward comes with it);
    // the long run adds random sequences.
    std::vector<std::vector<Fault>> games;
    std::vector<Fault> everyFault;
    for (const Fault fault : kFaults) {
        everyFault.push_back(fault);
        everyFault.push_back(Fault::Right);
    }
    // Three games side by side, each a third of the faults.
    const std::size_t third = (everyFault.size() + 5) / 6 * 2;
    for (std::size_t at = 0; at < everyFault.size(); at += third) {
        games.emplace_back(
            everyFault.begin() + static_cast<long>(at),
            everyFault.begin() + static_cast<long>(std::min(everyFault.size(), at + third)));
    }
    if (rel::longRun()) {
        std::mt19937_64 random(rel::seed("net-time faults"));
        const long sequences = rel::tries(0, 300);
        for (long i = 0; i < sequences; ++i) {
            std::vector<Fault> faults;
            for (int k = 0; k < 6; ++k)
                faults.push_back(kFaults[random() % std::size(kFaults)]);
            games.push_back(faults);
        }
    }

    FaultTally tally;
    const auto players = static_cast<std::size_t>(rel::workers(3, 4));
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (std::size_t p = 0; p < players; ++p) {
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < games.size(); i = next++)
                playThrough(games[i], tally);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    rel::report("net time: a misbehaving clock server", tally.tried, tally.failed, tally.lost,
                "starts, each after 10 min closed");
    std::ostringstream failures;
    for (const std::string& failure : tally.failures)
        failures << failure << "\n";
    EXPECT_EQ(tally.failed, 0) << failures.str();
    EXPECT_EQ(tally.lost, 0);
}

}  // namespace
