#pragma once

// Where the game gets its trusted clock: a NetTimeSource answers one net-time request at a
// time with the endpoint's response text, or with an error text.
//
// The game asks through TimeExtension::GetNetTime, which uses the installed source (see
// TimeExtension::setNetTimeSource) or, by default, HttpNetTimeSource. The driver installs its
// own source to answer requests the way a script asks (on time, late, never, or with rubbish).
//
// Contract for every source:
//  - request() returns at once; `done` is called exactly once, later, on the main thread of
//    `engine` (a posted function, a routine, a frame hook), never inside request() itself,
//    so the caller has finished its own start-up before the answer lands.
//  - `done(text, "")` hands over the response body as it came; `done("", error)` a failure
//    with a non-empty reason. Judging the body (JSON, members, values) is the caller's job.
//  - A source may outlive the engine it was asked from; it must then drop the request
//    without calling `done` (the HTTP one does, because its client dies with the engine).

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace KepaEngine::Tools {

class NetTimeSource {
  public:
    // Receives the response text (error empty) or the reason of a failure (text empty).
    using Result = std::function<void(const std::string& text, const std::string& error)>;

    virtual ~NetTimeSource() = default;

    // Starts one request on behalf of `engine`; see the class comment for how `done` is called.
    virtual void request(engine::Engine& engine, Result done) = 0;
};

// The real one: an HTTP POST to TimeExtension::netTimeUrl() + "/gettime/gettime" with an
// empty body, "Content-Type: application/json" and TimeExtension::netTimeTimeout() seconds
// to answer, sent through one engine::HttpClient per engine (an engine extension, so its
// threads end with the engine and no answer reaches a dead game). A refused connection, a
// timeout or a non-2xx status is a failure.
class HttpNetTimeSource final : public NetTimeSource {
  public:
    void request(engine::Engine& engine, Result done) override;
};

}  // namespace KepaEngine::Tools
