#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Header lines of a request or an answer, in order; names compare without case on the wire.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One request for HttpClient: what to send, where, and how long the caller will wait.
struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // "http://host[:port]/path[?query]" (or https)
    HttpHeaders headers;
    std::string body;
    double timeoutSeconds = 5.0;  // the whole request, connect included; must be > 0
};

// The outcome of one request, as the completion callback sees it.
struct HttpResponse {
    bool ok = false;    // true only for an answer with a 2xx status
    int status = 0;     // the HTTP status, 0 when no answer arrived
    std::string body;   // the answer's body, also for a non-2xx status
    std::string error;  // why it failed; empty when ok
    HttpHeaders headers;
};

}  // namespace engine
