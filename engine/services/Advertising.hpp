#pragma once

// Advertising: the outside service that loads and plays rewarded advertisements (watched for
// a reward, with a placement name) and interstitial ones (shown between screens). The game
// asks through this interface only; a backend talks to an advertising network, or plays the
// game's own house advertisements (HouseAdPlayer, the default).
//
// Contract for every backend:
//  - request() starts loading one advertisement of a kind; it is loaded some time later, or
//    never (no fill). isLoaded() tells.
//  - show() puts a loaded one on screen and returns true, or returns false (none loaded, one
//    already on screen) and nothing else happens.
//  - Every advertisement shown ends exactly once; the end listener hears it on the main
//    thread, in a later frame than show(): the kind, the network, the placement, and whether
//    it was watched to the end (an interstitial always counts as completed).
//  - Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;

enum class AdKind { Rewarded, Interstitial };

// Returns the kind's name as logs and scripts show it ("rewarded", "interstitial").
std::string_view adKindName(AdKind kind);

class Advertising {
  public:
    using Ended = std::function<void(AdKind kind, const std::string& network,
                                     const std::string& placement, bool completed)>;

    virtual ~Advertising() = default;

    // Returns the backend of `engine`, making the house player on first use.
    static Advertising& of(Engine& engine);
    // Returns the backend of `engine` made so far, or nullptr.
    static Advertising* find(const Engine& engine);
    // Replaces the backend of `engine`.
    static void install(Engine& engine, std::unique_ptr<Advertising> backend);
    // Returns the default backend: a HouseAdPlayer.
    static std::unique_ptr<Advertising> makeDefault(Engine& engine);

    // Starts the service; nothing loads before.
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    // Starts loading one advertisement of `kind` (nothing when one is loaded or loading).
    virtual void request(AdKind kind) = 0;
    // Tells whether one of `kind` is loaded and can be shown now.
    virtual bool isLoaded(AdKind kind) const = 0;
    // Shows a loaded advertisement of `kind` for `placement`; false when none could be shown.
    virtual bool show(AdKind kind, const std::string& placement) = 0;
    // Tells whether an advertisement is on screen.
    virtual bool isShowing() const = 0;

    // Sets the one listener of advertisement ends (empty: nobody listens).
    void setEndListener(Ended listener) { ended_ = std::move(listener); }

  protected:
    // Tells the listener, if any, of an end; backends call it on the main thread.
    void tellEnded(AdKind kind, const std::string& network, const std::string& placement,
                   bool completed) {
        if (ended_) ended_(kind, network, placement, completed);
    }

  private:
    Ended ended_;
};

}  // namespace engine
