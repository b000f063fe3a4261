#pragma once

// BaseItem<TInfo> is the base of every list entry: the record it shows, its index in its
// list, up to three actions that pass the record on (bound to the entry's buttons), and a way
// to lift all its widgets above the dialog they are shown in.
//
// TInfo is the record type: default-constructible (empty entries get a fresh record) and
// copyable (actions receive a copy in a std::any; records are small values or pointers to
// catalogue and save objects owned elsewhere). Entry types override setInfo (calling the
// base first, then filling their labels and icons) and often empty().

#include <any>
#include <cstddef>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Widget.hpp"
#include "ui/EventOnDataItem.hpp"

namespace KepaEngine::Tools {

template <class TInfo>
class BaseItem : public engine::Component {
  public:
    // The depth the first setDepth always applies over.
    static constexpr int kNoDepth = 999999;

    // The record this entry shows.
    TInfo _info{};
    // The entry's actions; positions 0, 1 and 2 are run by onExecuteFirst/Second/Third.
    std::vector<EventOnDataItem> _onData;
    // The entry's index in its list (set by the list dialog).
    int _indexItem = 0;
    // The depth last applied by setDepth.
    int cacheDepth = kNoDepth;

    // Blanks the text of every label under the entry, hidden ones included.
    virtual void empty() {
        for (engine::Label* label : gameObject().getComponentsInChildren<engine::Label>(true))
            label->setText("");
    }
    // Stores the record the entry shows.
    virtual void setInfo(const TInfo& pInfo) { _info = pInfo; }
    // Raises action `index` with the record; an index past the actions does nothing.
    virtual void onExecute(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= _onData.size()) return;
        // A copy: a listener may refresh the list and so rebind this very entry.
        const EventOnDataItem action = _onData[static_cast<std::size_t>(index)];
        action.Invoke(std::any(_info));
    }
    virtual void onExecuteFirst() { onExecute(0); }
    virtual void onExecuteSecond() { onExecute(1); }
    virtual void onExecuteThird() { onExecute(2); }

    // Shifts every widget under the entry (hidden ones included), keeping their order, so the
    // lowest lies on `depth`; never lowers an entry already at or above it, and does nothing
    // when `depth` is the one applied last.
    void setDepth(int depth) {
        if (depth == cacheDepth) return;
        cacheDepth = depth;
        const auto widgets = gameObject().getComponentsInChildren<engine::Widget>(true);
        int lowest = 99999;
        for (const engine::Widget* w : widgets) {
            if (w->depth() < lowest) lowest = w->depth();
        }
        if (widgets.empty() || lowest >= depth) return;
        for (engine::Widget* w : widgets)
            w->setDepth(w->depth() + (depth - lowest));
    }
};

}  // namespace KepaEngine::Tools
