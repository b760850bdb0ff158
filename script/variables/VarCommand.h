// CVarCommand: the var tag's work on the variable store. Assignment ("data") and the "system"
// forms whose data is the store itself, text, files or the clock; results go to the variable
// "name" or to "name." + field. Forms that read other subsystems (screen, message layers,
// layers, sounds, fonts) are not here: Execute reports them as not handled.
//
// The form bodies live in VarStoreForms.cpp, VarTextForms.cpp and VarSystemForms.cpp.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "script/Attributes.h"

class CFileFactory;
class CVelmoraVariables;

class CVarCommand {
public:
    using Attributes = CAttributes;
    // Receives one finished log line (without line break) in the game's charset.
    using Logger = std::function<void(int level, const std::string& line)>;

    // What the forms need from outside the store.
    struct CEnvironment {
        std::function<int32_t()> random;       // one draw of the engine's generator, 0 to 65535
        const CFileFactory* files = nullptr;    // the engine's file access (plain files when null)
        std::string gameFolder;                 // current folder to return to after a save-folder test
        std::string saveFolder;
        std::function<std::time_t()> clock;     // now; std::time when empty
        Logger log;
    };

    CVarCommand(CVelmoraVariables& variables, CEnvironment environment);

    // Runs one var block. `script` and `line` place it in log lines. Returns true when the block
    // names a "system" form that is not handled here (or none): the caller may try the forms of
    // other subsystems; an unknown form does nothing.
    bool Execute(const Attributes& attributes, const std::string& script, int line);

    CEnvironment& GetEnvironment() { return environment; }

private:
    // One run: the block's attributes and where it came from.
    struct CCall {
        const Attributes& attributes;
        const std::string& target;              // the "name" attribute
        const std::string& script;
        int line;

        bool Has(const char* key) const { return attributes.count(key) != 0; }
        // The value, or "" when absent.
        const std::string& Get(const char* key) const;
        // The value, or `fallback` when absent.
        std::string Get(const char* key, const char* fallback) const;
        // Present and not exactly "0".
        bool Flag(const char* key) const;
        // The value read as C atoi reads it.
        int32_t Int(const char* key) const;
    };
    using Form = void (CVarCommand::*)(const CCall&);
    static const std::map<std::string_view, Form>& Forms();

    // Logs "script(line): " + `message` (UTF-8 text, converted to the game's charset) at level 1.
    void LogError(const CCall& call, const char* message);

    // The store's own forms.
    void VarExist(const CCall& call);
    void Delete(const CCall& call);
    void Array(const CCall& call);
    void Random(const CCall& call);
    void Length(const CCall& call);
    void Find(const CCall& call);
    void Substr(const CCall& call);
    void Implode(const CCall& call);
    void Explode(const CCall& call);
    // Text conversions and codecs.
    void ConvertEncoding(const CCall& call);
    void ToUtf8(const CCall& call);
    void ToSjis(const CCall& call);
    void CharacterReferenceToUtf8(const CCall& call);
    void UrlEncodeForm(const CCall& call);
    void UrlDecodeForm(const CCall& call);
    void Base64EncodeForm(const CCall& call);
    void HmacSha1Base64(const CCall& call);
    // Clock, platform and files.
    void Date(const CCall& call);
    void UnixTime(const CCall& call);
    void Os(const CCall& call);
    void FileExist(const CCall& call);
    void FileCrc(const CCall& call);

    std::time_t Now() const;

    CVelmoraVariables& variables;
    CEnvironment environment;
};

// C atoi over a 32-bit int: leading white space, an optional sign, decimal digits; values
// beyond the range saturate; 0 when there is no number.
int32_t AttributeToInt(const std::string& text);
