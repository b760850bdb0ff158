// CSaveData: the save files of the engine. "saveg.dat" keeps the already-read marks and the
// "g." variables, "system.dat" the "s." variables, and any other name (the scripts choose it,
// "autosave.dat" for automatic saves) a snapshot from which the screen, the sound and the
// script position are rebuilt. Files live in the save folder and are replaced whole.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "save/ISerializerExtension.h"

class CVelmora;
struct CSnapshot;

class CSaveData {
public:
    // Writes and reads text effects (a pointer to CTextLayer::CTweenInfo in the std::any).
    class CTweenInfoSerializer : public ISerializerExtension {
    public:
        bool Serialize(CSerializer& serializer, const std::any& value) override;
        bool Deserialize(CSerializer& serializer, const std::any& destination) override;
    };

    static constexpr const char* GLOBAL_FILE = "saveg.dat";
    static constexpr const char* SYSTEM_FILE = "system.dat";
    static constexpr const char* AUTOSAVE_FILE = "autosave.dat";

    explicit CSaveData(CVelmora& engine);
    ~CSaveData();
    CSaveData(const CSaveData&) = delete;
    CSaveData& operator=(const CSaveData&) = delete;

    // Writes a snapshot of the running game. True when it could not be written (logged; the
    // file that was there stays as it was).
    bool Save(const std::string& file, bool withBacklog);
    // Reads a save file of any kind and applies it. True on failure, and then nothing of the
    // running game has changed.
    bool Load(const std::string& file);
    // Writes "saveg.dat" and "system.dat"; without `force` only when a "g." variable changed.
    void WriteGlobalData(bool force);
    // Sets `variable` to the file's modification time in `format`; true when there is no file.
    bool GetSaveFileTime(const std::string& variable, const std::string& file, const std::string& format);
    // The version of the file read last.
    int32_t GetVersion() const { return version; }
    // The file's path in the save folder, or "" when the name may not be written there.
    std::string PathOf(const std::string& file) const;

    // "yyyy/MM/dd hh:mm:ss" with an empty format; each token is replaced once (see the .cpp).
    static std::string FormatFileTime(const std::string& format, const std::tm& time);

private:
    bool WriteFile(const std::string& file, uint8_t kind, CSerializer& serializer);
    void ApplyGlobal(CSerializer& serializer);
    void ApplySystem(CSerializer& serializer);

    CVelmora& engine;
    int32_t version = 0;
    std::shared_ptr<CTweenInfoSerializer> tweenInfoSerializer;
};
