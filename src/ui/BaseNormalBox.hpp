#pragma once

// BaseNormalBox<TItem, TInfo> is a list dialog: it binds an array of records to a pool of
// entries (TItem, a BaseItem<TInfo>) made from one entry template under the attachment,
// reusing the entries it has and making more on demand, and hands each entry its record.
//
// Owns nothing but links: entries are scene objects under the attachment, made once and
// reused for the dialog's whole life; a refresh only activates, rebinds and deactivates them
// (an entry destroyed from outside is forgotten at the next refresh). The template is the
// name of a registered engine template whose tree holds a TItem.
//
// Layouts: a recycling wrap layout on the attachment gets the rows of the records and binds
// its items through WrapData; a grid or table (or the wrap layout) places the active entries
// again after every refresh. With none, the entries are still bound.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Table.hpp"
#include "engine/ui/Widget.hpp"
#include "engine/ui/WrapContent.hpp"
#include "ui/BaseItem.hpp"
#include "ui/EventOnDataItem.hpp"

namespace KepaEngine::Tools {

template <class TItem, class TInfo>
class BaseNormalBox : public engine::Component {
  public:
    // The records last given to executeInfos.
    std::vector<TInfo> datas;
    // Every entry made so far, in list order.
    std::vector<engine::Ref<TItem>> items;
    // Actions every entry of this box receives.
    std::vector<EventOnDataItem> actionWithData;
    // The parent of the entries, carrying the layout; the box's own object when unset.
    engine::Ref<engine::SceneObject> attachMent;
    // Name of the registered template new entries are made from.
    std::string templateItem;
    // A loading indicator derived dialogs show while they fetch assets.
    engine::Ref<engine::SceneObject> loading;
    // Fill the list up to limitItem entries with empty entries.
    bool createItemEmpty = false;
    // Make new entries when there are more records than entries.
    bool autoExpand = true;
    // Number of entries to fill up to when createItemEmpty is set.
    int limitItem = 10;
    // The list's scroll view (derived dialogs reset its position).
    engine::Ref<engine::ScrollView> _scrollView;
    // Running index given to entries.
    int oldIndex = 0;

    // Returns the parent of the entries.
    engine::SceneObject& AttachMent() const {
        engine::SceneObject* a = attachMent.get();
        return a != nullptr ? *a : gameObject();
    }
    void AttachMent(engine::SceneObject* value) { attachMent = value; }

    // Shows exactly these records: entries 0..n-1 active and bound (plus empty entries up to
    // limitItem with createItemEmpty), every other entry inactive. Without autoExpand only the
    // entries that exist are used.
    virtual void executeInfos(const std::vector<TInfo>& pInfo1s) {
        datas = pInfo1s;
        engine::SceneObject& attach = AttachMent();
        if (auto* wrap = attach.getComponent<engine::WrapContent>()) {
            wrap->minIndex = 1 - static_cast<int>(datas.size());
            wrap->onInitializeItem = [this](engine::SceneObject& item, int slot, int row) {
                WrapData(item, slot, row);
            };
        }

        std::vector<TInfo> working = datas;
        const std::size_t realCount = datas.size();
        if (createItemEmpty && static_cast<int>(working.size()) < limitItem) {
            working.resize(static_cast<std::size_t>(limitItem));
        }

        forgetDestroyedItems();
        oldIndex = 0;
        for (const engine::Ref<TItem>& item : items) {
            if (TItem* live = item.get()) live->gameObject().setActive(false);
        }

        const std::size_t count = std::max(working.size(), items.size());
        for (std::size_t i = 0; i < count && i < working.size(); ++i) {
            TItem* entry = i < items.size() ? items[i].get() : nullptr;
            if (entry == nullptr) {
                if (!autoExpand) continue;
                entry = makeItem(attach);
                if (entry == nullptr) continue;
            }
            entry->_indexItem = oldIndex;
            entry->gameObject().setActive(true);
            entry->setInfo(working[i]);
            if (engine::Widget* under = attach.getComponentInParent<engine::Widget>()) {
                entry->setDepth(under->depth() + 1);
            }
            if (i >= realCount && createItemEmpty) entry->empty();
            for (const EventOnDataItem& action : actionWithData)
                entry->_onData.push_back(action);
            ++oldIndex;
        }
        relayout(attach);
    }

    // Appends one record as a new entry at the end of the list.
    virtual void addMoreInfo(const TInfo& pInfo) {
        engine::SceneObject& attach = AttachMent();
        TItem* entry = makeItem(attach);
        if (entry == nullptr) return;
        entry->gameObject().setActive(true);
        entry->setInfo(pInfo);
        // The new entry follows on from the ones shown: it takes the next free index.
        entry->_indexItem = oldIndex;
        ++oldIndex;
        relayout(attach);
    }

    // Returns the entries whose objects are switched on themselves, in list order.
    std::vector<TItem*> getActiveItems() const {
        std::vector<TItem*> out;
        for (const engine::Ref<TItem>& item : items) {
            TItem* live = item.get();
            if (live != nullptr && live->gameObject().activeSelf()) out.push_back(live);
        }
        return out;
    }

    // Binds the wrap layout's `pObject` to the record of row `index1` (0, -1, -2, ... down the
    // list): index -index1, record -index1. A row without a record blanks the entry instead
    // of reading past the records.
    void WrapData(engine::SceneObject& pObject, int index, int index1) {
        (void)index;
        TItem* entry = pObject.getComponent<TItem>();
        if (entry == nullptr) return;
        const int record = -index1;
        entry->_indexItem = record;
        if (record < 0 || static_cast<std::size_t>(record) >= datas.size()) {
            entry->empty();
            return;
        }
        entry->setInfo(datas[static_cast<std::size_t>(record)]);
    }

  protected:
    BaseNormalBox() = default;

  private:
    // Makes an entry from the template under `attach` and appends it to items; nullptr
    // (logged) when the template is unknown or holds no TItem.
    TItem* makeItem(engine::SceneObject& attach) {
        engine::SceneObject* copy = engine().templates().instantiate(templateItem, &attach);
        if (copy == nullptr) return nullptr;
        TItem* entry = copy->getComponentInChildren<TItem>(true);
        if (entry == nullptr) {
            engine::log().error("list entry template {} has no entry component", templateItem);
            copy->destroy();
            return nullptr;
        }
        items.push_back(engine::Ref<TItem>(entry));
        return entry;
    }

    void forgetDestroyedItems() {
        std::erase_if(items, [](const engine::Ref<TItem>& item) {
            return item.get() == nullptr || item->isBeingDestroyed() ||
                   item->gameObject().isBeingDestroyed();
        });
    }

    // Switches the grid (or else the table) on and places the active entries again.
    static void relayout(engine::SceneObject& attach) {
        if (auto* grid = attach.getComponent<engine::Grid>()) {
            grid->setEnabled(true);
        } else if (auto* table = attach.getComponent<engine::Table>()) {
            table->setEnabled(true);
        }
        for (engine::Layout* layout : attach.getComponents<engine::Layout>())
            layout->reposition();
    }
};

}  // namespace KepaEngine::Tools
