#pragma once

// The progress of one asynchronous scene load, shared between the engine and whoever asked
// for it. It moves forward over the frames after the request; the scene is swapped at the
// end of the last of them, then isDone() turns true and onCompleted runs once.

#include <functional>
#include <string>

namespace engine {

class SceneLoadOperation {
  public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    // Returns how far the load is, from 0 (asked) to 1 (done).
    float progress() const { return progress_; }
    // Tells whether the load has ended (loaded, or failed for an unknown scene).
    bool isDone() const { return done_; }
    // Tells whether the load ended without loading anything (unknown scene name).
    bool failed() const { return failed_; }
    // Returns the name of the scene being loaded.
    const std::string& sceneName() const { return sceneName_; }

    // Runs once on the main thread when the load is done; set it right after asking.
    std::function<void()> onCompleted;

    // Moves the progress forward; for the engine.
    void setProgress(float p) { progress_ = p; }
    // Ends the operation and runs onCompleted; for the engine.
    void complete(bool failed) {
        if (done_) return;
        done_ = true;
        failed_ = failed;
        if (!failed) progress_ = 1.0f;
        if (onCompleted) onCompleted();
    }

  private:
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace engine
