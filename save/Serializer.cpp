// Writing and reading of keyed blocks: key tables, little-endian scalars, strings and nested
// blocks (objects and extension values).
#include "save/Serializer.h"

#include <cstring>

#include "save/ISerializerExtension.h"

namespace {
void StoreU32(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t LoadU32(const uint8_t* in)
{
    return in[0] | (in[1] << 8) | (in[2] << 16) | (static_cast<uint32_t>(in[3]) << 24);
}
}

CSerializer::CSerializer() = default;
CSerializer::~CSerializer() = default;

CSerializer& CSerializer::Child()
{
    if (!child) child = std::make_unique<CSerializer>();
    child->stream.Reset();
    child->block.reset();
    child->keyTable.clear();
    child->failures = 0;
    return *child;
}

// ---- writing ----

void CSerializer::MarkKey(int32_t key)
{
    if (key != 0) keyTable[key] = stream.GetPosition();
}

void CSerializer::PutU32(uint32_t value)
{
    uint8_t bytes[4];
    StoreU32(bytes, value);
    stream.Write(bytes, 4);
}

void CSerializer::PutFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bits);
}

void CSerializer::PutString(const std::string& value)
{
    PutU32(static_cast<uint32_t>(value.size()));
    if (!value.empty()) stream.Write(value.data(), static_cast<uint32_t>(value.size()));
}

void CSerializer::WriteBytes(int32_t key, const void* bytes, uint32_t size)
{
    MarkKey(key);
    if (size) stream.Write(bytes, size);
}

void CSerializer::PutObject(const ISerializable& value)
{
    value.Serialize(Child());
    PutChild();
}

void CSerializer::PutExtension(const std::any& value)
{
    CSerializer& target = Child();
    for (const ISerializerExtensionPtr& extension : GetSerializerExtensions())
        if (extension->Serialize(target, value)) break;
    PutChild();
}

// Appends the child's finished block with its byte count; its chunks move, nothing is copied.
void CSerializer::PutChild()
{
    child->FinishBlock();
    PutU32(child->stream.GetPosition());
    stream.Append(child->stream);
}

// Puts the key table (offsets counted from the block's first byte) in front of the values.
void CSerializer::FinishBlock()
{
    const uint32_t tableSize = 4 + 8 * static_cast<uint32_t>(keyTable.size());
    CBinaryStream table;
    uint8_t word[4];
    StoreU32(word, static_cast<uint32_t>(keyTable.size()));
    table.Write(word, 4);
    for (const auto& [key, offset] : keyTable) {
        StoreU32(word, static_cast<uint32_t>(key));
        table.Write(word, 4);
        StoreU32(word, offset + tableSize);
        table.Write(word, 4);
    }
    keyTable.clear();
    if (stream.GetChunks().empty()) {
        CMemoryPtr bytes = table.GetBuffer();
        stream.Write(bytes->GetData(), bytes->GetSize());
    } else {
        stream.Append(table, true);
    }
}

CMemoryPtr CSerializer::GetBlock()
{
    FinishBlock();
    CMemoryPtr result = stream.GetBuffer();
    stream.Reset();
    return result;
}

// ---- reading ----

void CSerializer::SetBlock(CMemoryPtr memory)
{
    block = memory ? std::move(memory) : std::make_shared<CMemory>(0u);
    stream.SetBuffer(block);
    keyTable.clear();
    failures = 0;
    uint32_t count = 0;
    GetU32(count);
    // A count larger than the data can hold is cut to what is there.
    uint32_t fit = stream.GetRemaining() / 8;
    if (count > fit) {
        ++failures;
        count = fit;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0, offset = 0;
        GetU32(key);
        GetU32(offset);
        keyTable[static_cast<int32_t>(key)] = offset;
    }
}

bool CSerializer::SeekKey(int32_t key)
{
    if (key == 0) return true;
    auto found = keyTable.find(key);
    if (found == keyTable.end()) return false;
    stream.SetPosition(found->second);
    return true;
}

bool CSerializer::GetRaw(void* bytes, uint32_t size)
{
    if (!stream.Read(bytes, size)) return false;
    ++failures;
    return true;
}

void CSerializer::ReadBytes(int32_t key, void* bytes, uint32_t size)
{
    if (SeekKey(key)) GetRaw(bytes, size);
}

void CSerializer::GetU32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!GetRaw(bytes, 4)) value = LoadU32(bytes);
}

void CSerializer::GetFloat(float& value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    GetU32(bits);
    std::memcpy(&value, &bits, 4);
}

// A string whose bytes run past the end of the block reads as empty: the data cannot hold it,
// and making room for the claimed length would let a corrupt count allocate gigabytes.
void CSerializer::GetString(std::string& value)
{
    uint32_t size = 0;
    GetU32(size);
    if (size > stream.GetRemaining()) {
        ++failures;
        value.clear();
        return;
    }
    value.assign(reinterpret_cast<const char*>(block->GetData()) + stream.GetPosition(), size);
    stream.SetPosition(stream.GetPosition() + size);
}

// Gives the next nested block to the child as a view on this block (no copy). A byte count
// past the end of the data gives the child an empty block, so the object keeps its defaults.
bool CSerializer::GetChildBlock()
{
    uint32_t size = 0;
    GetU32(size);
    CSerializer& target = Child();
    if (size > stream.GetRemaining()) {
        ++failures;
        target.SetBlock(nullptr);
        return false;
    }
    target.SetBlock(std::make_shared<CMemory>(block->GetArray(), block->GetOffset() + stream.GetPosition(), size));
    stream.SetPosition(stream.GetPosition() + size);
    return true;
}

void CSerializer::GetObject(ISerializable& value)
{
    GetChildBlock();
    value.Deserialize(*child);
    if (child->IsTruncated()) ++failures;
}

void CSerializer::GetExtension(const std::any& destination)
{
    GetChildBlock();
    for (const ISerializerExtensionPtr& extension : GetSerializerExtensions())
        if (extension->Deserialize(*child, destination)) break;
    if (child->IsTruncated()) ++failures;
}
