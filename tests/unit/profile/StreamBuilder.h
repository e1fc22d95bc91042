/*
 * Appends record bytes to one public buffer and returns the builder, so that a whole stream can be
 * written as a chain of calls. The record methods are made of the primitive writers, and nothing
 * but the buffer is kept. Ids, counts and order therefore go unchecked: the caller puts member
 * values straight after their class record and ends the stream with End, or breaks these rules on
 * purpose.
 */
#pragma once
// Hand-made MS-NRBF streams for the reader's tests: any record, well-formed or not.
#include <cstdint>
#include <string>
#include <vector>

namespace profiletest {

struct StreamBuilder {
    std::vector<std::uint8_t> b;

    StreamBuilder& U8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Low byte first. The cast to unsigned makes the shift work on the two's complement bits, so
    // -1 becomes FF FF FF FF.
    StreamBuilder& I32(std::int32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
        return *this;
    }
    StreamBuilder& I64(std::int64_t v) {
        for (int k = 0; k < 8; ++k)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * k)));
        return *this;
    }
    // Length prefix of seven bits per byte, low group first, with the high bit set while more
    // follow: 300 gives AC 02. The do-while still writes one zero byte for an empty string.
    StreamBuilder& Lps(const std::string& s) {
        auto len = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t x = len & 0x7F;
            len >>= 7;
            if (len) x |= 0x80;
            b.push_back(x);
        } while (len);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    StreamBuilder& Library(std::int32_t id = 2, const std::string& name = "Assembly-CSharp") {
        return U8(12).I32(id).Lps(name);
    }

    // A member declaration: name, BinaryType, and its extra info (primitive type, or class name).
    struct Member {
        std::string name;
        std::uint8_t type;
        std::uint8_t primitive = 0;
        std::string className = {};
    };
    static Member Prim(const std::string& n, std::uint8_t primitive) { return {n, 0, primitive}; }
    static Member Str(const std::string& n) { return {n, 1}; }
    static Member Cls(const std::string& n, const std::string& cls) { return {n, 4, 0, cls}; }
    static Member PrimArray(const std::string& n, std::uint8_t primitive) { return {n, 7, primitive}; }

    // ClassWithMembersAndTypes; the member values are to follow.
    StreamBuilder& Class(std::int32_t id, const std::string& name, const std::vector<Member>& members,
                         std::int32_t library = 2) {
        U8(5).I32(id).Lps(name).I32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) Lps(m.name);
        for (const auto& m : members) U8(m.type);
        // The extra info comes in a third pass, after the names and the types; a string member
        // (type 1) adds nothing here.
        for (const auto& m : members) {
            if (m.type == 0 || m.type == 7) U8(m.primitive);
            if (m.type == 4) Lps(m.className).I32(library);
        }
        return I32(library);
    }
    StreamBuilder& String(std::int32_t id, const std::string& s) { return U8(6).I32(id).Lps(s); }
    StreamBuilder& Ref(std::int32_t id) { return U8(9).I32(id); }
    StreamBuilder& Null() { return U8(10); }
    StreamBuilder& End() { return U8(11); }
};

// Primitive type codes.
constexpr std::uint8_t kBool = 1, kInt32 = 8, kInt64 = 9, kSingle = 11, kDateTime = 13;

}  // namespace profiletest
