#pragma once

namespace KepaEngine::Tools {

// The limits a design-time float range may take (an editor hint kept as plain data; nothing
// enforces it at run time).
struct MinMaxRangeAttribute {
    float minLimit = 0.0f;
    float maxLimit = 1.0f;
};

}  // namespace KepaEngine::Tools
