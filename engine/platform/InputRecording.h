#pragma once
// A recorded play, read back for a replay. The file is line-oriented UTF-8 JSON (version 1):
//
//   {"format":"<app's name>","version":1,"screen":[1280,720], ...app's own header fields}
//   {"f":1,"e":"size","w":1280,"h":720}      input events of frame 1, in the order they came
//   {"f":1,"dt":0.016666668,"udt":0.016666668} frame 1 ran with this Time::deltaTime (scaled)
//   {"f":2,"e":"down","x":640.5,"y":360}     ... and its unscaled duration
//   {"f":2,"dt":...,"udt":...}
//
// Events: move/down/up (x, y in screen pixels of the screen size then current), wheel (d),
// keydown/keyup (k: key name, c: the character of a printable key), text (s), size (w, h),
// focus (on), quit. Every event names the frame that is next to run, and every frame line the
// frame that ran, so frames count 1, 2, 3... with no gap, and a frame's events come before its
// line. Fields a reader does not know are ignored.
//
// Load refuses a damaged file with a reason ("line 3: ..."): a bad or missing header, another
// format or version, a line that is not JSON, an event of an unknown kind or with missing or out of
// range fields, frames out of order. A file whose last line has no line break was cut off while
// being written (the game crashed): that line is left out, and events after the last whole frame
// line belong to a frame that never ended and are left out too.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/InputEvents.h"

namespace engine {

class InputRecording {
  public:
    static constexpr int kVersion = 1;
    // The largest file Load reads (an hour of play is a few megabytes).
    static constexpr std::size_t kMaxFileBytes = std::size_t{512} << 20;

    struct Frame {
        float unscaledDelta = 0;  // Time::unscaledDeltaTime() of the frame
        float delta = 0;          // Time::deltaTime() of the frame
        std::vector<InputEvent> events;
    };

    // Reads the file; nullopt with the reason in `error` when it cannot be replayed. `format` is
    // the name the header must carry.
    static std::optional<InputRecording> Load(const std::string& path, const std::string& format,
                                              std::string& error);
    static std::optional<InputRecording> Parse(std::istream& in, const std::string& format,
                                               std::string& error);

    // The header line as written (format, version, screen and the app's fields).
    const nlohmann::json& header() const { return header_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    const std::vector<Frame>& frames() const { return frames_; }
    // What was left out of a cut-off file (empty when nothing was).
    const std::string& note() const { return note_; }

    // One event as a line's JSON object (without "f"), and back; false with a reason.
    static void EventToJson(const InputEvent& e, nlohmann::ordered_json& out);
    static bool EventFromJson(const nlohmann::json& j, InputEvent& e, std::string& error);

  private:
    nlohmann::json header_;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::vector<Frame> frames_;
    std::string note_;
};

}  // namespace engine
