#pragma once

// A strip element that shows a fixed symbol goes back to it when its strip starts rolling
// (the reels of the wheel and the magic case).

namespace KepaEngine::Tools {

class IElementReset {
  public:
    virtual ~IElementReset() = default;
    // Shows the element's first symbol again.
    virtual void resetToBegin() = 0;
};

}  // namespace KepaEngine::Tools
