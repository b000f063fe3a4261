#include "timers/NetTimeSource.hpp"

#include <string>
#include <utility>

#include "engine/net/HttpClient.hpp"
#include "engine/scene/Engine.hpp"
#include "timers/TimeExtension.hpp"

namespace KepaEngine::Tools {

namespace {

// The HTTP client of one engine. As an engine extension it is destroyed with the engine,
// which cancels whatever request is still out, so no answer is ever posted to a dead engine.
class NetTimeHttp {
  public:
    explicit NetTimeHttp(engine::Engine& owner)
        : client([&owner](std::function<void()> fn) { owner.post(std::move(fn)); }) {}

    engine::HttpClient client;
};

}  // namespace

void HttpNetTimeSource::request(engine::Engine& engine, Result done) {
    std::string url = TimeExtension::netTimeUrl() + std::string(TimeExtension::kNetTimePath);
    engine::HttpHeaders headers{{"Content-Type", "application/json"}};
    engine.extension<NetTimeHttp>().client.post(
        std::move(url), "", std::move(headers), TimeExtension::netTimeTimeout(),
        [done = std::move(done)](const engine::HttpResponse& response) {
            if (!done) return;
            if (response.ok) {
                done(response.body, "");
            } else {
                done("", response.error.empty() ? "the net-time request failed" : response.error);
            }
        });
}

}  // namespace KepaEngine::Tools
