#pragma once
// JSON text to object and back, for the records the game ships as text (the language
// dictionaries). A record type T opts in with nlohmann's from_json/to_json; JSON object members
// map to the fields of the same name. Failures never escape: they are logged and give an empty
// result.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace okey {

class SerializationHandler {
  public:
    // An optional text transform run before parsing (or after writing), e.g. a decryption.
    using ConversionPipeline = std::function<std::string(const std::string& input)>;

    // Parses jsonString (passed through conversionPipeline first when one is given) into a T.
    // Empty when the pipeline throws, the text is no valid JSON or it does not fit T.
    template <typename T>
    static std::optional<T> DeserializeObject(const std::string& jsonString,
                                              const ConversionPipeline& conversionPipeline = nullptr) {
        try {
            const std::string text = conversionPipeline ? conversionPipeline(jsonString) : jsonString;
            return nlohmann::json::parse(text).get<T>();
        } catch (const std::exception& e) {
            engine::Log::Error("cannot read JSON object: {}", e.what());
            return std::nullopt;
        }
    }

    // Writes serializableObject as JSON text, passed through conversionPipeline when one is given.
    // Empty when the object cannot be written (e.g. a string that is not UTF-8) or the pipeline throws.
    template <typename T>
    static std::optional<std::string> SerializeObject(
        const T& serializableObject, const ConversionPipeline& conversionPipeline = nullptr) {
        try {
            const nlohmann::json json = serializableObject;
            std::string text = json.dump();
            return conversionPipeline ? conversionPipeline(text) : text;
        } catch (const std::exception& e) {
            engine::Log::Error("cannot write JSON object: {}", e.what());
            return std::nullopt;
        }
    }
};

}  // namespace okey
