#pragma once
// Writes a play as it goes, in the format InputRecording reads: the header when the first frame
// begins (the caller's fields, the version and the screen size then current), every event that
// passes InputEvents with the number of the frame it goes into, and after each frame its
// Time::deltaTime and unscaled duration. Each line is flushed when written, so a crash leaves a
// recording that replays up to the last frame that ended. A failed write is logged once and ends
// the recording; the play goes on.
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/InputEvents.h"

namespace engine {

class InputRecorder {
  public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or empties) the file and starts listening to InputEvents. `header` must hold the
    // "format" name; "version" and "screen" are added. False with the reason when it cannot.
    bool Open(const std::string& path, nlohmann::ordered_json header, std::string& error);
    // Called by the loop: before the frame's events (writes the header on the first call), and
    // after the frame ran.
    void BeginFrame(int64_t frame);
    void EndFrame(int64_t frame, float unscaledDelta, float delta);
    // Stops listening and closes the file (also done by the destructor).
    void Close();

    bool recording() const { return file_ != nullptr; }

  private:
    void Write(const nlohmann::ordered_json& line);
    void OnEvent(const InputEvent& e);
    std::FILE* file_ = nullptr;
    std::string path_;
    nlohmann::ordered_json header_;
    bool headerWritten_ = false;
    int64_t nextFrame_ = 1;  // the frame events go into
    int64_t framesWritten_ = 0;
};

}  // namespace engine
