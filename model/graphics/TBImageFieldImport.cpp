#include "TBImageFieldImport.h"

#include "ITBImageURLCaching.h"
#include "TBField.h"
#include "TBGraphicUtils.h"

#include "base/IDFile.h"
#include "base/UID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// A POSIX path, or a host path with ":" between folders from the volume's name on.
IDFile FileOfPath(const std::string& path)
{
    if (path.empty()) return IDFile();
    if (path[0] == '/') return IDFile(std::filesystem::path(path));
    const size_t volumeEnd = path.find(':');
    if (volumeEnd == std::string::npos) return IDFile();  // a relative name: nothing to resolve it against yet
    std::filesystem::path posix("/");
    size_t start = volumeEnd + 1;
    while (start <= path.size()) {
        const size_t end = std::min(path.find(':', start), path.size());
        std::string part = path.substr(start, end - start);
        std::replace(part.begin(), part.end(), '/', ':');  // a ":" of a real name is "/" in a host path
        if (!part.empty()) posix /= part;
        start = end + 1;
    }
    return IDFile(posix);
}

IDFile PictureFileOf(ITBProject* project, ITBRecord* record, ITBField* field)
{
    Utils<ITBImageURLCaching> cache;
    if (cache && cache->HasURLBasedContent(field) == 1)
        return cache->GetCachePathFromURL(project, field, cache->GetURLFromField(project, record, field, nullptr));
    const auto* concrete = dynamic_cast<const TBField*>(field);
    return concrete ? FileOfPath(concrete->GetContent().GetUTF8String()) : IDFile();
}

}  // namespace

TBImageFieldImport::TBImageFieldImport(IPMUnknown* boss) : CPMUnknown<ITBImageFieldImport>(boss) {}

bool16 TBImageFieldImport::ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                                         IDFile* file, const PMString*, const PMString*,
                                         ITBProductGroupWrapper* wrapper, int16, TBFieldContentContext*)
{
    const IDFile picture = file ? *file : PictureFileOf(project, record, field);
    if (picture.GetPath().empty()) return kFalse;
    return TBGraphicUtils::ImportGraphic(frame, picture, 1, wrapper);
}

REGISTER_IMPLEMENTATION(TBImageFieldImport, kTBImageFieldImportImpl)
