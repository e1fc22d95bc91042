#pragma once
// The mascot catalogue: the figures the user can put on the table, each with a string ID that the
// profile stores (MascotID). An entry without a picture stands for having no mascot.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/SpriteRef.h"

namespace okey {

class MascotContainer {
  public:
    class MascotData {
      public:
        SpriteHandle Sprite{};  // none for the "no mascot" entry
        std::string ID;
    };

    // ID of the entry without a picture; an ID the catalogue does not know also resolves to it.
    static constexpr std::string_view kNoMascotId = "empty";
    // The catalogue's IDs in listing order: "no mascot" first, so that an unknown ID (position 0)
    // shows the "off" state, then the figures, whose names the earlier game's profiles carry.
    static constexpr std::array<std::string_view, 22> MascotIds = {
        kNoMascotId, "bunny",    "canary",    "cat",     "lion",    "dog",   "eagle", "deer",
        "pigeon",    "tiger",    "crocodile", "rooster", "bear",    "goat",  "bull",  "parrot",
        "balloon",   "bluebead", "horseshoe", "star",    "ladybug", "clover"};

    std::vector<MascotData> _collection;

    // The standard catalogue: one entry per MascotIds, the pictures made by makePicture(id) (not
    // called for the "no mascot" entry).
    static MascotContainer CreateDefault(
        const std::function<SpriteHandle(const std::string& id)>& makePicture);

    int MascotCount() const { return static_cast<int>(_collection.size()); }
    // _collection[index]; an index outside the catalogue gives an "empty" entry without a picture.
    const MascotData& operator[](int index) const;
    // The first entry whose ID equals id (exact comparison); else a new entry with ID "empty" and
    // no picture, which is not added to the catalogue.
    MascotData operator[](const std::string& id) const;
    // The position of the entry of id, 0 when there is none.
    int GetIndex(const std::string& id) const;
};

}  // namespace okey
