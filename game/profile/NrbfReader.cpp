/*
 * Parses an MS-NRBF byte stream into an NrbfGraph by recursive descent. Run checks the header and
 * takes top-level records until the end mark; ReadObjectRecord hands them to ReadClass and
 * ReadArray, which call ReadValueRecord for their slots and so come back to ReadObjectRecord for
 * nested objects. The methods share one read position, one budget of values, the graph being built
 * and a table of class layouts. References are kept as ids and checked only when the stream has
 * ended, because they may point forward. Bad input ends in Fail, which throws ProfileError.
 */
#include "game/profile/NrbfReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "game/profile/ProfileError.h"

namespace okey {
namespace {

using RecordType = NrbfGraph::RecordType;
using BinaryType = NrbfGraph::BinaryType;
using PrimitiveType = NrbfGraph::PrimitiveType;
using Value = NrbfGraph::Value;
using Object = NrbfGraph::Object;
using ClassInfo = NrbfGraph::ClassInfo;
using MemberInfo = NrbfGraph::MemberInfo;

[[noreturn]] void Fail(const std::string& what) {
    throw ProfileError("damaged profile data: " + what);
}

// Appends the UTF-8 text of `in`, replacing every byte that does not start a well-formed sequence
// (overlong forms, surrogates and code points above U+10FFFF included) with U+FFFD, the way .NET's
// decoder reads such bytes.
std::string SanitizeUtf8(std::span<const std::uint8_t> in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const std::uint8_t b = in[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0;
        // The smallest code point that needs this length, used to refuse overlong forms: C0 80
        // decodes to 0, below 0x80. A stray continuation byte, or a lead of F8 and above, leaves
        // len at 0 and is refused too.
        std::uint32_t min = 0;
        if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, min = 0x10000;
        }
        // The length is tested before the loop reads ahead, so a sequence cut off by the end of
        // the input is malformed and not read past.
        bool ok = len > 0 && i + len <= in.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((in[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (in[i + k] & 0x3F);
        }
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (ok) {
            out.append(reinterpret_cast<const char*>(&in[i]), len);
            i += len;
        } else {
            // Only the one byte is skipped, and the next is judged afresh. E2 82 41 gives U+FFFD
            // for E2, U+FFFD for 82 and then "A".
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

// The state of one parse. Run moves the graph out at the end, so a Parser serves a single stream;
// it views the bytes without copying them, so they must outlive it.
class Parser {
  public:
    Parser(std::span<const std::uint8_t> bytes, const NrbfReader::Limits& limits)
        : data_(bytes), limits_(limits) {}

    NrbfGraph Run() {
        if (data_.size() > limits_.maxBytes)
            Fail(
                fmt::format("{} bytes, more than the {} a profile may take", data_.size(), limits_.maxBytes));
        if (U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) Fail("no stream header");
        graph_.rootId = I32();
        I32();  // header id: -1 when the stream carries no remoting headers
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0) Fail(fmt::format("format version {}.{}", major, minor));

        // Only records that define an object or a library are taken at this level; a null or a
        // member reference here fails in ReadObjectRecord. Bytes after MessageEnd are not looked
        // at.
        for (;;) {
            const auto rt = static_cast<RecordType>(U8());
            if (rt == RecordType::MessageEnd) break;
            if (rt == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            Value v = ReadObjectRecord(rt, 0);
            if (v.kind != Value::Kind::Reference) Fail("a stray value outside any object");
        }

        // These checks must wait for the end of the stream, since an object may refer to one
        // defined later. Once they pass, Root() finds its object and Target() finds one for every
        // reference held in an object's values.
        if (!graph_.Find(graph_.rootId)) Fail(fmt::format("root object {} is missing", graph_.rootId));
        for (const auto& [id, obj] : graph_.objects)
            for (const Value& v : obj.values)
                if (v.kind == Value::Kind::Reference && !graph_.Find(v.ref))
                    Fail(fmt::format("object {} refers to missing object {}", id, v.ref));
        return std::move(graph_);
    }

  private:
    // --- raw input -------------------------------------------------------------------------------
    void Need(std::size_t n) {
        // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could with a
        // huge n.
        if (n > data_.size() - pos_) Fail(fmt::format("ends early at byte {} (needs {} more)", pos_, n));
    }
    // Builds a little-endian number of at most 8 bytes, whatever the byte order of the machine: 2C
    // 01 gives 0x2C + 0x01 * 256 = 300.
    std::uint64_t Raw(std::size_t n) {
        Need(n);
        std::uint64_t v = 0;
        for (std::size_t k = 0; k < n; ++k) v |= static_cast<std::uint64_t>(data_[pos_ + k]) << (8 * k);
        pos_ += n;
        return v;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Raw(1)); }
    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4))); }

    // Refusing negative numbers here lets callers convert the result to size_t without getting a
    // huge value.
    std::int32_t Count(const char* what) {
        const std::int32_t n = I32();
        if (n < 0) Fail(fmt::format("negative {} {}", what, n));
        return n;
    }

    // A length-prefixed UTF-8 string: a 7-bit varint byte count, at most 2^31-1.
    std::string Lps() {
        // Each byte adds seven bits, lowest first, and its top bit says that another follows: AC
        // 02 gives 0x2C + 2 * 128 = 300.
        std::uint32_t len = 0;
        for (int k = 0;; ++k) {
            const std::uint8_t b = U8();
            // The fifth byte has room for bits 28 to 30 only. The limit of 0x07 also rules out a
            // continuation bit, so the loop ends here at the latest.
            if (k == 4) {
                if (b > 0x07) Fail("string length out of range");
                len |= static_cast<std::uint32_t>(b) << 28;
                break;
            }
            len |= static_cast<std::uint32_t>(b & 0x7F) << (7 * k);
            if ((b & 0x80) == 0) break;
        }
        // Must come before subspan, which has undefined behaviour when the range passes the end.
        Need(len);
        std::string s = SanitizeUtf8(data_.subspan(pos_, len));
        pos_ += len;
        return s;
    }

    // --- bookkeeping -----------------------------------------------------------------------------
    void SpendValues(std::size_t n) {
        // Class members, array items and stored texts all draw on this one budget. A Char in an
        // array therefore costs two: one for its slot and one for its text.
        if (n > valuesLeft_) Fail("more values than a profile may hold");
        valuesLeft_ -= n;
    }

    // Called once an object's content has been read, so objects nested in it enter the table
    // first. An id may be defined only once.
    Object& AddObject(std::int32_t id, Object obj) {
        if (graph_.objects.size() >= limits_.maxObjects) Fail("too many objects");
        auto [it, inserted] = graph_.objects.emplace(id, std::move(obj));
        if (!inserted) Fail(fmt::format("object id {} used twice", id));
        return it->second;
    }

    // The id need not be in the table yet; Run checks it at the end.
    Value RefTo(std::int32_t id) {
        Value v;
        v.kind = Value::Kind::Reference;
        v.ref = id;
        return v;
    }

    void CheckLibrary(std::int32_t id) {
        if (!graph_.libraries.count(id)) Fail(fmt::format("library {} used before it is named", id));
    }

    void ReadLibrary() {
        const std::int32_t id = I32();
        std::string name = Lps();
        // Id 0 must stay free, because ClassInfo uses it for System-library classes.
        if (id <= 0) Fail(fmt::format("library id {}", id));
        if (!graph_.libraries.emplace(id, std::move(name)).second)
            Fail(fmt::format("library id {} used twice", id));
    }

    static bool ValidPrimitive(std::uint8_t t) {
        return t >= 1 && t <= 16 && t != 4;  // 4 is unused; Null and String are not values
    }

    // Every primitive type code from the stream passes through here, so ReadPrimitive only gets
    // types it has a case for.
    PrimitiveType ReadPrimitiveType() {
        const std::uint8_t t = U8();
        if (!ValidPrimitive(t)) Fail(fmt::format("primitive type {}", t));
        return static_cast<PrimitiveType>(t);
    }

    // One untyped primitive of a known type.
    Value ReadPrimitive(PrimitiveType t) {
        // Numbers are not sign-extended: an Int32 of -1 is held as 0x00000000FFFFFFFF, so users of
        // `bits` must narrow it to the member's type first. Single and Double keep their IEEE bit
        // patterns.
        Value v;
        v.kind = Value::Kind::Primitive;
        v.type = t;
        switch (t) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                v.bits = Raw(1);
                break;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                v.bits = Raw(2);
                break;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                v.bits = Raw(4);
                break;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                v.bits = Raw(8);
                break;
            case PrimitiveType::Char: {
                // One UTF-16 unit as UTF-8: one to three bytes.
                Need(1);
                const std::uint8_t lead = data_[pos_];
                // The lead byte alone decides the length: 41 takes one byte, C3 A9 two, E2 82 AC
                // three. A four-byte lead is refused because one UTF-16 unit cannot exceed U+FFFF.
                // Bad bytes after a valid lead do not fail; SanitizeUtf8 replaces them.
                const std::size_t len = lead < 0x80             ? 1
                                        : (lead & 0xE0) == 0xC0 ? 2
                                        : (lead & 0xF0) == 0xE0 ? 3
                                                                : 0;
                if (len == 0) Fail("malformed character");
                Need(len);
                v.ref = AddText(SanitizeUtf8(data_.subspan(pos_, len)));
                pos_ += len;
                break;
            }
            case PrimitiveType::Decimal:
                v.ref = AddText(Lps());
                break;
            default:
                Fail(fmt::format("primitive type {}", static_cast<int>(t)));
        }
        return v;
    }

    // A Value has no room for text, so the text goes into graph_.texts and the caller keeps the
    // returned index in `ref`.
    std::int32_t AddText(std::string s) {
        SpendValues(1);
        graph_.texts.push_back(std::move(s));
        return static_cast<std::int32_t>(graph_.texts.size() - 1);
    }

    // The extra type information of a member or array item type.
    void ReadAdditionalInfo(MemberInfo& m) {
        // Has to consume exactly the bytes that belong to the type, or everything after it is
        // misread. String, Object, ObjectArray and StringArray carry nothing more.
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                m.primitive = ReadPrimitiveType();
                break;
            case BinaryType::SystemClass:
                m.typeName = Lps();
                break;
            case BinaryType::Class:
                m.typeName = Lps();
                m.libraryId = I32();
                CheckLibrary(m.libraryId);
                break;
            default:
                break;
        }
    }

    BinaryType ReadBinaryType() {
        const std::uint8_t t = U8();
        if (t > 7) Fail(fmt::format("member type {}", t));
        return static_cast<BinaryType>(t);
    }

    // --- records -------------------------------------------------------------------------------
    // A record that stands in a member slot or an array item. `nulls` receives how many items a
    // null record covers (0 for any other record).
    Value ReadValueRecord(int depth, std::size_t* nulls) {
        for (;;) {
            const auto rt = static_cast<RecordType>(U8());
            switch (rt) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();  // a library may be named right before the object that uses it
                    continue;
                case RecordType::ObjectNull:
                    *nulls = 1;
                    return Value{};
                case RecordType::ObjectNullMultiple256:
                    *nulls = U8();
                    return Value{};
                case RecordType::ObjectNullMultiple: {
                    const std::int32_t n = I32();
                    // Checked before the conversion to size_t, where a negative count would turn
                    // into a huge one.
                    if (n <= 0) Fail(fmt::format("null run of {}", n));
                    *nulls = static_cast<std::size_t>(n);
                    return Value{};
                }
                case RecordType::MemberReference: {
                    *nulls = 0;
                    return RefTo(I32());
                }
                case RecordType::MemberPrimitiveTyped: {
                    *nulls = 0;
                    // A primitive in a slot not declared as one carries its own type code ahead of
                    // the value.
                    return ReadPrimitive(ReadPrimitiveType());
                }
                default:
                    *nulls = 0;
                    return ReadObjectRecord(rt, depth);
            }
        }
    }

    // A class, array or string record; returns a reference to the object it defines.
    Value ReadObjectRecord(RecordType rt, int depth) {
        // Depth is 0 for top-level records and grows by one with each object written inside
        // another, which bounds the recursion and so the stack. Objects linked only by reference
        // do not add to it.
        if (depth > limits_.maxDepth) Fail("objects nested too deeply");
        switch (rt) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ReadClass(rt, depth);
            case RecordType::BinaryObjectString: {
                const std::int32_t id = I32();
                Object obj;
                obj.kind = Object::Kind::String;
                obj.text = Lps();
                AddObject(id, std::move(obj));
                return RefTo(id);
            }
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
            case RecordType::BinaryArray:
                return ReadArray(rt, depth);
            default:
                // The type byte was the last one read, hence pos_ - 1. Stream headers, end marks
                // inside an object and unknown codes arrive here.
                Fail(fmt::format("unexpected record type {} at byte {}", static_cast<int>(rt), pos_ - 1));
        }
    }

    // Reads the layout, or finds an earlier one, and then one value per member in that order. The
    // object enters the graph only after its members; a member that points back to its owner is no
    // problem, as it holds just the id.
    Value ReadClass(RecordType rt, int depth) {
        const std::int32_t id = I32();
        std::shared_ptr<const ClassInfo> info;
        // This record carries no names or types of its own. It names an earlier class record by
        // object id and shares that record's ClassInfo.
        if (rt == RecordType::ClassWithId) {
            const std::int32_t metadataId = I32();
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end()) Fail(fmt::format("class metadata {} is not defined", metadataId));
            info = it->second;
            metadata_[id] = info;  // later records may name this one as their metadata too
        } else {
            auto ci = std::make_shared<ClassInfo>();
            ci->name = Lps();
            const auto count = static_cast<std::size_t>(Count("member count"));
            if (count > limits_.maxMembers) Fail(fmt::format("a class of {} members", count));
            // Each member takes at least one byte for its name; check before reserving.
            Need(count);
            ci->members.resize(count);
            for (MemberInfo& m : ci->members) m.name = Lps();
            ci->hasTypes = rt == RecordType::ClassWithMembersAndTypes ||
                           rt == RecordType::SystemClassWithMembersAndTypes;
            if (ci->hasTypes) {
                // The type codes of all members come first and their extra information follows, so
                // the two loops cannot be merged. An Int32 member and then a String member are
                // stored as 00 01 and then 08.
                for (MemberInfo& m : ci->members) m.type = ReadBinaryType();
                for (MemberInfo& m : ci->members) ReadAdditionalInfo(m);
            }
            // The library id follows the member information and exists only for classes outside
            // the System library.
            if (rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::ClassWithMembers) {
                ci->libraryId = I32();
                CheckLibrary(ci->libraryId);
            }
            // Registered before the member values are read, so that an object nested in one of
            // them can already use this layout, as when a list node holds the next node inline.
            info = ci;
            // A later ClassWithId names this record's object id as its metadata.
            metadata_[id] = info;
        }

        Object obj;
        obj.kind = Object::Kind::Class;
        obj.classInfo = info;
        // Charged before memory is reserved, because a ClassWithId record of a few bytes can name
        // a layout with many members.
        SpendValues(info->members.size());
        obj.values.reserve(info->members.size());
        for (const MemberInfo& m : info->members) {
            // Only members declared as primitives are stored bare. In a class without type
            // information each value comes as a record with its own type byte.
            if (info->hasTypes && m.type == BinaryType::Primitive) {
                obj.values.push_back(ReadPrimitive(m.primitive));
                continue;
            }
            std::size_t nulls = 0;
            Value v = ReadValueRecord(depth + 1, &nulls);
            // A null run covering several members is not something a writer of member values emits
            // (the earlier app's reader misreads it), so such a stream is refused.
            if (nulls > 1 || (v.IsNull() && nulls == 0)) Fail("a null run among member values");
            obj.values.push_back(v);
        }
        AddObject(id, std::move(obj));
        return RefTo(id);
    }

    // Reads the dimensions and item type, then the items as one flat list: lengths 3 and 4 give 12
    // values. A length of 0 in any dimension gives an empty list.
    Value ReadArray(RecordType rt, int depth) {
        Object obj;
        obj.kind = Object::Kind::Array;
        const std::int32_t id = I32();
        std::size_t total = 0;
        if (rt == RecordType::BinaryArray) {
            const std::uint8_t shape = U8();
            if (shape > 5) Fail(fmt::format("array shape {}", shape));
            const std::int32_t rank = Count("array rank");
            if (rank < 1 || rank > 32) Fail(fmt::format("array rank {}", rank));
            total = 1;
            for (std::int32_t k = 0; k < rank; ++k) {
                const std::int32_t len = Count("array length");
                obj.lengths.push_back(len);
                total *= static_cast<std::size_t>(len);
                // Tested after every dimension, so the product cannot keep growing through as many
                // as 32 of them.
                if (total > limits_.maxValues) Fail("array larger than a profile may hold");
            }
            // Shapes 3 to 5 are the forms with offsets and give one lower bound per dimension; the
            // others count from zero and leave lowerBounds empty.
            if (shape >= 3)
                for (std::int32_t k = 0; k < rank; ++k) obj.lowerBounds.push_back(I32());
            MemberInfo item;
            item.type = ReadBinaryType();
            ReadAdditionalInfo(item);
            obj.itemType = item.type;
            obj.itemPrimitive = item.primitive;
        } else {
            const std::int32_t len = Count("array length");
            obj.lengths.push_back(len);
            total = static_cast<std::size_t>(len);
            if (rt == RecordType::ArraySinglePrimitive) {
                obj.itemType = BinaryType::Primitive;
                obj.itemPrimitive = ReadPrimitiveType();
            } else {
                // No item type is stored for these two; the record type implies it, and each item
                // comes as a record.
                obj.itemType = rt == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }

        SpendValues(total);
        const bool raw = obj.itemType == BinaryType::Primitive;
        // Raw items take at least one byte each, so the rest of the stream bounds them too.
        if (raw) Need(total);
        // Items stored as records are not bounded by the bytes left, since a null run of five
        // bytes can stand for thousands. The reservation is capped by those bytes, and the vector
        // grows if runs need more.
        obj.values.reserve(raw ? total : std::min<std::size_t>(total, data_.size() - pos_));
        while (obj.values.size() < total) {
            if (raw) {
                obj.values.push_back(ReadPrimitive(obj.itemPrimitive));
                continue;
            }
            std::size_t nulls = 0;
            Value v = ReadValueRecord(depth + 1, &nulls);
            if (!v.IsNull()) {
                obj.values.push_back(v);
                continue;
            }
            // With 10 items in all and 4 read, a run of 6 fits and one of 7 is refused. The resize
            // then adds default Values, which are nulls.
            if (nulls > total - obj.values.size()) Fail("null run past the end of an array");
            obj.values.resize(obj.values.size() + nulls);
        }
        AddObject(id, std::move(obj));
        return RefTo(id);
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    NrbfReader::Limits limits_;
    // Must stay declared after limits_, because members are initialised in the order of
    // declaration.
    std::size_t valuesLeft_ = limits_.maxValues;
    NrbfGraph graph_;
    // Class layouts by the object id of the record that defined or reused them. Shared ownership
    // lets the objects keep their layout after the Parser is gone.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
};

}  // namespace

// Each call gets its own Parser, so no ids or budget carry over between streams. The graph holds
// copies of all text and does not depend on `bytes` afterwards.
NrbfGraph NrbfReader::Read(std::span<const std::uint8_t> bytes, const Limits& limits) {
    return Parser(bytes, limits).Run();
}

}  // namespace okey
