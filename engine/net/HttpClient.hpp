#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpMessage.hpp"

namespace engine {

// Sends HTTP requests off the main thread and hands each answer back through the caller's
// poster, so completions run where the game runs (the main thread, between frames).
//
// Owns one worker thread per running request and one watchdog thread that enforces the
// deadlines. Contract:
//  - Every request ends in exactly one completion: the answer, or a failure (refused
//    connection, no answer, non-2xx status, bad URL). A non-2xx answer is a failure with its
//    status and body kept.
//  - The completion is posted no later than the request's timeout after send(), whatever the
//    server does (accepts and never answers, answers byte by byte...): the watchdog posts the
//    failure at the deadline and cuts the connection.
//  - The poster is called from worker threads; it must be thread-safe and must not block.
//    Without a poster the completion runs on the worker thread itself.
//  - Destroying the client cancels everything: no completion runs afterwards, even one that
//    was already posted (it finds the client gone and does nothing), and the destructor
//    returns within about half a second, whatever the network is doing. It must run on the
//    thread that runs the posted completions.
class HttpClient {
  public:
    // Hands a function to the thread that should run it (e.g. the engine's post).
    using Poster = std::function<void(std::function<void()>)>;
    // Receives the outcome of one request.
    using Completion = std::function<void(const HttpResponse&)>;

    // Makes a client that delivers completions through `poster`.
    explicit HttpClient(Poster poster);
    // Cancels every request (see the class comment) and stops the threads.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts `request`; `done` gets the outcome through the poster. A timeout that is not a
    // positive number of seconds fails the request at once (still through the poster).
    void send(HttpRequest request, Completion done);
    // Starts a POST of `body` to `url`, waiting at most `timeoutSeconds`.
    void post(std::string url, std::string body, HttpHeaders headers, double timeoutSeconds,
              Completion done);
    // Starts a GET of `url`, waiting at most `timeoutSeconds`.
    void get(std::string url, HttpHeaders headers, double timeoutSeconds, Completion done);

    // Returns how many requests have not had their outcome posted yet.
    std::size_t pending() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
