/*
 * Encodes MS-NRBF records by appending to one byte buffer, which is never rewound or patched. Each
 * record method puts out a type byte and then that record's fields through U8, Raw and Lps. Ids,
 * counts and record order are not checked here, so the caller must announce the right member or
 * item count and then write exactly that many values.
 */
#include "game/profile/NrbfWriter.h"

#include <cstring>

#include "game/profile/ProfileError.h"

namespace okey {

using RecordType = NrbfGraph::RecordType;

// Puts out the low n bytes of v, lowest first, whatever the host's byte order: 0x0102 with n = 4
// gives 02 01 00 00. n must not exceed 8, since a shift by 64 bits is undefined.
void NrbfWriter::Raw(std::uint64_t v, int n) {
    for (int k = 0; k < n; ++k) out_.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// The prefix counts bytes, not characters, in groups of seven bits, lowest group first, with the
// high bit set while more follow. A length of 300 gives AC 02.
void NrbfWriter::Lps(std::string_view s) {
    // Keeps the length within a signed 32-bit value, so the cast below loses nothing and the
    // prefix takes at most five bytes.
    if (s.size() > 0x7FFFFFFFu) throw ProfileError("a string too long to store");
    auto len = static_cast<std::uint32_t>(s.size());
    // The test comes last so that an empty string still gets its single zero length byte.
    do {
        std::uint8_t b = len & 0x7F;
        len >>= 7;
        if (len) b |= 0x80;
        U8(b);
    } while (len);
    out_.insert(out_.end(), s.begin(), s.end());
}

void NrbfWriter::Single(float v) {
    std::uint32_t bits = 0;
    // Copies the bit pattern rather than converting the number: 1.0f becomes 0x3F800000, stored as
    // 00 00 80 3F.
    std::memcpy(&bits, &v, sizeof bits);
    Raw(bits, 4);
}

void NrbfWriter::Header(std::int32_t rootId, std::int32_t headerId) {
    U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(headerId);
    Int32(1);
    Int32(0);
}

void NrbfWriter::Library(std::int32_t libraryId, std::string_view name) {
    U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    Int32(libraryId);
    Lps(name);
}

void NrbfWriter::ClassWithMembersAndTypes(std::int32_t objectId, std::string_view name,
                                          const std::vector<MemberInfo>& members, std::int32_t libraryId) {
    U8(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
    Int32(objectId);
    Lps(name);
    Int32(static_cast<std::int32_t>(members.size()));
    for (const MemberInfo& m : members) Lps(m.name);
    for (const MemberInfo& m : members) U8(static_cast<std::uint8_t>(m.type));
    // Type names and library ids here describe the members' declared types; the class's own
    // library id comes after them all.
    for (const MemberInfo& m : members) {
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                U8(static_cast<std::uint8_t>(m.primitive));
                break;
            case BinaryType::SystemClass:
                Lps(m.typeName);
                break;
            case BinaryType::Class:
                Lps(m.typeName);
                Int32(m.libraryId);
                break;
            default:
                break;
        }
    }
    Int32(libraryId);
}

// Reuses the names and types of the earlier class record whose object id is metadataId, so only
// the values follow.
void NrbfWriter::ClassWithId(std::int32_t objectId, std::int32_t metadataId) {
    U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
    Int32(objectId);
    Int32(metadataId);
}

void NrbfWriter::String(std::int32_t objectId, std::string_view utf8) {
    U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    Int32(objectId);
    Lps(utf8);
}

void NrbfWriter::Null() {
    U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
}

void NrbfWriter::Reference(std::int32_t objectId) {
    U8(static_cast<std::uint8_t>(RecordType::MemberReference));
    Int32(objectId);
}

void NrbfWriter::ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType itemType) {
    U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
    Int32(objectId);
    Int32(length);
    U8(static_cast<std::uint8_t>(itemType));
}

void NrbfWriter::MessageEnd() {
    U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
}

}  // namespace okey
