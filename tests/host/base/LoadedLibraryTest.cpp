// Our own libraries loaded at their first use are found where the library that loads them finds
// what it links, whoever calls dlopen.

#include "base/ImageHeaderReader.h"
#include "base/LoadedLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(LoadedLibraryTest, OurLibraryIsFoundFromThePlaceOfTheLibraryThatLoadsIt)
{
    // The host's modules, and the libraries they load, lie in the build's lib folder.
    const std::filesystem::path lib = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "lib";
    const void* inHostBase = reinterpret_cast<const void*>(&ImageHeaderReader::ReadHeader);
    const struct {
        const char* fWhat;
        const char* fFile;
        const void* fLoader;
        std::string fPath;
    } cases[] = {
        {"a library beside the loader", "libtzhost_pictures.so", inHostBase, (lib / "libtzhost_pictures.so").string()},
        {"a file no folder of the loader holds", "libtz_nowhere.so", inHostBase, "libtz_nowhere.so"},
        {"no loader", "libtzhost_pictures.so", nullptr, "libtzhost_pictures.so"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fWhat);
        const std::string path = LoadedLibrary::PathFor(c.fFile, c.fLoader);
        EXPECT_EQ(std::filesystem::path(path).lexically_normal().string(), c.fPath);
    }

    LoadedLibrary pictures("libtzhost_pictures.so", inHostBase);
    void* (*calls)() = nullptr;
    pictures.Take(calls, "TZPictureCalls");
    EXPECT_TRUE(pictures.Loaded()) << pictures.Why();
    LoadedLibrary nowhere("libtz_nowhere.so", inHostBase);
    EXPECT_FALSE(nowhere.Loaded());
    EXPECT_EQ(nowhere.Why().rfind("libtz_nowhere.so could not be loaded: ", 0), 0u) << nowhere.Why();
}

}  // namespace
