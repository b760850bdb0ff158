// A scratch folder for one test, removed again afterwards, with small helpers to lay out files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class CTempFolder {
public:
    CTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~CTempFolder() { std::error_code ignored; std::filesystem::remove_all(path, ignored); }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    // Writes `bytes` to the relative native path `name`, making its folders.
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::path file = std::filesystem::path(path) / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::string path;
};

// Runs `body` with the process's current folder set to `folder`, restoring it afterwards.
class CCurrentFolder {
public:
    explicit CCurrentFolder(const std::string& folder) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CCurrentFolder() { std::error_code ignored; std::filesystem::current_path(previous, ignored); }
private:
    std::filesystem::path previous;
};
