#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Asset.hpp"

// The asset kinds every build has: plain text, parsed JSON, a named object template and an
// atlas of named sub-assets. Later kinds (textures, sounds, fonts) live with their systems.

namespace engine {

// A text file, kind "text": the bytes as read.
class TextAsset : public Asset {
  public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    // Returns the file's text.
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// A JSON file, kind "json": parsed once at load, read-only afterwards.
class JsonAsset : public Asset {
  public:
    explicit JsonAsset(nlohmann::json json) : json_(std::move(json)) {}
    // Returns the parsed document.
    const nlohmann::json& json() const { return json_; }

  private:
    nlohmann::json json_;
};

// An object template, kind "template": the manifest's "template" field names a template
// registered with the engine (models and effects are built in code, not read from files).
// Loading checks the template exists, so a reference to a missing one fails at load.
class TemplateAsset : public Asset {
  public:
    explicit TemplateAsset(std::string templateName) : templateName_(std::move(templateName)) {}
    // Returns the registered template's name, for Engine::instantiate.
    const std::string& templateName() const { return templateName_; }

  private:
    std::string templateName_;
};

// An atlas, kind "atlas": a list of other assets (sprites, mostly) picked by name. Its file
// (or the manifest entry itself when it has no file) holds "sprites": an array of addresses.
// Loading the atlas loads every listed asset; the atlas fails when any of them does.
class AtlasAsset : public Asset {
  public:
    explicit AtlasAsset(std::vector<std::string> addresses) : addresses_(std::move(addresses)) {}
    // Returns the listed addresses, in file order.
    const std::vector<std::string>& addresses() const { return addresses_; }
    // Returns the loaded members, in file order (empty until the atlas is handed out).
    const std::vector<std::shared_ptr<Asset>>& members() const { return members_; }
    // Returns the first member whose name is `name`, or none.
    std::shared_ptr<Asset> find(const std::string& name) const;
    // Stores the loaded members; the asset system calls it once they have all arrived.
    void setMembers(std::vector<std::shared_ptr<Asset>> members) { members_ = std::move(members); }

  private:
    std::vector<std::string> addresses_;
    std::vector<std::shared_ptr<Asset>> members_;
};

}  // namespace engine
