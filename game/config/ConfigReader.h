#pragma once
// Reads one configuration asset's JSON field by field. Every field keeps the default it holds
// unless the file gives a well-formed value in range; a missing file, broken JSON, a missing field,
// a value of the wrong type or out of range is logged and leaves that field at its default. Fields
// the asset does not know are reported so that a misspelt name does not go unnoticed.
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace okey {

class ConfigReader {
  public:
    // text: the asset's JSON text, or empty when the file could not be read.
    ConfigReader(std::string assetName, const std::optional<std::string>& text);

    void Read(const char* field, float& value, float min, float max);
    void Read(const char* field, int& value, int min, int max);
    // A non-empty string.
    void Read(const char* field, std::string& value);
    // [x, y], each component in [min, max].
    void Read(const char* field, engine::Vec2& value, float min, float max);
    // [r, g, b, a], each in [0, 1].
    void Read(const char* field, engine::Color& value);
    // A nested object, read by its own reader (an empty one when absent or not an object).
    ConfigReader Child(const char* field);

    // Logs the members that no Read asked for. Call once after the last Read.
    void ReportUnknownFields() const;
    // True when the asset held a JSON object (the file existed and parsed).
    bool Loaded() const { return loaded_; }

  private:
    ConfigReader(std::string assetName, nlohmann::json json, bool loaded);
    // The member, or nullptr when absent (logged as such).
    const nlohmann::json* Find(const char* field);
    void Malformed(const char* field, const std::string& why) const;

    std::string name_;
    nlohmann::json json_;
    bool loaded_ = false;
    std::set<std::string> seen_;
};

}  // namespace okey
