#pragma once
// An object graph read from an MS-NRBF stream (the binary form of .NET's BinaryFormatter): every
// class instance, array and string by object id, with member values that are raw primitives, nulls
// or references to other objects. Objects written inline in a member slot are in the table too, and
// the slot refers to them like any other reference.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace okey {

struct NrbfGraph {
    enum class RecordType : std::uint8_t {
        SerializedStreamHeader = 0,
        ClassWithId = 1,
        SystemClassWithMembers = 2,
        ClassWithMembers = 3,
        SystemClassWithMembersAndTypes = 4,
        ClassWithMembersAndTypes = 5,
        BinaryObjectString = 6,
        BinaryArray = 7,
        MemberPrimitiveTyped = 8,
        MemberReference = 9,
        ObjectNull = 10,
        MessageEnd = 11,
        BinaryLibrary = 12,
        ObjectNullMultiple256 = 13,
        ObjectNullMultiple = 14,
        ArraySinglePrimitive = 15,
        ArraySingleObject = 16,
        ArraySingleString = 17,
    };

    // Declared type of a class member or array item.
    enum class BinaryType : std::uint8_t {
        Primitive = 0,
        String = 1,
        Object = 2,
        SystemClass = 3,
        Class = 4,
        ObjectArray = 5,
        StringArray = 6,
        PrimitiveArray = 7,
    };

    enum class PrimitiveType : std::uint8_t {
        None = 0,
        Boolean = 1,
        Byte = 2,
        Char = 3,
        Decimal = 5,
        Double = 6,
        Int16 = 7,
        Int32 = 8,
        Int64 = 9,
        SByte = 10,
        Single = 11,
        TimeSpan = 12,
        DateTime = 13,
        UInt16 = 14,
        UInt32 = 15,
        UInt64 = 16,
        Null = 17,
        String = 18,
    };

    // One member value or array item. Numeric primitives keep their raw little-endian bits (zero
    // extended); Char and Decimal keep their text in `texts`, `ref` being the index.
    struct Value {
        enum class Kind : std::uint8_t { Null, Primitive, Reference };
        Kind kind = Kind::Null;
        PrimitiveType type = PrimitiveType::None;
        std::int32_t ref = 0;
        std::uint64_t bits = 0;

        bool IsNull() const { return kind == Kind::Null; }
        bool IsPrimitive(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
    };

    struct MemberInfo {
        std::string name;
        BinaryType type = BinaryType::Object;
        PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray members
        std::string typeName;                           // SystemClass and Class members
        std::int32_t libraryId = 0;                     // Class members
    };

    // The metadata of a class record; ClassWithId records share it with the record that defined it.
    struct ClassInfo {
        std::string name;
        std::int32_t libraryId = 0;  // 0 for System-library classes
        bool hasTypes = false;       // member types known from the stream
        std::vector<MemberInfo> members;
    };

    struct Object {
        enum class Kind : std::uint8_t { Class, Array, String };
        Kind kind = Kind::Class;
        std::shared_ptr<const ClassInfo> classInfo;  // Class
        std::vector<Value> values;                   // Class members in member order, or array items
        std::string text;                            // String
        BinaryType itemType = BinaryType::Object;    // Array
        PrimitiveType itemPrimitive = PrimitiveType::None;
        std::vector<std::int32_t> lengths;      // Array: one per dimension
        std::vector<std::int32_t> lowerBounds;  // Array: empty unless the stream gave bounds
    };

    std::int32_t rootId = 0;
    std::unordered_map<std::int32_t, Object> objects;
    std::unordered_map<std::int32_t, std::string> libraries;
    std::vector<std::string> texts;

    const Object* Find(std::int32_t id) const {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : &it->second;
    }
    // The object a reference value names; nullptr for a null value or a primitive.
    const Object* Target(const Value& v) const {
        return v.kind == Value::Kind::Reference ? Find(v.ref) : nullptr;
    }
    const Object& Root() const { return objects.at(rootId); }
};

}  // namespace okey
