#include "core/KpEventManager.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace KepaEngine::Tools {

namespace {

struct Slot {
    KpEventListenerBase* listener;  // nullptr once removed during a raise
    const void* identity;           // the whole object, for SubscriptionExists
};

struct List {
    std::vector<Slot> slots;
    std::size_t live = 0;  // slots still holding a listener
    int raising = 0;       // raises of this type now walking the list
};

using Map = std::unordered_map<std::type_index, List>;

// Never destroyed: listeners that outlive static destruction (a static test fixture, say)
// still unsubscribe from a valid map on their way out.
Map& subscribers() {
    static Map* map = new Map;
    return *map;
}

// Takes listener out of list: blanks its slot while a raise walks the list (so indices held
// by the raise stay valid), erases it otherwise. Returns whether it was there.
bool takeOut(List& list, const KpEventListenerBase* listener) {
    auto it = std::find_if(list.slots.begin(), list.slots.end(),
                           [listener](const Slot& s) { return s.listener == listener; });
    if (it == list.slots.end()) return false;
    if (list.raising > 0) {
        *it = Slot{nullptr, nullptr};
    } else {
        list.slots.erase(it);
    }
    --list.live;
    return true;
}

// Drops the entry of type when nobody listens and no raise holds it.
void dropIfUnused(Map& map, Map::iterator it) {
    if (it->second.live == 0 && it->second.raising == 0) map.erase(it);
}

}  // namespace

KpEventListenerBase::~KpEventListenerBase() {
    KpEventManager::forget(this);
}

KpEventManager::Raise::Raise(std::type_index type) : type_(type) {
    Map& map = subscribers();
    auto it = map.find(type);
    if (it == map.end()) return;
    List& list = it->second;
    ++list.raising;
    list_ = &list;
    count_ = list.slots.size();
}

KpEventManager::Raise::~Raise() {
    if (list_ == nullptr) return;
    List& list = *static_cast<List*>(list_);
    if (--list.raising > 0) return;
    std::erase_if(list.slots, [](const Slot& s) { return s.listener == nullptr; });
    Map& map = subscribers();
    dropIfUnused(map, map.find(type_));
}

KpEventListenerBase* KpEventManager::Raise::at(std::size_t i) const {
    // Slots are only blanked, never removed, while this raise runs, so i < count_ stays valid.
    return static_cast<List*>(list_)->slots[i].listener;
}

void KpEventManager::add(std::type_index type, KpEventListenerBase* listener,
                         const void* identity) {
    List& list = subscribers()[type];
    for (const Slot& s : list.slots) {
        if (s.listener == listener) return;
    }
    list.slots.push_back(Slot{listener, identity});
    ++list.live;
}

void KpEventManager::remove(std::type_index type, const KpEventListenerBase* listener) {
    Map& map = subscribers();
    auto it = map.find(type);
    if (it == map.end()) return;
    if (takeOut(it->second, listener)) dropIfUnused(map, it);
}

bool KpEventManager::exists(std::type_index type, const void* identity) {
    const Map& map = subscribers();
    auto it = map.find(type);
    if (it == map.end()) return false;
    return std::any_of(it->second.slots.begin(), it->second.slots.end(),
                       [identity](const Slot& s) { return s.identity == identity; });
}

void KpEventManager::forget(const KpEventListenerBase* listener) {
    Map& map = subscribers();
    for (auto it = map.begin(); it != map.end();) {
        auto next = std::next(it);
        if (takeOut(it->second, listener)) dropIfUnused(map, it);
        it = next;
    }
}

bool KpEventManager::HasEntry(std::type_index type) {
    return ListenerCount(type) > 0;
}

std::size_t KpEventManager::ListenerCount(std::type_index type) {
    const Map& map = subscribers();
    auto it = map.find(type);
    return it == map.end() ? 0 : it->second.live;
}

void KpEventManager::Clear() {
    Map& map = subscribers();
    for (auto it = map.begin(); it != map.end();) {
        auto next = std::next(it);
        List& list = it->second;
        for (Slot& s : list.slots)
            s = Slot{nullptr, nullptr};
        list.live = 0;
        dropIfUnused(map, it);
        it = next;
    }
}

}  // namespace KepaEngine::Tools
