/*
 * Streams input events and frame durations to a file, one JSON object per line. Open creates the
 * file and sets the tap, BeginFrame fixes the number that incoming events carry, and EndFrame
 * writes the frame's durations and moves the number on. A null file_ means not recording, which
 * turns the later calls into no-ops.
 */
#include "engine/platform/InputRecorder.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/Screen.h"

namespace engine {

InputRecorder::~InputRecorder() {
    Close();
}

bool InputRecorder::Open(const std::string& path, nlohmann::ordered_json header, std::string& error) {
    // Ends a running recording first, even if the new one then fails to open.
    Close();
    if (!header.is_object() || !header.contains("format")) {
        error = "a recording's header needs its format name";
        return false;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    header_ = std::move(header);
    headerWritten_ = false;
    nextFrame_ = 1;
    framesWritten_ = 0;
    // The tap holds this, so the recorder must stay in place until Close.
    InputEvents::SetTap([this](const InputEvent& e) { OnEvent(e); });
    return true;
}

void InputRecorder::Close() {
    // The early return also keeps an idle recorder from removing a tap that another one set.
    if (!file_) return;
    InputEvents::SetTap(nullptr);
    std::fclose(file_);
    file_ = nullptr;
}

void InputRecorder::Write(const nlohmann::ordered_json& line) {
    if (!file_) return;
    // Text that is not UTF-8 (never from SDL) is written with replacement characters, not refused.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // fwrite may only fill a buffer, so a full disk can first show up in fflush.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        Log::Error("the recording {} could not be written ({}); it ends here", path_, std::strerror(errno));
        InputEvents::SetTap(nullptr);
        std::fclose(file_);
        file_ = nullptr;
    }
}

void InputRecorder::BeginFrame(int64_t frame) {
    nextFrame_ = frame;
    if (headerWritten_ || !file_) return;
    headerWritten_ = true;
    nlohmann::ordered_json head;
    head["format"] = header_["format"];
    head["version"] = InputRecording::kVersion;
    head["screen"] = {Screen::width(), Screen::height()};
    // The three fields set above win: a caller's own "version" or "screen" is skipped.
    for (auto it = header_.begin(); it != header_.end(); ++it)
        if (!head.contains(it.key())) head[it.key()] = it.value();
    Write(head);
    header_ = nlohmann::ordered_json();  // the profile copy in it is not needed any more
}

void InputRecorder::OnEvent(const InputEvent& e) {
    // An event can come before the first BeginFrame; the header must still be the first line.
    if (!headerWritten_) BeginFrame(nextFrame_);
    nlohmann::ordered_json line;
    line["f"] = nextFrame_;
    InputRecording::EventToJson(e, line);
    Write(line);
}

void InputRecorder::EndFrame(int64_t frame, float unscaledDelta, float delta) {
    if (!file_) return;
    nlohmann::ordered_json line;
    line["f"] = frame;
    line["dt"] = delta;
    line["udt"] = unscaledDelta;
    Write(line);
    ++framesWritten_;
    // Events arriving after frame 7 ended are numbered 8, the order the reader insists on.
    nextFrame_ = frame + 1;
}

}  // namespace engine
