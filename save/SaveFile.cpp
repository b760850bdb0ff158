// Reading and crash-safe writing of save files.
#include "save/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/NativePath.h"

namespace SaveFile {
namespace {

// Bytes p[0] to p[3] as a little-endian word; the header's bytes 4 to 7 carry the version this
// way.
int32_t ReadLittle32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Loops because write may take only part of the bytes or be interrupted by a signal; returns true
// when a write fails or writes nothing, false once every byte is out.
bool WriteWhole(int fd, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return false;
}

// The rename is only lasting once the folder's entry is on the disk as well.
void SyncFolder(const std::filesystem::path& folder)
{
    // A target with no parent path lies in the current folder, hence "."; failures to open or sync
    // the folder are ignored.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Must be called straight after the failing call, before anything else can change errno.
std::string Reason(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

}

READ_RESULT Parse(CMemoryPtr bytes, CContents& contents)
{
    // Fewer than 8 bytes cannot hold the magic, the kind and the version.
    if (!bytes || bytes->GetSize() < HEADER_SIZE) return READ_DAMAGED;
    const uint8_t* p = bytes->GetData();
    if (std::memcmp(p, "BOW", 3) != 0) return READ_DAMAGED;
    contents.kind = p[3];
    contents.version = ReadLittle32(p + 4);
    // Only the hundreds are compared: 1042 / 100 and 1000 / 100 are both 10, so 1042 is read,
    // while 1100 gives 11 and READ_VERSION.
    if (contents.version / 100 != VERSION / 100) return READ_VERSION;
    // The block covers the bytes after the header, counted from the input's own offset within its
    // array.
    contents.block = std::make_shared<CMemory>(bytes->GetArray(), bytes->GetOffset() + HEADER_SIZE,
                                               bytes->GetSize() - HEADER_SIZE);
    return READ_OK;
}

READ_RESULT Read(const std::string& enginePath, CContents& contents)
{
    int fd = OpenNativeForRead(enginePath);
    if (fd < 0) return READ_MISSING;
    struct stat info;
    // Sizes above INT32_MAX are rejected before the 32-bit cast below.
    if (fstat(fd, &info) != 0 || info.st_size > INT32_MAX) {
        close(fd);
        return READ_DAMAGED;
    }
    auto bytes = std::make_shared<CMemory>(static_cast<uint32_t>(info.st_size));
    size_t got = 0;
    while (got < bytes->GetSize()) {
        ssize_t n = ::read(fd, bytes->GetData() + got, bytes->GetSize() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    // A file that yields fewer bytes than fstat reported is parsed at the length actually read.
    bytes->Shrink(static_cast<uint32_t>(got));
    return Parse(bytes, contents);
}

bool Write(const std::string& enginePath, uint8_t kind, const CMemory& block, std::string& error)
{
    const std::filesystem::path target = ResolveNativePath(enginePath);
    if (target.empty() || !target.has_filename()) {
        error = "no file name";
        return true;
    }
    std::error_code ignored;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
    // One fixed temporary name per file: a write cut short leaves at most this one behind,
    // and the next write of the same file replaces it.
    const std::filesystem::path temporary = target.string() + ".tmp";
    // O_TRUNC drops whatever an earlier cut-short write left behind; O_NOFOLLOW makes the open
    // fail if the temporary name is a symbolic link.
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = Reason("cannot create the file");
        return true;
    }
    uint8_t header[HEADER_SIZE] = {'B', 'O', 'W', kind};
    // The version goes out little-endian: 1000 is written as E8 03 00 00.
    for (int k = 0; k < 4; ++k) header[4 + k] = static_cast<uint8_t>(uint32_t(VERSION) >> (8 * k));
    bool failed = WriteWhole(fd, header, sizeof header) || WriteWhole(fd, block.GetData(), block.GetSize());
    if (failed) error = Reason("cannot write the file");
    if (!failed && fsync(fd) != 0) {
        error = Reason("cannot flush the file");
        failed = true;
    }
    // Close is checked too, but only the first failure's reason is kept.
    if (close(fd) != 0 && !failed) {
        error = Reason("cannot close the file");
        failed = true;
    }
    // Only a fully written and flushed file is renamed over the target.
    if (!failed && rename(temporary.c_str(), target.c_str()) != 0) {
        error = Reason("cannot replace the file");
        failed = true;
    }
    if (failed) {
        unlink(temporary.c_str());
        return true;
    }
    // Errors while syncing the folder are not reported; the write already counts as done.
    SyncFolder(target.parent_path());
    return false;
}

}
