#include "links/ILinkManager.h"

#include "links/ILink.h"
#include "links/ILinkResource.h"

#include "base/FileUtils.h"
#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "layout/PageItemContentHooks.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

std::string Decoded(const URI& uri)
{
    return FileUtils::URLToUTF8(uri.GetURI());
}

class LinkManager : public CPMUnknown<ILinkManager> {
public:
    explicit LinkManager(IPMUnknown* boss) : CPMUnknown<ILinkManager>(boss) {}

    int32 GetResourceCount() const override { return fResources.Length(); }
    UID GetNthResourceUID(int32 index) const override
    {
        return index >= 0 && index < fResources.Length() ? fResources[index] : kInvalidUID;
    }
    UID FindResource(const URI& uri, bool16 decoded) const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db) return kInvalidUID;
        const std::string text = uri.GetURI();
        const bool escaped = text.find('%') != std::string::npos;
        const std::string target = decoded && escaped ? Decoded(uri) : text;
        for (UID uid : fResources) {
            if (!db->IsValidUID(uid)) continue;
            InterfacePtr<ILinkResource> resource(static_cast<ILinkResource*>(db->Instantiate(uid, IID_ILINKRESOURCE)));
            if (!resource) continue;
            const std::string candidate = resource->GetURI().GetURI();
            if (candidate == text) return uid;
            // Text without escapes decodes to itself: only escaped text can match decoded.
            if (decoded && (escaped || candidate.find('%') != std::string::npos) &&
                Decoded(resource->GetURI()) == target)
                return uid;
        }
        return kInvalidUID;
    }

    int32 GetLinkCount() const override { return fLinks.Length(); }
    UID GetNthLinkUID(int32 index) const override
    {
        return index >= 0 && index < fLinks.Length() ? fLinks[index] : kInvalidUID;
    }
    void GetLinksOfResource(UID resource, UIDList* links) const override
    {
        Collect(links, [resource](const ILink* link) { return link->GetResource() == resource; });
    }
    void GetLinksOfObject(UID object, UIDList* links) const override
    {
        Collect(links, [object](const ILink* link) { return link->GetObject() == object; });
    }

    ILinkResource* QueryResource(UID resource) const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || fResources.Location(resource) < 0 || !db->IsValidUID(resource)) return nullptr;
        return static_cast<ILinkResource*>(db->Instantiate(resource, IID_ILINKRESOURCE));
    }
    ILink* QueryLink(UID link) const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || fLinks.Location(link) < 0 || !db->IsValidUID(link)) return nullptr;
        return static_cast<ILink*>(db->Instantiate(link, IID_ILINK));
    }

    void AddResource(UID resource) override { Add(fResources, resource); }
    void RemoveResource(UID resource) override { Remove(fResources, resource); }
    void AddLink(UID link) override { Add(fLinks, link); }
    void RemoveLink(UID link) override { Remove(fLinks, link); }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        for (K2Vector<UID>* list : {&fResources, &fLinks}) {
            int32 count = list->Length();
            stream->XferInt32(count);
            if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            if (stream->IsReading()) list->assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
            for (UID& uid : *list) stream->XferReference(uid);
        }
    }

private:
    template <class Match>
    void Collect(UIDList* links, Match match) const
    {
        IDataBase* db = ::GetDataBase(this);
        if (!links || !db) return;
        for (UID uid : fLinks) {
            InterfacePtr<ILink> link(QueryLink(uid));
            if (link && match(link) && db->IsValidUID(link->GetObject())) links->Append(uid);
        }
    }
    void Add(K2Vector<UID>& list, UID uid)
    {
        if (!uid.IsValid() || list.Location(uid) >= 0) return;
        PreDirty();
        list.push_back(uid);
    }
    void Remove(K2Vector<UID>& list, UID uid)
    {
        const int32 index = list.Location(uid);
        if (index < 0) return;
        PreDirty();
        list.Remove(index);
    }

    K2Vector<UID> fResources;
    K2Vector<UID> fLinks;
};

// A page item about to be deleted takes its links along, and a resource no link uses any
// more goes with its last link.
void ReleaseLinks(const UIDRef& object)
{
    IDataBase* db = object.GetDataBase();
    InterfacePtr<ILinkManager> manager(db, db ? db->GetRootUID() : kInvalidUID, IID_ILINKMANAGER);
    if (!manager) return;
    UIDList links(db);
    manager->GetLinksOfObject(object.GetUID(), &links);
    for (int32 i = 0; i < links.Length(); ++i) {
        InterfacePtr<ILink> link(manager->QueryLink(links[i]));
        const UID resource = link ? link->GetResource() : kInvalidUID;
        link.reset();
        manager->RemoveLink(links[i]);
        db->DeleteUID(links[i]);
        UIDList others(db);
        manager->GetLinksOfResource(resource, &others);
        if (!resource.IsValid() || !others.IsEmpty()) continue;
        manager->RemoveResource(resource);
        if (db->IsValidUID(resource)) db->DeleteUID(resource);
    }
}

bool Install()
{
    PageItemContentHooks::AddReleaser(&ReleaseLinks);
    return true;
}

[[maybe_unused]] const bool gInstalled = Install();

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(LinkManager, kLinkManagerImpl)
