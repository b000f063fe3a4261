#pragma once

// The outside services as a script plays them: the house-advertisement player, the test
// store and the remote configuration of each game the driver starts. What a script sets
// (whether advertisements load, how long a load takes, the values the remote configuration
// serves) holds over restarts: it is put on every new engine before the game starts. What
// the next advertisement or purchase does is for the running game only.
//
// Without a services URL the remote configuration is the driver's own (`remote KEY VALUE`,
// `remote fail`); with one (--nettime-url, the game's services server) it is fetched over
// HTTP and the server's answers are its own. Main thread only.

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "Command.hpp"

namespace engine {
class Engine;
}

namespace mubdriver {

class DriverServices {
  public:
    // `servicesUrl`: the game's services server, or empty for the driver's own answers.
    explicit DriverServices(std::string servicesUrl);

    // Puts what the script set on a new engine, before the game starts in it.
    void prepare(engine::Engine& engine) const;

    // `ads`, `ads ready on|off`, `ads next complete|skip`, `ads load-delay SECONDS`.
    nlohmann::json ads(engine::Engine& engine, const Command& command);
    // `iap`, `iap next complete|fail`, `iap buy PRODUCT` (a purchase asked as a dialog asks it).
    nlohmann::json iap(engine::Engine& engine, const Command& command);
    // `remote`, `remote KEY VALUE`, `remote fail`, `remote ok`.
    nlohmann::json remote(engine::Engine& engine, const Command& command);

  private:
    std::string servicesUrl_;
    bool adsFill_ = true;
    double loadDelay_ = 2.0;
    std::map<std::string, std::string> remoteValues_;
    bool remoteFailing_ = false;
    // The game's answers to `iap buy`, in the order they came, over the whole run.
    nlohmann::json answered_ = nlohmann::json::array();
};

}  // namespace mubdriver
