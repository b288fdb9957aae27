#include "TBGeometryFolders.h"

#include "ITBLibraryUtils.h"
#include "ITBProject.h"
#include "base/FileUtils.h"

#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr size_t kMaximumFolderName = 128;

// FNV-1a over the UTF-16 units: stable across runs and platforms, unlike std::hash.
uint32 Digest(const std::u16string& text)
{
    uint32 hash = 2166136261u;
    for (const char16_t unit : text) {
        hash ^= static_cast<uint32>(unit);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

PMString TBGeometryFolders::FolderName(const PMString& value)
{
    PMString name(value);
    Utils<ITBLibraryUtils> libraries;
    if (libraries) {
        libraries->MangleLIbraryName(name);
    } else {
        std::u16string mangled;
        for (const char16_t unit : value.Units()) {
            if (unit == u':')
                mangled += u"[cn]";
            else if (unit == u'\\')
                mangled += u"[bs]";
            else if (unit == u'/')
                mangled += u"[fs]";
            else
                mangled += unit;
        }
        name = PMString(std::u16string_view(mangled));
    }
    std::u16string units = name.Units();
    if (units == u"." || units == u"..") {
        std::u16string dots;
        for (size_t i = 0; i < units.size(); ++i) dots += u"[dt]";
        units = dots;
    }
    if (units.size() > kMaximumFolderName) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "~%08x", static_cast<unsigned>(Digest(units)));
        size_t cut = kMaximumFolderName - 9;
        // Not inside a surrogate pair.
        if (units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;
        units.resize(cut);
        for (const char* at = suffix; *at; ++at) units += static_cast<char16_t>(*at);
    }
    return PMString(std::u16string_view(units));
}

bool16 TBGeometryFolders::GetGroupGeometryFile(ITBProject* project, const K2Vector<PMString>& values, IDFile& file,
                                               bool16 create)
{
    if (!project) return kFalse;
    const PMString assetsPath = project->GetAssetFolderLocation();
    if (assetsPath.IsEmpty()) return kFalse;
    const IDFile assets = FileUtils::PMStringToSysFile(assetsPath);
    std::filesystem::path folder = assets.GetPath();
    std::error_code error;
    if (create == 1) std::filesystem::create_directories(folder, error);
    for (const PMString& value : values) {
        if (value.IsEmpty()) continue;
        folder /= std::filesystem::path(FolderName(value).GetUTF8String());
        if (create == 1 && !std::filesystem::is_directory(folder, error))
            std::filesystem::create_directory(folder, error);
    }
    if (!std::filesystem::is_directory(folder, error)) return kFalse;
    // A fixed name, so that the file is found whatever language the user interface speaks;
    // one written earlier under the translated name is still found.
    const std::filesystem::path fixed = folder / "Group Geometry";
    PMString translated("0x53500kTBGroupGeometryFileNameText");
    translated.Translate();
    const std::filesystem::path legacy = folder / std::filesystem::path(FolderName(translated).GetUTF8String());
    if (!std::filesystem::exists(fixed, error) && std::filesystem::exists(legacy, error))
        file = IDFile(legacy);
    else
        file = IDFile(fixed);
    return kTrue;
}
