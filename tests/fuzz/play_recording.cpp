// libFuzzer target for a play recording (`okey101 --replay FILE`): any bytes are either refused
// with a reason or give frames in order whose every event writes back to a line that reads as the
// same event.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/platform/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    const auto recording = engine::InputRecording::Parse(in, "okey101-play", error);
    if (!recording) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (recording->screenWidth() <= 0 || recording->screenHeight() <= 0) std::abort();
    for (const engine::InputRecording::Frame& frame : recording->frames()) {
        for (const engine::InputEvent& e : frame.events) {
            nlohmann::ordered_json line;
            engine::InputRecording::EventToJson(e, line);
            engine::InputEvent back;
            std::string why;
            if (!engine::InputRecording::EventFromJson(nlohmann::json::parse(line.dump()), back, why))
                std::abort();
            nlohmann::ordered_json again;
            engine::InputRecording::EventToJson(back, again);
            if (again.dump() != line.dump()) std::abort();
        }
    }
    return 0;
}
