#pragma once
// A fresh folder "<name>-<process id>" in the temporary folder, removed again when it goes:
// two runs of one bench at once never share, nor empty, each other's files.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class BenchSandbox {
public:
    explicit BenchSandbox(const std::string& name)
        : fPath(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(fPath);
        std::filesystem::create_directories(fPath);
    }
    ~BenchSandbox()
    {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    BenchSandbox(const BenchSandbox&) = delete;
    BenchSandbox& operator=(const BenchSandbox&) = delete;

    const std::filesystem::path& Path() const { return fPath; }

private:
    std::filesystem::path fPath;
};
