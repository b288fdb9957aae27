// The picture library, loaded at the first picture, font question or PDF: cairo, pango,
// harfbuzz, pixman, glib and the X libraries under them are some thirty libraries and 4 MiB of
// the process's resident memory, mapped and relocated before the first line of a program that
// links them, and in the scope of every symbol the process looks up after.

#include "drawing/PictureCalls.h"

#include "base/LoadedLibrary.h"

namespace {

// Beside the host's libraries, in this module's own folder.
constexpr const char* kLibraryName = "libtzhost_pictures.so";

struct Loaded {
    const PictureCalls* fCalls = nullptr;
    std::string fError;
};

Loaded Load()
{
    Loaded loaded;
    // Kept loaded until the process ends: the font stack and its fonts live as long.
    LoadedLibrary library(kLibraryName, reinterpret_cast<const void*>(&Load));
    decltype(&TZPictureCalls) entry = nullptr;
    library.Take(entry, "TZPictureCalls");
    if (library.Loaded()) loaded.fCalls = entry();
    if (!loaded.fCalls)
        loaded.fError = "pictures cannot be made: " + (library.Loaded() ? std::string(kLibraryName) + " made no calls"
                                                                          : library.Why());
    return loaded;
}

}  // namespace

const PictureCalls* PictureLibrary::Get(std::string& error)
{
    static const Loaded loaded = Load();
    if (!loaded.fCalls) error = loaded.fError;
    return loaded.fCalls;
}
