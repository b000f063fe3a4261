#pragma once

namespace KepaEngine::Tools {

// What a loading screen offers to asset loads that must finish before it goes away: its
// progress and a counter of outside holds. The scene loader implements it and registers itself
// with AssetLoading::setLoadBlocker; the loading screen completes only once the counter is
// back to 0 or below.
class LoadBlocker {
  public:
    virtual ~LoadBlocker() = default;

    // Returns the loading progress so far (1 or more once everything it waits for is in).
    virtual float loaderProgress() const = 0;
    // Returns the number of outside holds.
    virtual int blockCount() const = 0;
    // Sets the number of outside holds.
    virtual void setBlockCount(int count) = 0;
};

}  // namespace KepaEngine::Tools
