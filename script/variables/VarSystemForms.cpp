// var forms that read the clock, the platform and files: date, unixtime, os, file_exist,
// file_crc.
#include <cstdio>
#include <vector>
#include <zlib.h>   // crc32

#include "files/File.h"
#include "files/FileFactory.h"
#include "files/FileSystem.h"
#include "script/variables/VarCommand.h"
#include "script/variables/VelmoraVariables.h"

namespace {
// The CRC-32 of a plain file read in 1 MiB chunks; true when it does not open.
bool FileCrc32(const std::string& path, uint32_t& crc)
{
    CFile file;
    if (file.Open(path.c_str())) return true;
    std::vector<unsigned char> chunk(1 << 20);
    uLong value = crc32(0L, Z_NULL, 0);
    while (uint32_t read = file.Read(chunk.data(), static_cast<uint32_t>(chunk.size())))
        value = crc32(value, chunk.data(), read);
    crc = static_cast<uint32_t>(value);
    return false;
}
}

void CVarCommand::Date(const CCall& call)
{
    std::time_t now = Now();
    std::tm local{};
    localtime_r(&now, &local);
    const std::string& name = call.target;
    variables.SetInt(name + ".year", local.tm_year + 1900);
    variables.SetInt(name + ".month", local.tm_mon + 1);
    variables.SetInt(name + ".day", local.tm_mday);
    variables.SetInt(name + ".hour", local.tm_hour);
    variables.SetInt(name + ".minute", local.tm_min);
    variables.SetInt(name + ".second", local.tm_sec);
}

void CVarCommand::UnixTime(const CCall& call)
{
    variables.SetInt(call.target, static_cast<int32_t>(Now()));
}

// Scripts branch on this for desktop behaviour; they know the desktop engine as "windows".
void CVarCommand::Os(const CCall& call)
{
    variables.SetString(call.target, "windows");
}

// Through the engine's file access (archives included); with "save" the test runs in the save
// folder, and the game folder is the current folder again afterwards.
void CVarCommand::FileExist(const CCall& call)
{
    bool inSaveFolder = call.Flag("save") && !environment.saveFolder.empty();
    if (inSaveFolder) SetCurrentFolder(environment.saveFolder);
    CFilePtr file = environment.files ? environment.files->Create() : std::make_shared<CFile>();
    bool missing = file->Open(call.Get("file").c_str());
    file->Close();
    if (inSaveFolder && !environment.gameFolder.empty()) SetCurrentFolder(environment.gameFolder);
    variables.SetInt(call.target, missing ? 0 : 1);
}

// "%x" of the CRC-32, "0x" in front with zerox, upper-case digits with caps; "" when the file
// does not open.
void CVarCommand::FileCrc(const CCall& call)
{
    uint32_t crc = 0;
    if (FileCrc32(call.Get("file"), crc)) {
        variables.SetString(call.target, "");
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, call.Flag("caps") ? "%X" : "%x", crc);
    variables.SetString(call.target, (call.Flag("zerox") ? "0x" : "") + std::string(text));
}
