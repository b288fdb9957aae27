#include "LinkEdits.h"

#include "links/ILink.h"
#include "links/ILinkResource.h"
#include "links/LinksIDs.h"

#include "base/AFile.h"
#include "base/ImageHeaderReader.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "layout/IGeometry.h"
#include "layout/IImageClipping.h"
#include "layout/IImagePixelBounds.h"
#include "layout/ITransform.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"

#include <map>
#include <vector>

namespace {

struct EditStreamHolder {
    IPMStream* fStream;
    ~EditStreamHolder()
    {
        if (fStream) fStream->Release();
    }
};

}  // namespace

namespace LinkEdits {

InterfacePtr<IImportProvider> FindProvider(IPMStream* stream, const IFormatType* type)
{
    if (!stream) return {};
    ServiceRegistry& registry = ServiceRegistry::Get();
    InterfacePtr<IImportProvider> maybe;
    for (int32 i = 0; i < registry.GetServiceProviderCount(kImportProviderService); ++i) {
        InterfacePtr<IK2ServiceProvider> service(registry.QueryNthServiceProvider(kImportProviderService, i));
        InterfacePtr<IImportProvider> provider(service, IID_IIMPORTPROVIDER);
        if (!provider) continue;
        const int32 answer = type && provider->CanImportThisType(*type) == IImportProvider::kCanImport
                                 ? int32(IImportProvider::kCanImport)
                                 : provider->CanImportThisStream(stream);
        stream->SetStreamState(IPMStream::kStreamStateGood);
        stream->Seek(0, IPMStream::kSeekFromStart);
        if (answer == IImportProvider::kCanImport) return provider;
        if (answer == IImportProvider::kMightImport && !maybe) maybe = provider;
    }
    return maybe;
}

bool IsImportable(const IDFile& file)
{
    if (file.IsEmpty() || !AFile(file).Exists()) return false;
    EditStreamHolder stream{StreamUtil::CreateFileStreamRead(file.GetPath())};
    InterfacePtr<IImportProvider> provider = FindProvider(stream.fStream);
    return provider && provider->CanImportThisStream(stream.fStream) == IImportProvider::kCanImport;
}

uint64& ResourceURIChanges()
{
    static uint64 changes = 0;
    return changes;
}

uint64& LinkResourceChanges()
{
    static uint64 changes = 0;
    return changes;
}

InterfacePtr<ILinkManager> QueryManager(IDataBase* db)
{
    return InterfacePtr<ILinkManager>(db, db ? db->GetRootUID() : kInvalidUID, IID_ILINKMANAGER);
}

UID ResourceFor(IDataBase* db, const URI& uri, const PMString& format)
{
    InterfacePtr<ILinkManager> manager = QueryManager(db);
    if (!manager) return kInvalidUID;
    // An embedded resource keeps the bytes of the file as it was then; a new import takes the
    // file as it is now, so it shares only a resource that still follows the file.
    UID resource = manager->FindFollowingResource(uri);
    if (!resource.IsValid()) {
        resource = db->NewUID(kLinkResourceBoss);
        manager->AddResource(resource);
    }
    InterfacePtr<ILinkResource> data(db, resource, IID_ILINKRESOURCE);
    if (!data) return kInvalidUID;
    if (!(data->GetURI() == uri)) data->SetURI(uri);
    if (!format.IsEmpty()) data->SetFormatName(format);
    if (!data->IsEmbedded()) data->StampFromFile();
    return resource;
}

UID MakeLink(IDataBase* db, UID object, UID resource)
{
    InterfacePtr<ILinkManager> manager = QueryManager(db);
    if (!manager) return kInvalidUID;
    const UID link = db->NewUID(kLinkBoss);
    InterfacePtr<ILink> data(db, link, IID_ILINK);
    if (!data) return kInvalidUID;
    data->SetObject(object);
    data->SetResource(resource);
    manager->AddLink(link);
    return link;
}

void DropIfUnused(IDataBase* db, UID resource)
{
    InterfacePtr<ILinkManager> manager = QueryManager(db);
    if (!manager || !resource.IsValid()) return;
    for (int32 i = 0; i < manager->GetLinkCount(); ++i) {
        InterfacePtr<ILink> link(manager->QueryLink(manager->GetNthLinkUID(i)));
        if (link && link->GetResource() == resource) return;
    }
    manager->RemoveResource(resource);
    if (db->IsValidUID(resource)) db->DeleteUID(resource);
}

bool TakeImageOfFile(const UIDRef& object, const IDFile& file, PMString* format)
{
    InterfacePtr<IImagePixelBounds> pixels(object, IID_IIMAGEPIXELBOUNDS);
    InterfacePtr<IGeometry> geometry(object, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(object, IID_ITRANSFORM);
    if (!pixels || !geometry || !transform) return false;
    EditStreamHolder stream{StreamUtil::CreateFileStreamRead(file.GetPath())};
    ImageHeaderReader::Header header;
    if (!ImageHeaderReader::ReadHeader(stream.fStream, &header)) return false;
    if (format) *format = PMString(header.fFormat, PMString::kDontTranslateDuringCall);

    const PMRect before = geometry->GetPathBoundingBox();
    pixels->Set(header.fWidth, header.fHeight, header.fResolution);
    const PMRect points = pixels->GetPointBounds();
    const PMRect after(-points.Width() / 2.0, -points.Height() / 2.0, points.Width() / 2.0, points.Height() / 2.0);
    geometry->SetPathBoundingBox(after);
    PMMatrix matrix = transform->GetInnerToParentMatrix();
    const PMPoint shift = matrix.Transform(before.LeftTop()) - matrix.Transform(after.LeftTop());
    matrix.Set(PMMatrix::kTX, matrix[PMMatrix::kTX] + shift.X());
    matrix.Set(PMMatrix::kTY, matrix[PMMatrix::kTY] + shift.Y());
    transform->SetInnerToParentMatrix(matrix);
    if (InterfacePtr<IImageAttributes> attributes(object, IID_IIMAGEATTRIBUTES); attributes) {
        std::map<int32, std::vector<uint8>> tags = attributes->GetTags();
        ImageClippingUtils::TakeFileTags(tags, header.fPhotoshopResources);
        attributes->SetTags(tags);
    }
    return true;
}

bool Relink(IDataBase* db, UID linkUID, const URI& uri)
{
    InterfacePtr<ILinkManager> manager = QueryManager(db);
    InterfacePtr<ILink> link(manager ? manager->QueryLink(linkUID) : nullptr);
    IDFile file;
    if (!link || !uri.ToFile(file) || !IsImportable(file)) return false;
    // An image takes only an image.
    PMString format;
    const UIDRef object(db, link->GetObject());
    if (!TakeImageOfFile(object, file, &format) && InterfacePtr<IImagePixelBounds>(object, IID_IIMAGEPIXELBOUNDS))
        return false;
    const UID old = link->GetResource();
    const UID resource = ResourceFor(db, uri, format);
    if (!resource.IsValid()) return false;
    if (resource != old) {
        link->SetResource(resource);
        DropIfUnused(db, old);
    }
    return true;
}

}  // namespace LinkEdits
