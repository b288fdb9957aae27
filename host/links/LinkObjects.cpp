// The persistent parts of links: the link, its resource, the data-link view of both, and
// the link-object interface of items links point at, with the resource block an image's
// linked file embeds.

#include "LinkEdits.h"
#include "links/IDataLink.h"
#include "links/ILink.h"
#include "links/ILinkManager.h"
#include "links/ILinkObject.h"
#include "links/IImageResourceBlock.h"
#include "links/ILinkResource.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/ImageHeaderReader.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

// Ties one page item to one resource by UID. Both setters call PreDirty before they touch a field,
// so the old value is still there when the change is announced.
class Link : public CPMUnknown<ILink> {
public:
    explicit Link(IPMUnknown* boss) : CPMUnknown<ILink>(boss) {}

    UID GetObject() const override { return fObject; }
    UID GetResource() const override { return fResource; }
    // Meant for a link not yet listed: the manager files links by object when they are added, and
    // nothing is counted here that would make it file this one again.
    void SetObject(UID object) override
    {
        PreDirty();
        fObject = object;
    }
    void SetResource(UID resource) override
    {
        PreDirty();
        // Only a real move counts, since a new count makes the manager rebuild its link indexes at
        // the next question. From resource 12 to 15 counts; none to 12, or 12 to 12, does not. A
        // link therefore needs its first resource before AddLink, which files it under the one it
        // has then.
        if (fResource.IsValid() && fResource != resource) ++LinkEdits::LinkResourceChanges();
        fResource = resource;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // Reading overwrites the field, so the old resource is kept to tell whether undo or redo
        // moved the link. A link that had none before the read is not counted.
        const UID before = fResource;
        stream->XferReference(fObject);
        stream->XferReference(fResource);
        if (stream->IsReading() && before.IsValid() && before != fResource) ++LinkEdits::LinkResourceChanges();
    }

private:
    UID fObject;
    UID fResource;
};

// Holds where the content comes from, the time and size of the file when last stamped, and the
// embedded bytes. The state is worked out from these when asked, not stored.
class LinkResource : public CPMUnknown<ILinkResource> {
public:
    explicit LinkResource(IPMUnknown* boss) : CPMUnknown<ILinkResource>(boss) {}

    const URI& GetURI() const override { return fURI; }
    // A URI that is no file gives its whole text, whatever `full` says; for a file, `full` chooses
    // between path and bare name.
    PMString GetName(bool16 full) const override
    {
        IDFile file;
        if (!fURI.ToFile(file)) return PMString(fURI.GetURI(), PMString::kDontTranslateDuringCall);
        if (full) return FileUtils::SysFileToPMString(file);
        return PMString(file.GetFileNameString(), PMString::kDontTranslateDuringCall);
    }
    const PMString& GetFormatName() const override { return fFormat; }
    IDTime GetStampTime() const override { return fTime; }
    int64 GetStampSize() const override { return fSize; }
    bool16 IsEmbedded() const override { return fEmbedded; }
    const std::vector<uint8>& GetEmbeddedData() const override { return fData; }

    // Embedded is tested first, so such a resource never depends on the disk. A URI that is no
    // file cannot be looked up here and answers with the state last set.
    State GetState() const override
    {
        if (fEmbedded) return kEmbedded;
        IDFile file;
        if (!fURI.ToFile(file)) return fAccessState;
        const AFile current(file);
        if (!current.Exists() || current.IsDirectory()) return kMissing;
        // Any difference makes it out of date, an older file too: stamped at 2000 bytes and now
        // 2400, it is kOutOfDate even if the times agree.
        return current.GetModificationTime() == fTime && current.GetSize() == fSize ? kNormal : kOutOfDate;
    }

    // The stamp is left alone and still describes the former file until StampFromFile or SetStamp
    // is called.
    void SetURI(const URI& uri) override
    {
        PreDirty();
        // A resource's first URI is picked up by the manager, which lists it as waiting for one.
        if (!fURI.GetURI().empty()) ++LinkEdits::ResourceURIChanges();
        fURI = uri;
    }
    void SetFormatName(const PMString& format) override
    {
        PreDirty();
        fFormat = format;
        fFormat.SetTranslatable(kFalse);
    }
    void StampFromFile() override
    {
        IDFile file;
        if (fURI.ToFile(file)) {
            const AFile current(file);
            if (current.Exists()) return SetStamp(current.GetModificationTime(), current.GetSize());
        }
        // With no file to stamp from, the old stamp is cleared, so that it cannot match a file
        // that turns up later.
        SetStamp(IDTime(), 0);
    }
    void SetStamp(const IDTime& time, int64 size) override
    {
        PreDirty();
        fTime = time;
        fSize = size;
    }
    void SetAccessState(State state) override { fAccessState = state; }
    // The flag alone decides whether the resource counts as embedded; bytes given with `embedded`
    // false are kept and saved all the same.
    void SetEmbeddedData(std::vector<uint8> bytes, bool16 embedded) override
    {
        PreDirty();
        fData = std::move(bytes);
        fEmbedded = embedded ? kTrue : kFalse;
    }

    // One routine both saves and loads, so the order of the transfers is the stored format and
    // must stay the same in both directions.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        std::string uri = fURI.GetURI();
        int32 length = static_cast<int32>(uri.size());
        stream->XferInt32(length);
        // The stored length is checked before memory is taken for it. The text has no terminator:
        // a URI of 20 bytes is stored as the number 20 and then those bytes.
        if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, length, 1);
        if (stream->IsReading()) uri.assign(static_cast<size_t>(std::max(length, 0)), '\0');
        stream->XferBytes(uri.data(), length);
        fFormat.ReadWrite(stream);
        fTime.ReadWrite(stream);
        stream->XferInt64(fSize);
        stream->XferBool(fEmbedded);
        int32 count = static_cast<int32>(fData.size());
        stream->XferInt32(count);
        if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, 1);
        if (stream->IsReading()) fData.assign(static_cast<size_t>(std::max(count, 0)), 0);
        stream->XferBytes(fData.data(), count);
        if (!stream->IsReading()) return;
        fURI.SetURI(uri);
        // Counted without comparing old and new, unlike a link's resource: after any read the next
        // search by URI rebuilds the manager's index.
        ++LinkEdits::ResourceURIChanges();
        fFormat.SetTranslatable(kFalse);
    }

private:
    URI fURI;
    PMString fFormat;
    IDTime fTime;
    int64 fSize = 0;
    bool16 fEmbedded = kFalse;
    // Neither saved nor journaled: SetAccessState makes no undo step, and a resource newly loaded
    // starts as inaccessible again.
    State fAccessState = kInaccessible;
    std::vector<uint8> fData;
};

// On a link it answers for the link's resource; on a resource for itself.
class DataLink : public CPMUnknown<IDataLink> {
public:
    explicit DataLink(IPMUnknown* boss) : CPMUnknown<IDataLink>(boss) {}

    StateType GetCurrentState() const override
    {
        InterfacePtr<ILinkResource> resource = Resource();
        if (!resource) return kMissing;
        switch (resource->GetState()) {
            case ILinkResource::kNormal:
                return kNormal;
            case ILinkResource::kOutOfDate:
                return kOutOfDate;
            case ILinkResource::kEmbedded:
                return kEmbedded;
            // Missing and inaccessible both end up here, as kMissing.
            default:
                return kMissing;
        }
    }
    // Empty for a URI that is no file, though GetFullName still gives that URI's text.
    NameInfo GetNameInfo() const override
    {
        InterfacePtr<ILinkResource> resource = Resource();
        IDFile file;
        return resource && resource->GetURI().ToFile(file) ? NameInfo(file) : NameInfo();
    }
    PMString GetFullName() const override
    {
        InterfacePtr<ILinkResource> resource = Resource();
        return resource ? resource->GetName(kTrue) : PMString();
    }

private:
    // The resource's own interface is tried first; only a link needs the step through its UID.
    // Null when the link's resource is gone, which each caller has to handle.
    InterfacePtr<ILinkResource> Resource() const
    {
        InterfacePtr<ILinkResource> own(this, IID_ILINKRESOURCE);
        if (own) return own;
        InterfacePtr<ILink> link(this, IID_ILINK);
        IDataBase* db = ::GetDataBase(this);
        if (!link || !db || !db->IsValidUID(link->GetResource())) return {};
        return InterfacePtr<ILinkResource>(db, link->GetResource(), IID_ILINKRESOURCE);
    }
};

// The item stores no link of its own; the manager on the document's root is asked each time, so
// there is nothing here to keep in step.
class LinkObject : public CPMUnknown<ILinkObject> {
public:
    explicit LinkObject(IPMUnknown* boss) : CPMUnknown<ILinkObject>(boss) {}

    UID GetLinkUID() const override
    {
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<ILinkManager> manager(db, db ? db->GetRootUID() : kInvalidUID, IID_ILINKMANAGER);
        if (!manager) return kInvalidUID;
        UIDList links(db);
        manager->GetLinksOfObject(::GetUID(this), &links);
        // Links come in the order they were listed: with 40 added before 52, the answer is 40.
        return links.IsEmpty() ? kInvalidUID : links[0];
    }
};

// Read from the link each time it is asked: a relinked or updated image answers for its file
// as it is now, and a document whose file moved answers nothing rather than a stale block.
class ImageResourceBlock : public CPMUnknown<IImageResourceBlock> {
public:
    explicit ImageResourceBlock(IPMUnknown* boss) : CPMUnknown<IImageResourceBlock>(boss) {}

    // Only block 0 exists. `block` is written on success alone, so a failed call leaves the
    // caller's bytes as they were.
    ErrorCode ReadResourceBlock(int32 which, std::vector<uint8>& block) const override
    {
        if (which != 0) return kFailure;
        InterfacePtr<ILinkResource> resource = Resource();
        if (!resource) return kFailure;
        ImageHeaderReader::Header header;
        if (resource->IsEmbedded()) {
            // A reference into the resource, not a copy; `resource` has to stay held while the
            // stream reads from it.
            const std::vector<uint8>& bytes = resource->GetEmbeddedData();
            InterfacePtr<IPMStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
            if (!ImageHeaderReader::ReadHeader(stream.get(), &header)) return kFailure;
        } else {
            IDFile file;
            if (!resource->GetURI().ToFile(file) || !ImageHeaderReader::Read(file, &header)) return kFailure;
        }
        // An image that reads well but carries no such block fails just like an unreadable one.
        if (header.fPhotoshopResources.empty()) return kFailure;
        block = std::move(header.fPhotoshopResources);
        return kSuccess;
    }

private:
    InterfacePtr<ILinkResource> Resource() const
    {
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<ILinkObject> object(this, IID_ILINKOBJECT);
        InterfacePtr<ILinkManager> manager(db, db ? db->GetRootUID() : kInvalidUID, IID_ILINKMANAGER);
        if (!object || !manager) return {};
        // An item without a link passes kInvalidUID, which is never listed, so QueryLink returns
        // null.
        InterfacePtr<ILink> link(manager->QueryLink(object->GetLinkUID()));
        if (!link || !db->IsValidUID(link->GetResource())) return {};
        return InterfacePtr<ILinkResource>(db, link->GetResource(), IID_ILINKRESOURCE);
    }
};

}  // namespace

// Link and LinkResource have a ReadWrite and are registered as persistent; the three after them
// have no fields to save.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Link, kLinkImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(LinkResource, kLinkResourceImpl)
REGISTER_HOST_IMPLEMENTATION(DataLink, kDataLinkImpl)
REGISTER_HOST_IMPLEMENTATION(LinkObject, kLinkObjectImpl)
REGISTER_HOST_IMPLEMENTATION(ImageResourceBlock, kImageResourceBlockImpl)
