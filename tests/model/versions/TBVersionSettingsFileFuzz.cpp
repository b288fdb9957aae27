// Any bytes as a version settings file are imported into the set-up dialog's three lists or
// refused with a message, never a crash, and a refused file adds nothing to the lists. What was
// imported, exported and imported again gives the same lists: a settings file read and
// written keeps what it held. One host and one document run for the whole session.

#include "FuzzHost.h"

#include "ITBVersionData.h"

#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path gFolder;
ITBVersionData* gVersions = nullptr;

struct Lists {
    K2Vector<PMString> fSettings;
    K2Vector<PMString> fGroups;
    K2Vector<PMString> fFields;
    bool operator==(const Lists&) const = default;
};

bool Import(const IDFile& file, Lists& lists, PMString& error)
{
    const bool16 read = gVersions->Import(file, lists.fSettings, lists.fGroups, lists.fFields, &error);
    HeadlessUser::Get().ClearRecord();
    return read != kFalse;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFolder = StartFuzzHost("versionsettings");
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    static InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    gVersions = versions.get();
    if (!gVersions) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IDFile stored(gFolder / "stored.xml");
    const IDFile exported(gFolder / "exported.xml");
    {
        std::ofstream out(stored.GetPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Lists read;
    PMString error;
    if (!Import(stored, read, error)) {
        if (error.IsEmpty() || !(read == Lists())) __builtin_trap();
        return 0;
    }
    if (!gVersions->Export(exported, read.fSettings, read.fGroups, read.fFields)) __builtin_trap();
    Lists again;
    if (!Import(exported, again, error) || !(again == read)) __builtin_trap();
    return 0;
}
