// Fuzz target for the compiled script (ASB) reader: any input is read or rejected without
// reading past it, and whatever is read writes back and rereads to the same blocks and labels.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/AsbReader.h"
#include "script/AsbWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CScriptContent read;
    if (ReadAsb(bytes.data(), bytes.size(), read)) {
        if (!read.blocks.empty() || !read.labels.empty()) std::abort();
        return 0;
    }
    const std::string written = WriteAsb(read);
    CScriptContent again;
    if (ReadAsb(written.data(), written.size(), again) || again.labels != read.labels
        || again.blocks.size() != read.blocks.size())
        std::abort();
    for (size_t i = 0; i < read.blocks.size(); ++i) {
        const CScriptBlock& a = read.blocks[i];
        const CScriptBlock& b = again.blocks[i];
        if (a.GetName() != b.GetName() || a.GetLine() != b.GetLine() || a.GetAttributes() != b.GetAttributes())
            std::abort();
    }
    return 0;
}
