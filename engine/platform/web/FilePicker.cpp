// The browser's download and file picker. A download is a link to the bytes (a Blob) clicked by
// the page. The picker is a hidden <input type=file>, a new one for every choice (so the same file
// chosen twice still answers, and an earlier picker's answer never reaches a later choice); its
// click opens the picker only while the page has the player's activation, which lasts a few
// seconds after a press (Chromium: 5 s), so the frame after the press may open it. The chosen
// file is read by the page and handed back through okey_file_chosen, an event of the page's own
// thread between frames.
#include <emscripten.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/platform/FileTransfer.h"

namespace engine::file_picker {
namespace {

std::map<int, std::weak_ptr<FileChoice>>& Waiting() {
    static std::map<int, std::weak_ptr<FileChoice>> waiting;
    return waiting;
}

// clang-format off
EM_JS(int, okey_files_available, (), {
    return typeof document !== "undefined" && typeof Blob !== "undefined" ? 1 : 0;
});

EM_JS(int, okey_offer_download, (const char* name, const unsigned char* data, int size), {
    try {
        const bytes = HEAPU8.slice(data, data + size);
        const url = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
        const a = document.createElement("a");
        a.href = url;
        a.download = UTF8ToString(name);
        a.style.display = "none";
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        return 1;
    } catch (e) {
        console.log("okey101: the download could not be offered: " + e);
        return 0;
    }
});

// States as FileChoice::State: 1 chosen, 2 cancelled, 3 too large, 4 failed.
EM_JS(void, okey_choose_file, (int id, double maxBytes), {
    const finish = (state, bytes, name, size, error) => {
        const n = bytes ? bytes.length : 0;
        const p = _malloc(Math.max(1, n));
        if (n) HEAPU8.set(bytes, p);
        const text = (s) => {
            const k = lengthBytesUTF8(s) + 1;
            const q = _malloc(k);
            stringToUTF8(s, q, k);
            return q;
        };
        const nameP = text(name);
        const errorP = text(error);
        _okey_file_chosen(id, state, p, n, nameP, size, errorP);
        _free(p);
        _free(nameP);
        _free(errorP);
    };
    if (typeof document === "undefined") {
        finish(4, null, "", 0, "no page to open a file picker on");
        return;
    }
    if (navigator.userActivation && !navigator.userActivation.isActive) {
        finish(4, null, "", 0, "the browser opens a file picker only right after a press");
        return;
    }
    const old = document.getElementById("okey-file-input");
    if (old) old.remove();
    const input = document.createElement("input");
    input.type = "file";
    input.id = "okey-file-input";
    input.style.display = "none";
    document.body.appendChild(input);
    let answered = false;
    input.addEventListener("cancel", () => {
        if (answered) return;
        answered = true;
        input.remove();
        finish(2, null, "", 0, "");
    });
    input.addEventListener("change", () => {
        if (answered) return;
        answered = true;
        const file = input.files && input.files[0];
        input.remove();
        if (!file) {
            finish(2, null, "", 0, "");
        } else if (file.size > maxBytes) {
            finish(3, null, file.name, file.size, "");
        } else {
            file.arrayBuffer().then((buffer) => finish(1, new Uint8Array(buffer), file.name, file.size, ""),
                (e) => finish(4, null, file.name, file.size, String(e)));
        }
    });
    input.click();
});
// clang-format on

}  // namespace

bool Available() {
    return okey_files_available() != 0;
}

bool OfferDownload(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    if (!Available()) {
        Log::Warn("no download in this browser: {} is not offered", fileName);
        return false;
    }
    return okey_offer_download(fileName.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}

std::shared_ptr<FileChoice> ChooseFile(std::uint64_t maxBytes) {
    static int nextId = 0;
    auto choice = std::make_shared<FileChoice>();
    const int id = ++nextId;
    Waiting()[id] = choice;
    okey_choose_file(id, static_cast<double>(maxBytes));
    return choice;
}

}  // namespace engine::file_picker

extern "C" EMSCRIPTEN_KEEPALIVE void okey_file_chosen(int id, int state, const unsigned char* data, int size,
                                                      const char* name, double fileSize, const char* error) {
    using engine::FileChoice;
    auto& waiting = engine::file_picker::Waiting();
    const auto it = waiting.find(id);
    if (it == waiting.end()) return;
    const std::shared_ptr<FileChoice> choice = it->second.lock();
    waiting.erase(it);
    if (!choice) return;  // nobody waits for it any more
    const FileChoice::State s = state == 1   ? FileChoice::State::Chosen
                                : state == 2 ? FileChoice::State::Cancelled
                                : state == 3 ? FileChoice::State::TooLarge
                                             : FileChoice::State::Failed;
    std::vector<std::uint8_t> bytes;
    if (s == FileChoice::State::Chosen && size > 0) bytes.assign(data, data + size);
    choice->Finish(s, std::move(bytes), name ? name : "", static_cast<std::uint64_t>(fileSize),
                   error ? error : "");
}
