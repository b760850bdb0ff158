// Reading archive indexes: the executable prefix, "pf0" fixed records, and the serializer
// block of "pf1" to "pf3" (hidden by the index key in "pf3").
#include "files/pack/PackIndexReader.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "files/pack/PackFormat.h"
#include "files/pack/PackIndexKey.h"
#include "save/Serializer.h"

namespace {
uint32_t LoadU32(const uint8_t* in)
{
    return in[0] | (in[1] << 8) | (in[2] << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

bool ReadU32(CFile& file, uint32_t& value)
{
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4) return true;
    value = LoadU32(bytes);
    return false;
}
}

CPackIndexReader::STATUS CPackIndexReader::Read(CFile& file, const std::string& packName, CPackIndex& index)
{
    version.clear();
    base = 0;
    outOfRange.clear();
    shared = std::make_shared<const std::string>(packName);
    fileSize = file.GetSize();
    if (fileSize < 0 || file.Seek(0, SEEK_SET) != 0 || ReadMagic(file)) return STATUS_NOT_ARCHIVE;
    if (version == "pf0") return ReadRecords(file, index);
    if (version == "pf1" || version == "pf2" || version == "pf3") return ReadBlock(file, index);
    version.clear();
    return STATUS_NOT_ARCHIVE;
}

// Reads the three magic bytes, first stepping over an executable whose header (offset 28, or
// else the file's last four bytes) says where the archive starts. True when the file is too short.
bool CPackIndexReader::ReadMagic(CFile& file)
{
    char magic[3];
    if (file.Read(magic, 3) != 3) return true;
    if (magic[0] == 'M' && magic[1] == 'Z') {
        if (file.Seek(28, SEEK_SET) != 0 || ReadU32(file, base)) return true;
        if (base == 0 && (fileSize < 4 || file.Seek(fileSize - 4, SEEK_SET) != 0 || ReadU32(file, base))) return true;
        if (base >= fileSize || file.Seek(base, SEEK_SET) != 0 || file.Read(magic, 3) != 3) return true;
    }
    version.assign(magic, 3);
    return false;
}

// "pf0": a count, then fixed records of a zero-terminated name, an offset from the archive's
// start and a size. A name that fills its field without a terminator ends with the field.
CPackIndexReader::STATUS CPackIndexReader::ReadRecords(CFile& file, CPackIndex& index)
{
    uint32_t count = 0;
    if (ReadU32(file, count)) return STATUS_TRUNCATED;
    uint8_t record[PF0_RECORD_SIZE];
    for (uint32_t i = 0; i < count; ++i) {
        if (file.Read(record, PF0_RECORD_SIZE) != PF0_RECORD_SIZE) return STATUS_TRUNCATED;
        const char* name = reinterpret_cast<const char*>(record);
        std::string entry(name, strnlen(name, PF0_NAME_SIZE));
        uint64_t offset = static_cast<uint64_t>(LoadU32(record + PF0_NAME_SIZE)) + base;
        Store(index, entry, CPackFile::CHeader(shared, 0, LoadU32(record + PF0_NAME_SIZE + 4)), offset);
    }
    return STATUS_OK;
}

// "pf1" to "pf3": the byte length of the index block and the block. A length past the end of
// the file is cut to what the file holds; the serializer's lenient reads do the rest.
CPackIndexReader::STATUS CPackIndexReader::ReadBlock(CFile& file, CPackIndex& index)
{
    uint32_t length = 0;
    if (ReadU32(file, length)) return STATUS_TRUNCATED;
    int64_t here = file.Tell();
    uint32_t available = here < 0 || here > fileSize ? 0 : static_cast<uint32_t>(std::min<int64_t>(fileSize - here, UINT32_MAX));
    uint32_t take = std::min(length, available);
    auto block = std::make_shared<CMemory>(take);
    take = file.Read(block->GetData(), take);
    block->Shrink(take);
    if (version == "pf3") ApplyPackIndexKey(block->GetData(), take);

    CSerializer serializer;
    serializer.SetBlock(block);
    if (version == "pf1") {
        std::map<std::string, std::pair<uint32_t, uint32_t>> pairs;
        serializer.Read(0, pairs);
        for (auto& [name, place] : pairs) Store(index, name, CPackFile::CHeader(shared, 0, place.second), place.first);
    } else {
        serializer.Read(0, index);
        for (auto& [name, header] : index) {
            header.packName = shared;  // the stored name is ignored: the archive is where it was found
            Clip(name, header, header.offset);
        }
    }
    return take < length || serializer.IsTruncated() ? STATUS_TRUNCATED : STATUS_OK;
}

// Places an entry at absolute `offset`, cut to the end of the file (and of the 32-bit offsets)
// so no reader is ever promised bytes the archive does not hold.
void CPackIndexReader::Clip(const std::string& name, CPackFile::CHeader& header, uint64_t offset)
{
    uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(fileSize), UINT32_MAX);
    if (offset > end || header.size > end - offset) {
        outOfRange.push_back(name);
        header.cut = true;
        if (offset > end) offset = end;
        header.size = static_cast<uint32_t>(end - offset);
    }
    header.offset = static_cast<uint32_t>(offset);
}

void CPackIndexReader::Store(CPackIndex& index, const std::string& name, CPackFile::CHeader header, uint64_t offset)
{
    Clip(name, header, offset);
    index.insert_or_assign(index.end(), name, std::move(header));
}
