#include "core/KpEventManager.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/scene/Engine.hpp"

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

// One bus: an engine's extension, or the process-wide one used without an engine. Every bus
// alive is listed, so a listener going away finds the bus it is on whichever engine is current.
class EngineEventBus {
  public:
    explicit EngineEventBus(engine::Engine& /*engine*/) : EngineEventBus() {}
    EngineEventBus() { all().push_back(this); }
    EngineEventBus(const EngineEventBus&) = delete;
    EngineEventBus& operator=(const EngineEventBus&) = delete;
    ~EngineEventBus() { std::erase(all(), this); }

    // Never destroyed: listeners that outlive static destruction (a static test fixture, say)
    // still find a valid list on their way out.
    static std::vector<EngineEventBus*>& all() {
        static auto* buses = new std::vector<EngineEventBus*>;
        return *buses;
    }

    Map map;
};

// Returns the bus of the current engine (none when it has never had a subscription and
// `make` is false), or the process-wide bus without an engine.
Map* currentMap(bool make) {
    if (engine::Engine* current = engine::Engine::current()) {
        EngineEventBus* bus =
            make ? &current->extension<EngineEventBus>() : current->findExtension<EngineEventBus>();
        return bus != nullptr ? &bus->map : nullptr;
    }
    static auto* withoutEngine = new EngineEventBus;
    return &withoutEngine->map;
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
    Map* map = currentMap(false);
    if (map == nullptr) return;
    auto it = map->find(type);
    if (it == map->end()) return;
    List& list = it->second;
    ++list.raising;
    map_ = map;
    list_ = &list;
    count_ = list.slots.size();
}

KpEventManager::Raise::~Raise() {
    if (list_ == nullptr) return;
    List& list = *static_cast<List*>(list_);
    if (--list.raising > 0) return;
    std::erase_if(list.slots, [](const Slot& s) { return s.listener == nullptr; });
    Map& map = *static_cast<Map*>(map_);
    dropIfUnused(map, map.find(type_));
}

KpEventListenerBase* KpEventManager::Raise::at(std::size_t i) const {
    // Slots are only blanked, never removed, while this raise runs, so i < count_ stays valid.
    return static_cast<List*>(list_)->slots[i].listener;
}

void KpEventManager::add(std::type_index type, KpEventListenerBase* listener,
                         const void* identity) {
    List& list = (*currentMap(true))[type];
    for (const Slot& s : list.slots) {
        if (s.listener == listener) return;
    }
    list.slots.push_back(Slot{listener, identity});
    ++list.live;
}

void KpEventManager::remove(std::type_index type, const KpEventListenerBase* listener) {
    for (EngineEventBus* bus : EngineEventBus::all()) {
        auto it = bus->map.find(type);
        if (it == bus->map.end()) continue;
        if (takeOut(it->second, listener)) dropIfUnused(bus->map, it);
    }
}

bool KpEventManager::exists(std::type_index type, const void* identity) {
    const Map* map = currentMap(false);
    if (map == nullptr) return false;
    auto it = map->find(type);
    if (it == map->end()) return false;
    return std::any_of(it->second.slots.begin(), it->second.slots.end(),
                       [identity](const Slot& s) { return s.identity == identity; });
}

void KpEventManager::forget(const KpEventListenerBase* listener) {
    for (EngineEventBus* bus : EngineEventBus::all()) {
        Map& map = bus->map;
        for (auto it = map.begin(); it != map.end();) {
            auto next = std::next(it);
            if (takeOut(it->second, listener)) dropIfUnused(map, it);
            it = next;
        }
    }
}

bool KpEventManager::HasEntry(std::type_index type) {
    return ListenerCount(type) > 0;
}

std::size_t KpEventManager::ListenerCount(std::type_index type) {
    const Map* map = currentMap(false);
    if (map == nullptr) return 0;
    auto it = map->find(type);
    return it == map->end() ? 0 : it->second.live;
}

void KpEventManager::Clear() {
    Map* map = currentMap(false);
    if (map == nullptr) return;
    for (auto it = map->begin(); it != map->end();) {
        auto next = std::next(it);
        List& list = it->second;
        for (Slot& s : list.slots)
            s = Slot{nullptr, nullptr};
        list.live = 0;
        dropIfUnused(*map, it);
        it = next;
    }
}

}  // namespace KepaEngine::Tools
