/*
 * Builds the mascot catalogue and looks entries up by position or ID. Failed lookups give a usable
 * result, not an error: an "empty" entry, or position 0.
 */
#include "game/config/MascotContainer.h"

#include "engine/core/Log.h"

namespace okey {

MascotContainer MascotContainer::CreateDefault(
    const std::function<SpriteHandle(const std::string& id)>& makePicture) {
    MascotContainer container;
    for (const std::string_view id : MascotIds) {
        MascotData entry;
        entry.ID = std::string(id);
        // An empty makePicture is tested for because calling it would throw; the entries are then
        // still listed, without pictures.
        if (id != kNoMascotId && makePicture) entry.Sprite = makePicture(entry.ID);
        container._collection.push_back(std::move(entry));
    }
    return container;
}

const MascotContainer::MascotData& MascotContainer::operator[](int index) const {
    if (index >= 0 && index < MascotCount()) return _collection[static_cast<size_t>(index)];
    engine::Log::Warn("mascot {} is not in the catalogue of {}", index, MascotCount());
    // Static because a reference to it is returned and must outlive the call.
    static const MascotData none{SpriteHandle{}, std::string(kNoMascotId)};
    return none;
}

MascotContainer::MascotData MascotContainer::operator[](const std::string& id) const {
    for (const MascotData& entry : _collection)
        if (entry.ID == id) return entry;
    return MascotData{SpriteHandle{}, std::string(kNoMascotId)};
}

int MascotContainer::GetIndex(const std::string& id) const {
    for (size_t i = 0; i < _collection.size(); ++i)
        if (_collection[i].ID == id) return static_cast<int>(i);
    // Also the position of a real first entry, so callers cannot tell a miss from a match there.
    return 0;
}

}  // namespace okey
