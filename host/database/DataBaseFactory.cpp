#include "DataBase.h"

#include <map>

namespace {

// References among the copied objects go to their copies; any other reference would
// point into the wrong database, so it becomes no reference.
class CopyMap final : public IPMStream::ReferenceMap {
public:
    void Add(UID from, UID to) { fMap[from] = to; }
    UID Map(UID from) const override
    {
        auto found = fMap.find(from);
        return found == fMap.end() ? kInvalidUID : found->second;
    }

private:
    std::map<UID, UID> fMap;
};

}  // namespace

namespace DataBaseFactory {

std::unique_ptr<IDataBase> CreateDataBase(const std::string& name)
{
    return std::make_unique<DataBase>(name);
}

std::unique_ptr<IDataBase> OpenDataBase(const std::filesystem::path& file, int32* error)
{
    DataBaseContents contents;
    const ErrorCode result = DataBaseFile::Read(file, contents);
    if (error) *error = result;
    if (result != kSuccess) return nullptr;
    return std::make_unique<DataBase>(file, std::move(contents));
}

UIDList CopyObjects(const UIDList& objects, IDataBase* target)
{
    return CopyObjects(objects, target, {});
}

UIDList CopyObjects(const UIDList& objects, IDataBase* target, const std::vector<std::pair<UID, UID>>& outside)
{
    UIDList copies(target);
    DataBase* from = DataBase::From(objects.GetDataBase());
    DataBase* to = DataBase::From(target);
    if (!from || !to) return copies;

    // Images first: the source may be the target, and copies must not see each other.
    std::vector<ObjectImage> images;
    for (int32 i = 0; i < objects.Length(); ++i)
        images.push_back(from->IsValidUID(objects[i]) ? from->CaptureObject(objects[i]) : ObjectImage{});
    CopyMap map;
    for (const auto& [from, to] : outside) map.Add(from, to);
    for (int32 i = 0; i < objects.Length(); ++i) {
        const UID copy = images[static_cast<size_t>(i)].fClass.IsValid() ? to->NewUIDFromImage(images[static_cast<size_t>(i)]) : kInvalidUID;
        if (copy.IsValid()) map.Add(objects[i], copy);
        copies.Append(copy);
    }
    // Reading each copy through the map rewrites its references. Objects whose class is
    // not declared here keep their bytes as they were.
    for (int32 i = 0; i < copies.Length(); ++i)
        if (copies[i].IsValid()) to->InstantiateMapped(copies[i], &map);
    return copies;
}

ErrorCode WriteDataBase(IDataBase* db, IPMStream* out)
{
    DataBase* from = DataBase::From(db);
    if (!from || !out) return kFailure;
    DataBaseContents contents{from->GetName(), from->GetRootUID(), 1, {}, {}};
    for (UID uid : from->GetUIDs()) {
        contents.fObjects.emplace(uid, from->CaptureObject(uid));
        contents.fNextUID = uid.Get() + 1;
    }
    DataBaseFile::WriteTo(*out, contents);
    return out->GetStreamState() == IPMStream::kStreamStateGood ? kSuccess : kDataBaseWriteError;
}

std::unique_ptr<IDataBase> OpenDataBase(IPMStream* in, int32* error)
{
    DataBaseContents contents;
    const ErrorCode result = in ? DataBaseFile::ReadFrom(*in, contents) : kNotADataBaseFileError;
    if (error) *error = result;
    if (result != kSuccess) return nullptr;
    return std::make_unique<DataBase>(std::filesystem::path(), std::move(contents));
}

void SetLoadedPlugInsProvider(std::function<std::vector<PluginID>()> provider)
{
    DataBase::SetLoadedPlugInsProvider(std::move(provider));
}

}  // namespace DataBaseFactory
