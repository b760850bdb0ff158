// Loose files on disk, opened through the engine-to-file-system name mapping.
#include "files/File.h"

#include "files/NativePath.h"

CFile::~CFile() = default;

CFilePtr CFile::Clone(bool copyState) const
{
    // The copy is a plain CFile. With copyState it shares the stream, so reads through either one
    // move a single file position.
    auto copy = std::make_shared<CFile>();
    if (copyState) CopyStateTo(*copy);
    return copy;
}

void CFile::CopyStateTo(CFile& target) const
{
    target.handle = handle;
    target.path = path;
}

bool CFile::OpenPlain(const char* name)
{
    // Any open stream is released first, so a failed open leaves the object closed.
    Close();
    FILE* stream = OpenNativeFile(name);
    if (!stream) return true;
    handle.reset(stream, std::fclose);
    path = name;
    return false;
}

bool CFile::OpensAsPlainFile(const std::string& name)
{
    CFile probe;
    // The probe closes its stream when it goes out of scope.
    return !probe.OpenPlain(name.c_str());
}

bool CFile::Open(const char* name)
{
    return OpenPlain(name);
}

uint32_t CFile::Read(void* destination, uint32_t size)
{
    if (!handle || size == 0) return 0;
    return static_cast<uint32_t>(std::fread(destination, 1, size, handle.get()));
}

int CFile::Seek(int64_t offset, int origin)
{
    if (!handle) return -1;
    return fseeko(handle.get(), static_cast<off_t>(offset), origin);
}

int64_t CFile::Tell()
{
    if (!handle) return -1;
    return ftello(handle.get());
}

int64_t CFile::GetSize()
{
    if (!handle) return -1;
    int64_t here = ftello(handle.get());
    // The size comes from seeking to the end; the earlier position is restored afterwards.
    if (here < 0 || fseeko(handle.get(), 0, SEEK_END) != 0) return -1;
    int64_t size = ftello(handle.get());
    fseeko(handle.get(), here, SEEK_SET);
    return size;
}

int CFile::Close()
{
    if (!handle) return -1;
    // Clones sharing the stream keep it open; only this object lets go.
    handle.reset();
    path.clear();
    return 0;
}

bool CFile::ReadAll(std::string& out)
{
    int64_t size = GetSize();
    // Reads from the start whatever the current position. Fewer bytes than the size count as
    // failure.
    if (size < 0 || Seek(0, SEEK_SET) != 0) return true;
    out.resize(static_cast<size_t>(size));
    return Read(out.data(), static_cast<uint32_t>(size)) != static_cast<uint32_t>(size);
}
