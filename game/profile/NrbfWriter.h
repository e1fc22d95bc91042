#pragma once
// Writes MS-NRBF records into a byte buffer. The caller decides the layout (which records, which
// object ids, in which order); this class only encodes them exactly as the format defines.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/profile/NrbfGraph.h"

namespace okey {

class NrbfWriter {
  public:
    using BinaryType = NrbfGraph::BinaryType;
    using PrimitiveType = NrbfGraph::PrimitiveType;
    using MemberInfo = NrbfGraph::MemberInfo;

    // SerializationHeaderRecord, format 1.0.
    void Header(std::int32_t rootId, std::int32_t headerId = -1);
    void Library(std::int32_t libraryId, std::string_view name);
    // ClassWithMembersAndTypes: names, then every type byte, then the extra infos, then the library.
    // The member values follow through the value calls below, in member order.
    void ClassWithMembersAndTypes(std::int32_t objectId, std::string_view name,
                                  const std::vector<MemberInfo>& members, std::int32_t libraryId);
    void ClassWithId(std::int32_t objectId, std::int32_t metadataId);
    void String(std::int32_t objectId, std::string_view utf8);
    void Null();
    void Reference(std::int32_t objectId);
    // ArraySinglePrimitive header; `length` raw items follow.
    void ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType itemType);
    void MessageEnd();

    // Untyped primitive values.
    void Bool(bool v) { U8(v ? 1 : 0); }
    void Int32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }
    void Int64(std::int64_t v) { Raw(static_cast<std::uint64_t>(v), 8); }
    void UInt64(std::uint64_t v) { Raw(v, 8); }
    void Single(float v);

    const std::vector<std::uint8_t>& Bytes() const { return out_; }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

  private:
    void U8(std::uint8_t v) { out_.push_back(v); }
    void Raw(std::uint64_t v, int n);
    void Lps(std::string_view s);

    std::vector<std::uint8_t> out_;
};

}  // namespace okey
