// CSerializer: the little-endian keyed block format of save files, archive indexes and every
// persisted object. A block is a key table (count, then key/offset pairs) followed by the
// values; a value written with a key can be found again by it, and a reader asking for a key
// the block lacks keeps its default. Nested objects and std::any values are sub-blocks.
//
// Sections: scalar and object writers; the generic Write/Read for containers; readers; the
// encoders behind the generic forms.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "files/BinaryStream.h"
#include "save/ISerializable.h"

class CSerializer {
public:
    CSerializer();
    ~CSerializer();
    CSerializer(const CSerializer&) = delete;
    CSerializer& operator=(const CSerializer&) = delete;

    // Writing. Key 0 writes a positional value (no key table entry).
    void WriteBool(int32_t key, bool value) { Write(key, value); }
    void WriteByte(int32_t key, uint8_t value) { Write(key, value); }
    void WriteInt(int32_t key, int32_t value) { Write(key, value); }
    void WriteUnsigned(int32_t key, uint32_t value) { Write(key, value); }
    void WriteFloat(int32_t key, float value) { Write(key, value); }
    void WriteString(int32_t key, const std::string& value) { Write(key, value); }
    void WriteObject(int32_t key, const ISerializable& value) { MarkKey(key); PutObject(value); }
    void WriteExtension(int32_t key, const std::any& value) { MarkKey(key); PutExtension(value); }
    // Raw bytes without a count.
    void WriteBytes(int32_t key, const void* bytes, uint32_t size);
    // Any supported value: the scalars above, enumerations, std::string, ISerializable objects,
    // std::any, pairs, and sequences, sets and maps of supported values.
    template <class T> void Write(int32_t key, const T& value)
    {
        MarkKey(key);
        Put(value);
    }
    // Finishes the block (key table in front of the values) and returns it; the serializer is
    // empty afterwards.
    CMemoryPtr GetBlock();

    // Reading. SetBlock makes `block` the data to read and reads its key table.
    void SetBlock(CMemoryPtr block);
    void ReadBool(int32_t key, bool& value) { Read(key, value); }
    void ReadByte(int32_t key, uint8_t& value) { Read(key, value); }
    void ReadInt(int32_t key, int32_t& value) { Read(key, value); }
    void ReadUnsigned(int32_t key, uint32_t& value) { Read(key, value); }
    void ReadFloat(int32_t key, float& value) { Read(key, value); }
    void ReadString(int32_t key, std::string& value) { Read(key, value); }
    void ReadObject(int32_t key, ISerializable& value) { if (SeekKey(key)) GetObject(value); }
    // `destination` holds a pointer to the object to fill, for the extensions to recognise.
    void ReadExtension(int32_t key, const std::any& destination) { if (SeekKey(key)) GetExtension(destination); }
    void ReadBytes(int32_t key, void* bytes, uint32_t size);
    // A keyed read of a key the block lacks leaves `value` untouched; a read that runs past the
    // end of the block keeps what it could not read at its default.
    template <class T> void Read(int32_t key, T& value)
    {
        if (SeekKey(key)) Get(value);
    }
    // True once a read of this block (or of a nested block) ran past its end: the data was short.
    bool IsTruncated() const { return failures != 0; }

private:
    template <class T> struct IsPair : std::false_type {};
    template <class A, class B> struct IsPair<std::pair<A, B>> : std::true_type {};
    template <class T, class = void> struct IsMap : std::false_type {};
    template <class T> struct IsMap<T, std::void_t<typename T::mapped_type>> : std::true_type {};
    template <class T, class = void> struct IsSequence : std::false_type {};
    template <class T> struct IsSequence<T, std::void_t<decltype(std::declval<T&>().push_back(std::declval<typename T::value_type>()))>> : std::true_type {};

    template <class T> static constexpr bool IsWord = (std::is_integral_v<T> && sizeof(T) == 4) || std::is_enum_v<T>;
    template <class T> static constexpr bool IsSmall = std::is_integral_v<T> && sizeof(T) == 1;

    void MarkKey(int32_t key);
    bool SeekKey(int32_t key);
    CSerializer& Child();
    void FinishBlock();

    // Encoders.
    void PutRaw(const void* bytes, uint32_t size) { stream.Write(bytes, size); }
    void PutU32(uint32_t value);
    void PutString(const std::string& value);
    void PutObject(const ISerializable& value);
    void PutExtension(const std::any& value);
    void PutChild();
    template <class T> void Put(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>) { uint8_t b = value ? 1 : 0; PutRaw(&b, 1); }
        else if constexpr (IsSmall<T>) PutRaw(&value, 1);
        else if constexpr (IsWord<T>) PutU32(static_cast<uint32_t>(value));
        else if constexpr (std::is_same_v<T, float>) PutFloat(value);
        else if constexpr (std::is_same_v<T, std::string>) PutString(value);
        else if constexpr (std::is_base_of_v<ISerializable, T>) PutObject(value);
        else if constexpr (std::is_same_v<T, std::any>) PutExtension(value);
        else if constexpr (IsPair<T>::value) { Put(value.first); Put(value.second); }
        else if constexpr (IsMap<T>::value) {
            PutU32(static_cast<uint32_t>(value.size()));
            for (const auto& entry : value) { Put(entry.first); Put(entry.second); }
        } else {
            PutU32(static_cast<uint32_t>(value.size()));
            for (const auto& element : value) Put(element);
        }
    }
    void PutFloat(float value);

    // Decoders. Each returns without touching `value` when the data ends first.
    bool GetRaw(void* bytes, uint32_t size);
    void GetU32(uint32_t& value);
    void GetFloat(float& value);
    void GetString(std::string& value);
    void GetObject(ISerializable& value);
    void GetExtension(const std::any& destination);
    bool GetChildBlock();
    template <class T> void Get(T& value)
    {
        if constexpr (std::is_same_v<T, bool>) { uint8_t b; if (!GetRaw(&b, 1)) value = b != 0; }
        else if constexpr (IsSmall<T>) GetRaw(&value, 1);
        else if constexpr (IsWord<T>) { uint32_t word = static_cast<uint32_t>(value); GetU32(word); value = static_cast<T>(word); }
        else if constexpr (std::is_same_v<T, float>) GetFloat(value);
        else if constexpr (std::is_same_v<T, std::string>) GetString(value);
        else if constexpr (std::is_base_of_v<ISerializable, T>) GetObject(value);
        else if constexpr (IsPair<T>::value) { Get(value.first); Get(value.second); }
        else GetContainer(value);
    }
    // A container: cleared, then as many elements as its count says and the data holds. An
    // element that could be read in part is kept (with defaults for the rest); reading stops
    // there, so a corrupt count cannot make the loop run or the container grow past the data.
    template <class T> void GetContainer(T& value)
    {
        value.clear();
        uint32_t count = 0;
        GetU32(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t failuresBefore = failures, start = stream.GetPosition();
            if constexpr (IsMap<T>::value) {
                typename T::key_type key{};
                typename T::mapped_type mapped{};
                Get(key);
                Get(mapped);
                if (failures != failuresBefore && stream.GetPosition() == start) break;
                value.insert_or_assign(value.end(), std::move(key), std::move(mapped));
            } else {
                typename T::value_type element{};
                Get(element);
                if (failures != failuresBefore && stream.GetPosition() == start) break;
                if constexpr (IsSequence<T>::value) value.push_back(std::move(element));
                else value.insert(value.end(), std::move(element));
            }
            if (failures != failuresBefore) break;
        }
    }

    CBinaryStream stream;
    CMemoryPtr block;               // the block being read
    std::unique_ptr<CSerializer> child;
    std::map<int32_t, uint32_t> keyTable;
    uint32_t failures = 0;
};
