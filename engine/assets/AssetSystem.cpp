/*
 * Loads assets by address, at once or through a reader thread, and shares them through a cache. An
 * asynchronous request enters at start(), which joins an existing wait or submits a job; a pump
 * posted to the engine collects results, and complete() prepares, caches and delivers them.
 * Atlases go through loadMembers() first, which waits for their members. The maps have no lock, so
 * calls and pumps must share one thread, and callbacks may call back in.
 */
#include "engine/assets/AssetSystem.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetReader.hpp"
#include "engine/assets/AssetReference.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Templates.hpp"

namespace engine {

namespace {

// makeJob() skips the read when an entry names no file, leaving the bytes empty. Throwing here
// gives a clear error instead of an empty text or a JSON parse error.
std::string textOf(const AssetSource& source) {
    if (source.entry.file.empty()) throw std::runtime_error("the manifest names no file");
    return source.bytes;
}

std::shared_ptr<Asset> decodeText(const AssetSource& source) {
    return std::make_shared<TextAsset>(textOf(source));
}

std::shared_ptr<Asset> decodeJson(const AssetSource& source) {
    // parse() throws with the line and column of the first fault, which is what we report.
    return std::make_shared<JsonAsset>(nlohmann::json::parse(textOf(source)));
}

// Checks only that a name is given, since this may run on the loading thread; whether it is
// registered is left to the finish step.
std::shared_ptr<Asset> decodeTemplate(const AssetSource& source) {
    auto it = source.entry.settings.find("template");
    if (it == source.entry.settings.end() || !it->is_string() || it->get<std::string>().empty()) {
        throw std::runtime_error("a template asset needs a \"template\" name");
    }
    return std::make_shared<TemplateAsset>(it->get<std::string>());
}

std::shared_ptr<Asset> decodeAtlas(const AssetSource& source) {
    // The list may sit in its own file or, for a short one, in the manifest entry itself.
    nlohmann::json doc =
        source.entry.file.empty() ? source.entry.settings : nlohmann::json::parse(source.bytes);
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_array()) {
        throw std::runtime_error("an atlas needs a \"sprites\" array of addresses");
    }
    std::vector<std::string> addresses;
    for (const auto& address : *sprites) {
        if (!address.is_string()) {
            throw std::runtime_error("an atlas's \"sprites\" must all be address strings");
        }
        addresses.push_back(address.get<std::string>());
    }
    return std::make_shared<AtlasAsset>(std::move(addresses));
}

}  // namespace

// Held by shared pointer so that a posted pump can keep a weak one and do nothing if the system
// has gone.
struct AssetSystem::Core : std::enable_shared_from_this<Core> {
    explicit Core(Engine& e) : engine(e) {}

    Engine& engine;
    AssetManifest manifest;
    std::unordered_map<std::string, AssetKind> kinds;
    std::unordered_map<std::string, std::filesystem::path> roots;
    // Holds strong references, so an asset stays loaded until release() drops it. An atlas is
    // entered only after its members are set.
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    // Addresses in flight and everyone waiting on each; an address is in here from the first
    // request until its delivery.
    std::unordered_map<std::string, std::vector<Callback>> waiting;
    // Failures found before any read (unknown address...), delivered at the next pump like
    // any other result so callers see one schedule.
    std::vector<AssetResult> ready;
    std::size_t readsOut = 0;  // jobs submitted and not yet collected
    bool deterministic = false;
    bool pumpScheduled = false;
    // Declared last so it is destroyed first: its thread stops before the rest goes away.
    AssetReader reader;

    // Works out the job for `address`; returns false with `error` set when there is none.
    bool makeJob(const std::string& address, AssetReader::Job& job, std::string& error) const {
        const AssetEntry* entry = manifest.find(address);
        if (!entry) {
            error = fmt::format("unknown asset address \"{}\"", address);
            return false;
        }
        auto kind = kinds.find(entry->kind);
        if (kind == kinds.end()) {
            error =
                fmt::format("asset \"{}\": kind \"{}\" is not registered", address, entry->kind);
            return false;
        }
        // Entry and decoder are copied, so the reader thread never looks into the manifest or the
        // kind table, which may change meanwhile.
        job.entry = *entry;
        job.decode = kind->second.decode;
        // A kind that reads files still skips the read when the entry names none: an atlas listing
        // its sprites in the manifest is decoded from its settings and needs no root folder.
        job.readsFile = kind->second.readsFile && !entry->file.empty();
        if (job.readsFile) {
            auto root = roots.find(entry->root);
            if (root == roots.end()) {
                error = fmt::format("asset \"{}\": root folder \"{}\" is not set", address,
                                    entry->root);
                return false;
            }
            job.path = root->second / entry->file;
        }
        return true;
    }

    // A cache hit calls back before returning; other outcomes, an unknown address included, arrive
    // in a later pump. Callers must cope with both.
    void start(const std::string& address, Callback done) {
        if (auto hit = cache.find(address); hit != cache.end()) {
            if (done) done(AssetResult{address, hit->second, {}});
            return;
        }
        // Two requests for one address give one job and two callbacks: the second finds the slot
        // present and only adds itself. An empty callback is stored too, and deliver() skips it.
        auto [slot, fresh] = waiting.try_emplace(address);
        slot->second.push_back(std::move(done));
        if (!fresh) return;
        AssetReader::Job job;
        std::string error;
        if (!makeJob(address, job, error)) {
            ready.push_back(AssetResult{address, nullptr, std::move(error)});
        } else {
            reader.submit(std::move(job));
            ++readsOut;
        }
        schedulePump();
    }

    // Keeps at most one pump posted, however many loads start before it runs.
    void schedulePump() {
        if (pumpScheduled) return;
        pumpScheduled = true;
        engine.post([weak = weak_from_this()] {
            if (auto core = weak.lock()) core->pump();
        });
    }

    void pump() {
        // Cleared first so loads started by callbacks during this pump can post the next one.
        pumpScheduled = false;
        // Waiting here makes all reads submitted so far land in this pump, so delivery doesn't
        // depend on disk timing.
        if (deterministic) reader.waitIdle();
        std::vector<AssetResult> results;
        // Taken out before delivery, because a callback may start a load that fails at once and
        // adds to ready; that one waits for the next pump.
        results.swap(ready);
        auto read = reader.collect();
        readsOut -= read.size();
        for (auto& r : read)
            results.push_back(std::move(r));
        for (auto& result : results)
            complete(std::move(result));
        if (readsOut > 0) schedulePump();
    }

    // Stamps identity and runs the kind's main-thread step; returns the error, or empty.
    std::string prepare(const std::string& address, Asset& asset) {
        // Looked up again because the manifest may have changed since the job was made; the
        // identity comes from the entry as it is now.
        const AssetEntry* entry = manifest.find(address);
        if (!entry) return fmt::format("asset \"{}\" left the manifest while loading", address);
        asset.setIdentity(entry->address, entry->kind, entry->labels);
        // A name the decoder set itself wins over the manifest's.
        if (asset.name().empty()) asset.setName(entry->name);
        auto kind = kinds.find(entry->kind);
        if (kind != kinds.end() && kind->second.finish) {
            try {
                kind->second.finish(asset);
            } catch (const std::exception& e) {
                return fmt::format("asset \"{}\": {}", address, e.what());
            }
        }
        return {};
    }

    // Checks an atlas lists no atlas: nesting would let two atlases wait on each other.
    std::string checkMembers(const AtlasAsset& atlas) const {
        for (const auto& member : atlas.addresses()) {
            const AssetEntry* entry = manifest.find(member);
            // A member missing from the manifest passes here and fails later in makeJob() as an
            // unknown address.
            if (entry && entry->kind == "atlas") {
                return fmt::format("atlas \"{}\" lists another atlas, \"{}\"", atlas.address(),
                                   member);
            }
        }
        return {};
    }

    void complete(AssetResult result) {
        if (result.ok()) {
            // A synchronous load may have got there first; everyone shares that one.
            if (auto hit = cache.find(result.address); hit != cache.end()) {
                result.asset = hit->second;
                deliver(result);
                return;
            }
            result.error = prepare(result.address, *result.asset);
        }
        if (!result.error.empty()) {
            result.asset.reset();
            deliver(result);
            return;
        }
        if (auto atlas = std::dynamic_pointer_cast<AtlasAsset>(result.asset)) {
            // Not cached yet: its address stays in waiting until the members are in, so further
            // requests for the atlas join the same wait.
            loadMembers(std::move(atlas));
            return;
        }
        cache[result.address] = result.asset;
        deliver(result);
    }

    // Starts members through the ordinary start() path and finishes the atlas when the last one
    // reports. prepare() must have run first, since the atlas is delivered and cached under its
    // stamped address.
    void loadMembers(std::shared_ptr<AtlasAsset> atlas) {
        if (std::string error = checkMembers(*atlas); !error.empty()) {
            deliver(AssetResult{atlas->address(), nullptr, std::move(error)});
            return;
        }
        struct Gather {
            std::vector<std::shared_ptr<Asset>> members;
            std::size_t left = 0;
            std::string error;
        };
        auto gather = std::make_shared<Gather>();
        gather->members.resize(atlas->addresses().size());
        // Set to the full count before any member starts, as cached members report at once. With
        // three members, two cached, the loop takes it to 1 and the third arrival to 0.
        gather->left = atlas->addresses().size();
        auto finishAtlas = [this, atlas, gather] {
            if (!gather->error.empty()) {
                deliver(
                    AssetResult{atlas->address(), nullptr,
                                fmt::format("atlas \"{}\": {}", atlas->address(), gather->error)});
                return;
            }
            atlas->setMembers(std::move(gather->members));
            cache[atlas->address()] = atlas;
            deliver(AssetResult{atlas->address(), atlas, {}});
        };
        if (gather->left == 0) {
            finishAtlas();
            return;
        }
        // Copied: a member callback may run at once and the atlas's address list must not
        // be walked while it is being delivered.
        const auto addresses = atlas->addresses();
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            // Stored by index, so members keep the listed order whatever order they arrive in.
            // After a failure the others are still waited for, and the first error is reported.
            start(addresses[i], [gather, i, finishAtlas](const AssetResult& member) {
                if (member.ok()) {
                    gather->members[i] = member.asset;
                } else if (gather->error.empty()) {
                    gather->error = member.error;
                }
                if (--gather->left == 0) finishAtlas();
            });
        }
    }

    void deliver(const AssetResult& result) {
        if (!result.ok()) log().warn("{}", result.error);
        auto it = waiting.find(result.address);
        if (it == waiting.end()) return;
        // Taken out of the map before any call, since a callback may request the same address
        // again: after a success it hits the cache, after a failure it starts a new attempt.
        auto callbacks = std::move(it->second);
        waiting.erase(it);
        for (auto& callback : callbacks) {
            if (callback) callback(result);
        }
    }

    // Does the whole load on the calling thread and leaves waiting alone; a read already in flight
    // for the address later picks up the cached asset in complete(). Failures aren't cached, so
    // the next call tries again.
    AssetResult loadNow(const std::string& address) {
        if (auto hit = cache.find(address); hit != cache.end()) {
            return AssetResult{address, hit->second, {}};
        }
        AssetReader::Job job;
        AssetResult result{address, nullptr, {}};
        if (!makeJob(address, job, result.error)) {
            log().warn("{}", result.error);
            return result;
        }
        result = AssetReader::run(job);
        if (result.ok()) result.error = prepare(address, *result.asset);
        if (result.error.empty()) {
            if (auto atlas = std::dynamic_pointer_cast<AtlasAsset>(result.asset)) {
                result.error = checkMembers(*atlas);
                std::vector<std::shared_ptr<Asset>> members;
                for (const auto& member : atlas->addresses()) {
                    if (!result.error.empty()) break;
                    // Recurses one level at most, because checkMembers() has turned away atlas
                    // members. Members loaded before a failure stay cached.
                    AssetResult got = loadNow(member);
                    if (!got.ok()) {
                        result.error = fmt::format("atlas \"{}\": {}", address, got.error);
                    }
                    members.push_back(got.asset);
                }
                if (result.error.empty()) atlas->setMembers(std::move(members));
            }
        }
        if (!result.error.empty()) {
            result.asset.reset();
            log().warn("{}", result.error);
            return result;
        }
        cache[address] = result.asset;
        return result;
    }
};

AssetSystem::AssetSystem(Engine& engine) : core_(std::make_shared<Core>(engine)) {
    registerKind("text", AssetKind{decodeText, {}, true});
    registerKind("json", AssetKind{decodeJson, {}, true});
    registerKind("atlas", AssetKind{decodeAtlas, {}, true});
    registerKind("template",
                 AssetKind{decodeTemplate,
                           [&engine](Asset& asset) {
                               // The cast relies on decodeTemplate(), registered alongside, making
                               // nothing but a TemplateAsset.
                               auto& t = static_cast<TemplateAsset&>(asset);
                               if (!engine.templates().has(t.templateName())) {
                                   throw std::runtime_error(fmt::format(
                                       "no template named \"{}\" is registered", t.templateName()));
                               }
                           },
                           false});
}

// Callbacks still waiting are dropped uncalled, and the reader's destructor blocks until a decode
// in progress ends.
AssetSystem::~AssetSystem() = default;

// Takes effect for later requests; jobs already submitted keep the path they were given.
void AssetSystem::setRoot(const std::string& name, std::filesystem::path folder) {
    core_->roots[name] = std::move(folder);
}

bool AssetSystem::useContentFolder(const std::filesystem::path& folder) {
    setRoot("content", folder);
    return loadManifest(folder / "assets.json");
}

bool AssetSystem::loadManifest(const std::filesystem::path& file) {
    std::vector<std::string> errors;
    bool good = core_->manifest.loadFile(file, errors);
    for (const auto& error : errors)
        log().error("{}", error);
    return good;
}

AssetManifest& AssetSystem::manifest() {
    return core_->manifest;
}

// A job already submitted keeps its old decoder but gets whichever finish step is registered when
// it completes.
void AssetSystem::registerKind(const std::string& name, AssetKind kind) {
    core_->kinds[name] = std::move(kind);
}

bool AssetSystem::hasKind(const std::string& name) const {
    return core_->kinds.contains(name);
}

void AssetSystem::setDeterministic(bool deterministic) {
    core_->deterministic = deterministic;
}

void AssetSystem::load(const std::string& address, Callback done) {
    core_->start(address, std::move(done));
}

void AssetSystem::load(const AssetReference& reference, Callback done) {
    if (reference.isLoaded()) {
        if (done) done(AssetResult{reference.address(), reference.asset(), {}});
        return;
    }
    // If the caller's reference gets a new address meanwhile, the result lands in the old slot and
    // the new one stays empty.
    core_->start(reference.address(),
                 [target = reference, done = std::move(done)](const AssetResult& result) mutable {
                     if (result.ok()) target.setLoaded(result.asset);
                     if (done) done(result);
                 });
}

// Members are fixed by the manifest as it stands now. Cached ones are recorded during the loop, so
// the callbacks, even the group's, may run before this returns.
std::shared_ptr<const AssetGroup> AssetSystem::loadLabel(const std::string& label, Callback each,
                                                         GroupCallback done) {
    auto addresses = core_->manifest.withLabel(label);
    auto group = std::make_shared<AssetGroup>(label, addresses.size());
    if (addresses.empty()) {
        group->addError(fmt::format("no asset is labelled \"{}\"", label));
        log().warn("{}", group->errors().back());
        if (done) done(*group);
        return group;
    }
    for (const auto& address : addresses) {
        core_->start(address, [group, each, done](const AssetResult& result) {
            if (result.ok()) {
                group->addAsset(result.asset);
            } else {
                group->addFailure(result.error);
            }
            if (each) each(result);
            // True only for the last member, as addresses are unique and each reports once: with a
            // total of 3, finished() goes 1, 2, 3 and done runs at 3.
            if (group->isDone() && done) done(*group);
        });
    }
    return group;
}

AssetResult AssetSystem::loadNow(const std::string& address) {
    return core_->loadNow(address);
}

std::shared_ptr<Asset> AssetSystem::cached(const std::string& address) const {
    auto it = core_->cache.find(address);
    return it == core_->cache.end() ? nullptr : it->second;
}

// Drops only the cache's hold; current holders keep their asset, while the next load by address
// makes a new one.
void AssetSystem::release(const std::string& address) {
    core_->cache.erase(address);
}

// Counts addresses, not callbacks. An atlas counts until its members are in, alongside those
// members.
std::size_t AssetSystem::pending() const {
    return core_->waiting.size();
}

// Waits for reads only; results still need a pump before callbacks run and pending() drops.
void AssetSystem::waitForReads() {
    core_->reader.waitIdle();
}

}  // namespace engine
