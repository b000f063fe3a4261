#pragma once

// EventDelegate is one call wired to a toolkit event in the editor: either a call without
// parameters, or a call with one whole-number parameter whose value is stored with it (a tab
// group fills it with the chosen index before calling). Copyable value.

#include <functional>
#include <utility>

namespace KepaEngine::Tools {

class EventDelegate {
  public:
    EventDelegate() = default;
    // A call without parameters.
    explicit EventDelegate(std::function<void()> call) : call_(std::move(call)) {}
    // A call with one int parameter, `parameter` until it is set.
    explicit EventDelegate(std::function<void(int)> call, int initial = 0)
        : parameter(initial), callInt_(std::move(call)) {}

    // Returns how many parameters the call takes (0 or 1; 0 for an empty delegate).
    int parameterCount() const { return callInt_ ? 1 : 0; }
    // Runs the call (with the stored parameter); an empty delegate does nothing.
    void Execute() const {
        if (callInt_) {
            callInt_(parameter);
        } else if (call_) {
            call_();
        }
    }

    // The value handed to a one-parameter call.
    int parameter = 0;

  private:
    std::function<void()> call_;
    std::function<void(int)> callInt_;
};

}  // namespace KepaEngine::Tools
