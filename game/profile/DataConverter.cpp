/*
 * Converts a player profile to and from the .NET binary serialization format. Both directions are
 * driven by the ProfileFields() table, whose entries pair a stored name with a typed pointer to a
 * PlayerSaveData member, and std::visit picks the handling by that type. Writing emits the root
 * class with its values in table order, then the records those values refer to. Reading parses the
 * bytes into an object graph, checks the root and matches members by name, so their order in the
 * stream does not matter. Data that does not fit raises ProfileError rather than being converted
 * loosely.
 */
#include "game/profile/DataConverter.h"

#include <fmt/format.h>

#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "game/profile/NrbfReader.h"
#include "game/profile/NrbfWriter.h"
#include "game/profile/ProfileError.h"
#include "game/profile/ProfileFields.h"
#include "game/profile/ProfileLimits.h"

namespace okey {
namespace {

using BinaryType = NrbfGraph::BinaryType;
using PrimitiveType = NrbfGraph::PrimitiveType;
using MemberInfo = NrbfGraph::MemberInfo;
using Value = NrbfGraph::Value;
using Object = NrbfGraph::Object;
using Vec3Record = ProfileField::Vec3Record;

// These names are both written to the stream and compared exactly on reading, so changing one
// makes profiles stored under the old name unreadable.
constexpr std::string_view kRootClass = "PlayerSaveData";
constexpr std::string_view kGameTypeClass = "GameType";
constexpr std::string_view kVec3Class = "PlayerSaveData+BFSerializeVec3QuickSolution";
constexpr std::int32_t kRootId = 1;
// Object ids are numbered from the one after this, so the first object met below the root gets 3.
constexpr std::int32_t kLibraryId = 2;

// Joins several lambdas into one visitor. std::visit needs a handler for every alternative, so a
// new field type does not compile until each visit in this file handles it.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

MemberInfo Primitive(std::string name, PrimitiveType t) {
    MemberInfo m;
    m.name = std::move(name);
    m.type = BinaryType::Primitive;
    m.primitive = t;
    return m;
}

// The member names its class together with the library id, which must be the id declared by the
// Library record at the start of the stream.
MemberInfo ClassMember(std::string name, std::string_view typeName) {
    MemberInfo m;
    m.name = std::move(name);
    m.type = BinaryType::Class;
    m.typeName = typeName;
    m.libraryId = kLibraryId;
    return m;
}

// The members of the profile class record, as BinaryFormatter declares them.
const std::vector<MemberInfo>& RootMembers() {
    // Built once, in ProfileFields() order. The values that follow a class record carry no names,
    // so ObjectToByteArray must walk the same table in the same order or each value would land
    // under another member.
    static const std::vector<MemberInfo> members = [] {
        std::vector<MemberInfo> out;
        for (const ProfileField& f : ProfileFields()) {
            std::visit(
                Overloaded{
                    [&](int PlayerSaveData::*) { out.push_back(Primitive(f.name, PrimitiveType::Int32)); },
                    [&](std::int64_t PlayerSaveData::*) {
                        out.push_back(Primitive(f.name, PrimitiveType::Int64));
                    },
                    [&](bool PlayerSaveData::*) { out.push_back(Primitive(f.name, PrimitiveType::Boolean)); },
                    [&](std::optional<std::string> PlayerSaveData::*) {
                        MemberInfo m;
                        m.name = f.name;
                        m.type = BinaryType::String;
                        out.push_back(m);
                    },
                    [&](std::optional<std::vector<bool>> PlayerSaveData::*) {
                        MemberInfo m;
                        m.name = f.name;
                        m.type = BinaryType::PrimitiveArray;
                        m.primitive = PrimitiveType::Boolean;
                        out.push_back(m);
                    },
                    [&](GameType PlayerSaveData::*) { out.push_back(ClassMember(f.name, kGameTypeClass)); },
                    [&](DateTime PlayerSaveData::*) {
                        out.push_back(Primitive(f.name, PrimitiveType::DateTime));
                    },
                    [&](Vec3Record PlayerSaveData::*) { out.push_back(ClassMember(f.name, kVec3Class)); },
                },
                f.field);
        }
        return out;
    }();
    return members;
}

const std::vector<MemberInfo>& GameTypeMembers() {
    // An enum is serialized as a class with a single field of this name, which holds its number.
    static const std::vector<MemberInfo> members{Primitive("value__", PrimitiveType::Int32)};
    return members;
}

const std::vector<MemberInfo>& Vec3Members() {
    static const std::vector<MemberInfo> members{Primitive("x", PrimitiveType::Single),
                                                 Primitive("y", PrimitiveType::Single),
                                                 Primitive("z", PrimitiveType::Single)};
    return members;
}

// --- reading ---------------------------------------------------------------------------------------

[[noreturn]] void Mismatch(const std::string& member, const char* expected) {
    throw ProfileError(fmt::format("stored profile member '{}' is not {}", member, expected));
}

// Returns the raw bits only when the stored type is exactly the expected one. Nothing is widened
// or narrowed: an Int64 stored under a 32-bit member is refused even if its number would fit.
std::uint64_t PrimitiveBits(const Value& v, PrimitiveType t, const std::string& member,
                            const char* expected) {
    if (!v.IsPrimitive(t)) Mismatch(member, expected);
    return v.bits;
}

const Object& ClassNamed(const NrbfGraph& g, const Value& v, std::string_view name,
                         const std::string& member) {
    // A value that leads to no object, to a string or array, or to a class of another name ends in
    // the same error. The kind is tested before classInfo is read.
    const Object* obj = g.Target(v);
    if (!obj || obj->kind != Object::Kind::Class || obj->classInfo->name != name)
        throw ProfileError(fmt::format("stored profile member '{}' is not a {}", member, name));
    return *obj;
}

// The value of a member of a nested class by name, or nullptr.
const Value* MemberByName(const Object& obj, std::string_view name) {
    const auto& members = obj.classInfo->members;
    // Member descriptions and values run in parallel, so the position of the name is also the
    // position of its value.
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].name == name) return &obj.values[i];
    return nullptr;
}

float ReadSingle(const Object& obj, std::string_view name, const std::string& member) {
    const Value* v = MemberByName(obj, name);
    if (!v) return 0.0f;  // the position class has no initialisers: a missing coordinate is zero
    // The low 32 bits are the float's own pattern, copied rather than converted as a number:
    // 0x3F800000 becomes 1.0, not 1065353216.
    const auto bits = static_cast<std::uint32_t>(PrimitiveBits(*v, PrimitiveType::Single, member, "a float"));
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void ReadMember(const NrbfGraph& g, const Value& v, const ProfileField& f, PlayerSaveData& p) {
    const std::string member = f.name;
    std::visit(
        Overloaded{
            [&](int PlayerSaveData::*field) {
                // Going through the unsigned 32-bit type keeps only the low half before the sign
                // is applied, so 0xFFFFFFFF comes back as -1.
                p.*field = static_cast<std::int32_t>(static_cast<std::uint32_t>(
                    PrimitiveBits(v, PrimitiveType::Int32, member, "a 32-bit integer")));
            },
            [&](std::int64_t PlayerSaveData::*field) {
                p.*field = static_cast<std::int64_t>(
                    PrimitiveBits(v, PrimitiveType::Int64, member, "a 64-bit integer"));
            },
            [&](bool PlayerSaveData::*field) {
                p.*field = PrimitiveBits(v, PrimitiveType::Boolean, member, "a boolean") != 0;
            },
            [&](std::optional<std::string> PlayerSaveData::*field) {
                // Null is a legitimate stored value and stays distinct from an empty string, so it
                // is handled before the target is looked up.
                if (v.IsNull()) {
                    p.*field = std::nullopt;
                    return;
                }
                const Object* obj = g.Target(v);
                if (!obj || obj->kind != Object::Kind::String) Mismatch(member, "a string");
                p.*field = obj->text;
            },
            [&](std::optional<std::vector<bool>> PlayerSaveData::*field) {
                if (v.IsNull()) {
                    p.*field = std::nullopt;
                    return;
                }
                const Object* obj = g.Target(v);
                // An array without lower bounds counts as starting at zero. One with bounds must
                // start at zero too, because the flags are copied by position into a vector.
                const bool zeroBased = obj && (obj->lowerBounds.empty() || obj->lowerBounds[0] == 0);
                if (!obj || obj->kind != Object::Kind::Array || obj->lengths.size() != 1 || !zeroBased ||
                    obj->itemType != BinaryType::Primitive || obj->itemPrimitive != PrimitiveType::Boolean)
                    Mismatch(member, "an array of booleans");
                std::vector<bool> flags;
                flags.reserve(obj->values.size());
                // The item type was checked for the whole array above, so the items need no check
                // of their own.
                for (const Value& item : obj->values) flags.push_back(item.bits != 0);
                p.*field = std::move(flags);
            },
            [&](GameType PlayerSaveData::*field) {
                // Written as the enum's class with its one member value__; a plain Int32 is read too.
                const Value* raw = &v;
                // A reference must lead to the enum's class, and the number is then taken from
                // inside it. Any other value is passed on as it is and must itself be an Int32.
                if (v.kind == Value::Kind::Reference) {
                    const Object& obj = ClassNamed(g, v, kGameTypeClass, member);
                    raw = MemberByName(obj, "value__");
                    if (!raw) Mismatch(member, "a game type value");
                }
                p.*field = static_cast<GameType>(static_cast<std::int32_t>(static_cast<std::uint32_t>(
                    PrimitiveBits(*raw, PrimitiveType::Int32, member, "a game type"))));
            },
            [&](DateTime PlayerSaveData::*field) {
                const DateTime t =
                    DateTime::FromBinary(PrimitiveBits(v, PrimitiveType::DateTime, member, "a date"));
                // FromBinary can yield a date outside the valid range, so the result is checked
                // before it reaches the profile.
                if (!t.IsValid())
                    throw ProfileError(fmt::format("stored profile member '{}' is out of range", member));
                p.*field = t;
            },
            [&](Vec3Record PlayerSaveData::*field) {
                // A null position leaves the field empty, which differs from a position of 0, 0,
                // 0. Once a record exists, any coordinate it lacks is read as zero.
                if (v.IsNull()) {
                    p.*field = std::nullopt;
                    return;
                }
                const Object& obj = ClassNamed(g, v, kVec3Class, member);
                p.*field = PlayerSaveData::BFSerializeVec3QuickSolution(
                    ReadSingle(obj, "x", member), ReadSingle(obj, "y", member), ReadSingle(obj, "z", member));
            },
        },
        f.field);
}

}  // namespace

// Writes the header, library, root record and root values, then the array and position records,
// then the end mark. The calls on the writer must keep this order, since each one appends to the
// stream. Throws ProfileError instead of returning a profile that breaks a limit or holds an
// invalid date.
template <>
std::vector<std::uint8_t> DataConverter::ObjectToByteArray<PlayerSaveData>(const PlayerSaveData& obj) {
    NrbfWriter w;
    w.Header(kRootId);
    w.Library(kLibraryId, LibraryName);
    w.ClassWithMembersAndTypes(kRootId, kRootClass, RootMembers(), kLibraryId);

    // One counter numbers every object in the order it is met, as BinaryFormatter does: strings
    // inline, the enum value inline under a negative id, the array and the position by reference,
    // their records following the root's values.
    std::int32_t next = kLibraryId + 1;
    // Both ids are set during the visit when the member has a value, and used after it under the
    // same condition, so the 0 is never written as an id.
    std::int32_t deckId = 0;
    std::int32_t posId = 0;
    for (const ProfileField& f : ProfileFields()) {
        std::visit(Overloaded{
                       [&](int PlayerSaveData::*field) { w.Int32(obj.*field); },
                       [&](std::int64_t PlayerSaveData::*field) { w.Int64(obj.*field); },
                       [&](bool PlayerSaveData::*field) { w.Bool(obj.*field); },
                       [&](std::optional<std::string> PlayerSaveData::*field) {
                           // A null takes no id, so the counter moves only for objects that are
                           // really written.
                           if (!(obj.*field))
                               w.Null();
                           else
                               w.String(next++, *(obj.*field));
                       },
                       [&](std::optional<std::vector<bool>> PlayerSaveData::*field) {
                           if (!(obj.*field)) {
                               w.Null();
                           } else {
                               // Only the reference goes here; the id is kept so that the array
                               // record written later carries the same number.
                               deckId = next++;
                               w.Reference(deckId);
                           }
                       },
                       [&](GameType PlayerSaveData::*field) {
                           // The id is negated but drawn from the shared counter: if next is 5,
                           // the record gets -5 and the following object gets 6.
                           w.ClassWithMembersAndTypes(-(next++), kGameTypeClass, GameTypeMembers(),
                                                      kLibraryId);
                           // The value of value__ follows its record at once, before the next root
                           // member.
                           w.Int32(static_cast<std::int32_t>(obj.*field));
                       },
                       [&](DateTime PlayerSaveData::*field) {
                           // ReadMember refuses such a date, so storing it would make the whole
                           // profile unreadable.
                           if (!(obj.*field).IsValid()) throw ProfileError("GiftTime is out of range");
                           w.UInt64((obj.*field).ToBinary());
                       },
                       [&](Vec3Record PlayerSaveData::*field) {
                           if (!(obj.*field)) {
                               w.Null();
                           } else {
                               posId = next++;
                               w.Reference(posId);
                           }
                       },
                   },
                   f.field);
    }

    // The reader's limits: a profile it would refuse is not stored at all.
    const std::size_t values = RootMembers().size() + GameTypeMembers().size() +
                               (obj.DeckConditions ? obj.DeckConditions->size() : 0) +
                               (obj._serializedMascotPos ? Vec3Members().size() : 0);
    // Counts the root members, the one enum value, each flag and the three coordinates if present.
    // Ten flags and a position thus add 14 to the root's own count. Testing here stops an
    // oversized list before its flags are written.
    if (values > ProfileLimits::MaxValues)
        throw ProfileError(
            fmt::format("the profile holds {} values, more than the {} a stored profile may hold", values,
                        ProfileLimits::MaxValues));
    // An empty list still gets its record, with length 0, because the root already refers to its
    // id. Only a missing list is skipped.
    if (obj.DeckConditions) {
        const std::vector<bool>& flags = *obj.DeckConditions;
        w.ArraySinglePrimitive(deckId, static_cast<std::int32_t>(flags.size()), PrimitiveType::Boolean);
        for (bool b : flags) w.Bool(b);
    }
    // The coordinates must follow in the x, y, z order that Vec3Members() declares.
    if (obj._serializedMascotPos) {
        w.ClassWithMembersAndTypes(posId, kVec3Class, Vec3Members(), kLibraryId);
        w.Single(obj._serializedMascotPos->x);
        w.Single(obj._serializedMascotPos->y);
        w.Single(obj._serializedMascotPos->z);
    }
    w.MessageEnd();
    // Measured after the end mark, so the limit covers the complete stream.
    if (w.Bytes().size() > ProfileLimits::MaxBytes)
        throw ProfileError(fmt::format("the stored profile would take {} bytes, more than the {} allowed",
                                       w.Bytes().size(), ProfileLimits::MaxBytes));
    return w.Take();
}

// Reads into a fresh profile and returns it only when every known member has been accepted; one
// bad member throws, so a half-read profile never reaches the caller.
template <>
PlayerSaveData DataConverter::ByteArrayToObject<PlayerSaveData>(std::span<const std::uint8_t> arrBytes) {
    const NrbfGraph g = NrbfReader::Read(arrBytes);
    const Object& root = g.Root();
    if (root.kind != Object::Kind::Class || root.classInfo->name != kRootClass) {
        // Names what was found instead for the error message. A class is described by its own
        // name, which only that kind of object has.
        const std::string what = root.kind == Object::Kind::Class   ? "a " + root.classInfo->name
                                 : root.kind == Object::Kind::Array ? std::string("an array")
                                                                    : std::string("a string");
        throw ProfileError(fmt::format("the stored object is {}, not a {}", what, kRootClass));
    }

    // The keys view the field names and the values point into the ProfileFields() table, so both
    // must stay in place for as long as the program runs.
    static const std::unordered_map<std::string_view, const ProfileField*> byName = [] {
        std::unordered_map<std::string_view, const ProfileField*> m;
        for (const ProfileField& f : ProfileFields()) m.emplace(f.name, &f);
        return m;
    }();

    PlayerSaveData p;  // fields the stream lacks keep these defaults
    // One flag per entry of ProfileFields(), at the same position as the entry.
    std::vector<bool> seen(ProfileFieldCount, false);
    const auto& members = root.classInfo->members;
    for (std::size_t i = 0; i < members.size(); ++i) {
        auto it = byName.find(members[i].name);
        // Skipped without looking at its value, so a stream with additional members can still be
        // read.
        if (it == byName.end()) continue;  // a member this profile does not have
        // Subtracting the start of the table from the entry's address gives its position: the
        // third field gives 2.
        const auto index = static_cast<std::size_t>(it->second - ProfileFields().data());
        // A repeated member is an error, as otherwise the later value would silently replace the
        // earlier one.
        if (seen[index])
            throw ProfileError(fmt::format("stored profile member '{}' appears twice", members[i].name));
        seen[index] = true;
        ReadMember(g, root.values[i], *it->second, p);
    }
    return p;
}

}  // namespace okey
