/*
 * Parses one asset's JSON and copies checked values into the caller's variables. The Read
 * overloads look their member up through Find, which also records the name, and they write to the
 * variable only after every check has passed. ReportUnknownFields then compares the recorded names
 * with the members present, so it depends on the reads having run first.
 */
#include "game/config/ConfigReader.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"

namespace okey {

ConfigReader::ConfigReader(std::string assetName, const std::optional<std::string>& text)
    : name_(std::move(assetName)) {
    if (!text) {
        engine::Log::Warn("configuration {} not found; using its defaults", name_);
        return;
    }
    try {
        json_ = nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
        engine::Log::Error("configuration {} is not valid JSON ({}); using its defaults", name_, e.what());
        json_ = nlohmann::json();
        return;
    }
    if (!json_.is_object()) {
        engine::Log::Error("configuration {} is not a JSON object; using its defaults", name_);
        json_ = nlohmann::json();
        return;
    }
    // Reached only with a parsed JSON object. While this is false, Find gives nullptr and the
    // reads leave their variables alone.
    loaded_ = true;
}

ConfigReader::ConfigReader(std::string assetName, nlohmann::json json, bool loaded)
    : name_(std::move(assetName)), json_(std::move(json)), loaded_(loaded) {}

const nlohmann::json* ConfigReader::Find(const char* field) {
    // Recorded before any check, so a known field with a bad value is not also reported as
    // unknown.
    seen_.insert(field);
    if (!loaded_) return nullptr;
    const auto it = json_.find(field);
    if (it == json_.end()) {
        engine::Log::Info("configuration {}: {} not given; using its default", name_, field);
        return nullptr;
    }
    // Points into json_, so it is valid only while this reader lives.
    return &*it;
}

void ConfigReader::Malformed(const char* field, const std::string& why) const {
    engine::Log::Warn("configuration {}: {} {}; using its default", name_, field, why);
}

void ConfigReader::Read(const char* field, float& value, float min, float max) {
    const nlohmann::json* j = Find(field);
    if (!j) return;
    if (!j->is_number()) return Malformed(field, "is not a number");
    const double v = j->get<double>();
    // Checked as a double before narrowing, so 1e300 is refused here and never reaches the cast to
    // float.
    if (!std::isfinite(v) || v < min || v > max)
        return Malformed(field, fmt::format("= {} is outside {}..{}", v, min, max));
    value = static_cast<float>(v);
}

void ConfigReader::Read(const char* field, int& value, int min, int max) {
    const nlohmann::json* j = Find(field);
    if (!j) return;
    if (!j->is_number_integer()) return Malformed(field, "is not a whole number");
    // Unsigned values beyond int64 read as huge; both are outside any int range anyway.
    const bool isUnsignedHuge = j->is_number_unsigned() && j->get<uint64_t>() > static_cast<uint64_t>(max);
    // With max 64, the value 18446744073709551615 becomes 65 and fails the range check; read as
    // int64 it would wrap to -1. The sum is done in 64 bits, so a max of INT_MAX does not
    // overflow.
    const int64_t v = isUnsignedHuge ? int64_t{max} + 1 : j->get<int64_t>();
    if (v < min || v > max)
        return Malformed(field, fmt::format("= {} is outside {}..{}", j->dump(), min, max));
    value = static_cast<int>(v);
}

void ConfigReader::Read(const char* field, std::string& value) {
    const nlohmann::json* j = Find(field);
    if (!j) return;
    // An empty text is refused too, so "" cannot blank out a default name.
    if (!j->is_string() || j->get<std::string>().empty()) return Malformed(field, "is not a non-empty text");
    value = j->get<std::string>();
}

void ConfigReader::Read(const char* field, engine::Vec2& value, float min, float max) {
    const nlohmann::json* j = Find(field);
    if (!j) return;
    if (!j->is_array() || j->size() != 2 || !(*j)[0].is_number() || !(*j)[1].is_number())
        return Malformed(field, "is not [x, y]");
    const double x = (*j)[0].get<double>(), y = (*j)[1].get<double>();
    for (const double v : {x, y})
        if (!std::isfinite(v) || v < min || v > max)
            return Malformed(field, fmt::format("= {} is outside {}..{}", j->dump(), min, max));
    value = {static_cast<float>(x), static_cast<float>(y)};
}

void ConfigReader::Read(const char* field, engine::Color& value) {
    const nlohmann::json* j = Find(field);
    if (!j) return;
    if (!j->is_array() || j->size() != 4) return Malformed(field, "is not [r, g, b, a]");
    // Collected here first, so a bad fourth component does not leave the colour half changed.
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        const nlohmann::json& e = (*j)[i];
        if (!e.is_number() || e.get<double>() < 0.0 || e.get<double>() > 1.0)
            return Malformed(field, "is not [r, g, b, a] with each in 0..1");
        c[i] = e.get<float>();
    }
    value = {c[0], c[1], c[2], c[3]};
}

// The child gets a copy of the nested object and its own record of names. This reader's report
// covers only the field itself, so unknown members inside it show up only if the child's
// ReportUnknownFields is called.
ConfigReader ConfigReader::Child(const char* field) {
    const nlohmann::json* j = Find(field);
    const std::string childName = name_ + "." + field;
    // Not loaded, so the child's reads keep their defaults without logging each missing field
    // again.
    if (!j) return ConfigReader(childName, nlohmann::json(), false);
    if (!j->is_object()) {
        Malformed(field, "is not an object");
        return ConfigReader(childName, nlohmann::json(), false);
    }
    return ConfigReader(childName, *j, true);
}

void ConfigReader::ReportUnknownFields() const {
    if (!loaded_) return;
    for (const auto& [key, v] : json_.items())
        if (!seen_.count(key)) engine::Log::Warn("configuration {}: unknown field {} ignored", name_, key);
}

}  // namespace okey
