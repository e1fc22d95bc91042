/*
 * Keeps the saved game as a plain file in a folder that a sync app may also change. Authenticate
 * must succeed first; it checks the folder and sets the account id without which Survey, Open,
 * Commit and Read give up. Open merges the conflict copies into one saved game and loads it,
 * Commit writes a new version, and Read hands out what those two left in the game object. A
 * version that loses in a merge, or that a save should not wipe out, is put aside under a numbered
 * ".kept-" name.
 */
#include "game/services/SyncFolderProvider.h"

#include <openssl/rand.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/FileTime.h"
#include "engine/platform/SmallFile.h"
#include "game/profile/ProfileStore.h"

namespace okey {
namespace {

namespace fs = std::filesystem;

// A saved game is a few kilobytes; the cap is the WebDAV provider's answer limit.
constexpr std::size_t kMaxFileBytes = 16u << 20;

// A missing file gives nullopt without a log line, other failures are logged. Callers for whom the
// difference matters, such as Open, check for existence themselves.
std::optional<CloudBytes> ReadFile(const std::string& path) {
    const engine::SmallFileRead read = engine::ReadSmallFile(path, kMaxFileBytes);
    if (!read.bytes) {
        if (!read.missing) engine::Log::Warn("cloud folder: {}: {}", path, read.error);
        return std::nullopt;
    }
    return CloudBytes(read.bytes->begin(), read.bytes->end());
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A new account id: 128 random bits as hex. It names an account, it is no game draw, so it comes
// from the system's generator and leaves the game's shared sequence alone.
std::optional<std::string> NewAccountId() {
    std::array<unsigned char, 16> raw{};
    // RAND_bytes returns 1 on success. Without random bits there is no id, and the sign-in fails.
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : raw) {
        // High half first: the byte 0xA7 becomes "a7". Sixteen bytes give 32 characters, which
        // ValidId accepts.
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

// Accepts 8 to 64 letters, digits or hyphens, so an empty or cut-off account file does not pass as
// an id.
bool ValidId(const std::string& id) {
    return id.size() >= 8 && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

}  // namespace

// A conflict copy begins with the saved game's full name and has "conflict", in any casing,
// somewhere after it. For the name "backup", "backup (Conflicted copy)" counts; "backup" itself
// and "backup.kept-1" do not. Names with ".tmp" in the rest are left out, as they may be transfers
// still under way.
bool SyncFolderProvider::IsConflictCopy(const std::string& fileName, const std::string& name) {
    if (fileName.size() <= name.size() || fileName.compare(0, name.size(), name) != 0) return false;
    const std::string rest = Lower(fileName.substr(name.size()));
    return rest.find("conflict") != std::string::npos && rest.find(".tmp") == std::string::npos;
}

// Checks that the folder can be written to, then reads the account id or makes one. The id is
// stored in the folder, so another device that sees the same files signs in under the same id. The
// old id is cleared first, so a failed attempt leaves none behind.
bool SyncFolderProvider::Authenticate() {
    playerId_.reset();
    std::error_code ec;
    if (folder_.empty() || !fs::is_directory(folder_, ec)) {
        engine::Log::Warn("cloud folder sign-in: {} is not a folder", folder_);
        return false;
    }
    // Writable: a probe file is created and removed.
    const std::string probe = Path(".okey101-probe-" + std::to_string(::getpid()));
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "probe";
        // The flush pushes the buffered text out, so a failed open or write shows here. The
        // surrounding block closes the file before it is removed.
        if (!out.flush()) {
            engine::Log::Warn("cloud folder sign-in: {} is not writable", folder_);
            fs::remove(probe, ec);
            return false;
        }
    }
    fs::remove(probe, ec);

    const std::string accountPath = Path(AccountFileName);
    if (const auto stored = ReadFile(accountPath)) {
        std::string id = Trim(std::string(stored->begin(), stored->end()));
        if (ValidId(id)) {
            playerId_ = std::move(id);
            return true;
        }
        engine::Log::Warn("cloud folder sign-in: {} holds no valid id; it is kept and a new one written",
                          accountPath);
        // Moved aside under a free name, because the new id is written to this same path below.
        fs::rename(accountPath, Path(FreeKeptName(AccountFileName)), ec);
    }
    const auto id = NewAccountId();
    if (!id) return false;
    try {
        // The line break is taken off again by Trim at the next sign-in.
        const std::string text = *id + "\n";
        ProfileStore::WriteAtomically(
            accountPath, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        engine::Log::Warn("cloud folder sign-in: the account id could not be written: {}", e.what());
        return false;
    }
    playerId_ = *id;
    return true;
}

// Counts up from 1 and returns the first name not in use: with ".kept-1" and ".kept-2" present it
// gives ".kept-3". Nothing is reserved, so the caller has to use the name before asking for
// another.
std::string SyncFolderProvider::FreeKeptName(const std::string& name) const {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string candidate = name + ".kept-" + std::to_string(n);
        if (!fs::exists(Path(candidate), ec)) return candidate;
    }
}

std::optional<std::string> SyncFolderProvider::KeptWithBytes(const std::string& name,
                                                             std::span<const std::uint8_t> bytes) const {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (!KeptNumber(file, name) || !it->is_regular_file(ec)) continue;
        // The size is compared first, so that only files that can match are read.
        if (it->file_size(ec) != bytes.size() || ec) continue;
        const auto kept = ReadFile(Path(file));
        if (kept && std::equal(kept->begin(), kept->end(), bytes.begin(), bytes.end())) return file;
    }
    return std::nullopt;
}

// Returns the name of a file that holds these bytes and writes one only if there is none, so
// repeating the same step does not pile up copies. A failed write throws, and Open and Commit then
// stop before the original is replaced.
std::string SyncFolderProvider::Keep(const std::string& name, std::span<const std::uint8_t> bytes) const {
    if (auto existing = KeptWithBytes(name, bytes)) return *existing;
    const std::string kept = FreeKeptName(name);
    ProfileStore::WriteAtomically(Path(kept), bytes);
    return kept;
}

// Looks at the folder without changing it, unlike Open, which resolves conflict copies. A kept
// copy that cannot be read is left out of the result; a folder that cannot be listed gives
// nullopt.
std::optional<CloudSurvey> SyncFolderProvider::Survey(const std::string& name) {
    if (!IsAuthenticated()) return std::nullopt;
    CloudSurvey survey;
    std::error_code ec;
    const auto modified = [&](const std::string& path) -> std::optional<std::int64_t> {
        // An error code of its own, so a time that cannot be read leaves just that time empty and
        // does not end the listing.
        std::error_code e;
        const fs::file_time_type written = fs::last_write_time(path, e);
        if (e) return std::nullopt;
        return engine::FileTimeToUnixSeconds(written);
    };
    std::vector<std::pair<int, std::string>> kept;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (!it->is_regular_file(ec)) continue;
        if (file == name) {
            survey.exists = true;
            survey.modifiedUnix = modified(Path(file));
        } else if (const auto n = KeptNumber(file, name)) {
            kept.emplace_back(*n, file);
        }
    }
    if (ec) {
        engine::Log::Warn("cloud folder: {} cannot be listed: {}", folder_, ec.message());
        return std::nullopt;
    }
    // Sorted by number, highest first; as text, "kept-10" would come before "kept-2". The list is
    // cut before the files are read, which limits the reading to kMaxKeptRead files.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (kept.size() > static_cast<size_t>(kMaxKeptRead)) kept.resize(kMaxKeptRead);
    for (const auto& [n, file] : kept)
        if (auto bytes = ReadFile(Path(file)))
            survey.kept.push_back({file, std::move(*bytes), modified(Path(file))});
    return survey;
}

// Returns nullopt when the state of the folder is in doubt, and a game without bytes when there is
// simply no backup yet. Callers must keep the two apart.
std::optional<CloudSavedGame> SyncFolderProvider::Open(const std::string& name) {
    if (!IsAuthenticated()) return std::nullopt;
    std::error_code ec;
    std::vector<std::string> copies;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (it->is_regular_file(ec) && IsConflictCopy(file, name)) copies.push_back(file);
    }
    // A partial listing could miss a conflict copy that has more games played, so it is not used.
    if (ec) {
        engine::Log::Warn("cloud folder: {} cannot be listed: {}", folder_, ec.message());
        return std::nullopt;
    }
    // Directory order is not fixed; sorting makes a tie between two copies fall to the same one
    // each time.
    std::sort(copies.begin(), copies.end());

    const std::string mainPath = Path(name);
    const bool mainExists = fs::exists(mainPath, ec);
    std::optional<CloudBytes> main;
    if (mainExists) {
        main = ReadFile(mainPath);
        // The file is there but unreadable. Going on would treat it as absent, and a conflict copy
        // could be renamed over it.
        if (!main) {
            engine::Log::Warn("cloud folder: {} cannot be read", mainPath);
            return std::nullopt;
        }
    }
    if (!copies.empty()) {
        // The version with the most games played wins; on a tie the saved game itself stays.
        int best = main ? GamesPlayedOf(*main) : -2;
        std::optional<size_t> winner;
        std::vector<CloudBytes> copyBytes;
        for (size_t i = 0; i < copies.size(); ++i) {
            auto bytes = ReadFile(Path(copies[i]));
            // The copies are read before the first rename, so a failure here leaves the folder as
            // it was.
            if (!bytes) {
                engine::Log::Warn("cloud folder: conflict copy {} cannot be read", copies[i]);
                return std::nullopt;
            }
            const int played = GamesPlayedOf(*bytes);
            // Strictly greater, so the earlier one wins a tie. With 12 games in the saved game and
            // copies of 12, 15 and 15, the first copy changes nothing, the second wins and the
            // third does not replace it.
            if (played > best) {
                best = played;
                winner = i;
            }
            copyBytes.push_back(std::move(*bytes));
        }
        try {
            if (winner) {
                // The old saved game has to be put aside before the rename, which replaces the
                // file at mainPath.
                if (main) {
                    const std::string kept = Keep(name, *main);
                    engine::Log::Info(
                        "cloud folder: the saved game lost to a conflict copy and is kept as {}", kept);
                }
                // The winning copy becomes the saved game itself, so it is not kept twice.
                fs::rename(Path(copies[*winner]), mainPath, ec);
                if (ec) throw std::runtime_error("cannot rename " + copies[*winner] + ": " + ec.message());
                engine::Log::Info("cloud folder: conflict copy {} is now the saved game", copies[*winner]);
                // main now holds the winner's bytes, so the loop below compares the other copies
                // with the new saved game.
                main = copyBytes[*winner];
            }
            for (size_t i = 0; i < copies.size(); ++i) {
                if (winner && *winner == i) continue;
                const auto& bytes = copyBytes[i];
                // The four-iterator form of std::equal compares lengths too, so a copy that is
                // merely the beginning of the saved game does not count as the same.
                const auto already =
                    main && std::equal(main->begin(), main->end(), bytes.begin(), bytes.end())
                        ? std::optional<std::string>(name)
                        : KeptWithBytes(name, bytes);
                if (already) {
                    // Its bytes are kept already: the copy goes, nothing is lost.
                    fs::remove(Path(copies[i]), ec);
                    if (ec) throw std::runtime_error("cannot remove " + copies[i] + ": " + ec.message());
                    engine::Log::Info("cloud folder: conflict copy {} holds the same bytes as {}; removed",
                                      copies[i], *already);
                    continue;
                }
                // Renamed, not copied, so its bytes stay in the folder throughout. The new name
                // has no "conflict" in it, and the next Open does not take it up again.
                const std::string kept = FreeKeptName(name);
                fs::rename(Path(copies[i]), Path(kept), ec);
                if (ec) throw std::runtime_error("cannot rename " + copies[i] + ": " + ec.message());
                engine::Log::Info("cloud folder: conflict copy {} (an older version) is kept as {}",
                                  copies[i], kept);
            }
        } catch (const std::exception& e) {
            // Steps already done stay done. A later Open starts from the files as they are then,
            // and Keep finds a copy that was already put aside.
            engine::Log::Warn("cloud folder: conflict copies could not be resolved: {}", e.what());
            return std::nullopt;
        }
    }
    CloudSavedGame game{name, std::move(main), {}, std::nullopt};
    // The file's modification time is when the backup was made (here or by the sync app).
    if (game.bytes) {
        const fs::file_time_type written = fs::last_write_time(mainPath, ec);
        if (!ec) game.modifiedUnix = engine::FileTimeToUnixSeconds(written);
    }
    return game;
}

// Compares the new bytes with those held in game, not with a fresh read of the file. A held
// version with 40 games is put aside before one with 3 is written; with 3 held and 4 new, or with
// equal counts, the file is just replaced.
bool SyncFolderProvider::Commit(CloudSavedGame& game, std::span<const std::uint8_t> bytes) {
    if (!IsAuthenticated()) return false;
    try {
        // A save replaces the saved game, but a version with more games played (a profile that
        // was damaged here and started afresh, saved over its backup) is kept beside it.
        // A file that does not read as a profile is kept too: it may be a backup damaged in
        // transfer that a person can still recover.
        const int theirs = game.bytes ? GamesPlayedOf(*game.bytes) : 0;
        if (game.bytes && !game.bytes->empty() && (theirs < 0 || theirs > GamesPlayedOf(bytes))) {
            // Done before the write: if the old version cannot be kept, the exception skips the
            // write and the saved game stays.
            const std::string kept = Keep(game.name, *game.bytes);
            engine::Log::Warn(
                "cloud folder: the saved game {}; it is kept as {}",
                theirs < 0 ? "did not read as a profile" : "had more games played than this one", kept);
        }
        ProfileStore::WriteAtomically(Path(game.name), bytes);
    } catch (const std::exception& e) {
        engine::Log::Warn("cloud folder: {} could not be written: {}", game.name, e.what());
        return false;
    }
    // Updated only after the write succeeded, so Read and the next Commit work with what is in the
    // file.
    game.bytes = CloudBytes(bytes.begin(), bytes.end());
    return true;
}

// Hands out the bytes held in game without touching the disk. No backup gives an empty result;
// nullopt is left for not being signed in.
std::optional<CloudBytes> SyncFolderProvider::Read(const CloudSavedGame& game) {
    if (!IsAuthenticated()) return std::nullopt;
    return game.bytes.value_or(CloudBytes{});
}

}  // namespace okey
