#include "LinkEdits.h"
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
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The lists are what is stored; lookups go through an index of them, made at the first look
// and kept up to date by the lists' own changes and the changes resources and links report.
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
        const Index& index = Synced();
        const std::string text = uri.GetURI();
        const auto exact = index.fByURI.find(text);
        if (exact != index.fByURI.end() && !exact->second.empty()) return exact->second.front();
        if (!decoded) return kInvalidUID;
        const auto found = index.fByDecoded.find(DecodedKey(text));
        return found != index.fByDecoded.end() && !found->second.empty() ? found->second.front() : kInvalidUID;
    }
    void GetResourcesOfURI(const URI& uri, UIDList* resources) const override
    {
        const Index& index = Synced();
        const auto found = index.fByURI.find(uri.GetURI());
        if (!resources || found == index.fByURI.end()) return;
        for (UID uid : found->second) resources->Append(uid);
    }

    int32 GetLinkCount() const override { return fLinks.Length(); }
    UID GetNthLinkUID(int32 index) const override
    {
        return index >= 0 && index < fLinks.Length() ? fLinks[index] : kInvalidUID;
    }
    void GetLinksOfResource(UID resource, UIDList* links) const override
    {
        Collect(links, Synced().fOfResource, resource);
    }
    void GetLinksOfObject(UID object, UIDList* links) const override { Collect(links, Synced().fOfObject, object); }

    ILinkResource* QueryResource(UID resource) const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !Synced().fResources.count(resource.Get()) || !db->IsValidUID(resource)) return nullptr;
        return static_cast<ILinkResource*>(db->Instantiate(resource, IID_ILINKRESOURCE));
    }
    ILink* QueryLink(UID link) const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !Synced().fLinks.count(link.Get()) || !db->IsValidUID(link)) return nullptr;
        return static_cast<ILink*>(db->Instantiate(link, IID_ILINK));
    }

    void AddResource(UID resource) override
    {
        if (!resource.IsValid() || Synced().fResources.count(resource.Get())) return;
        PreDirty();
        fResources.push_back(resource);
        fIndex.fResources.insert(resource.Get());
        IndexResource(resource);
    }
    void RemoveResource(UID resource) override
    {
        const int32 at = fResources.Location(resource);
        if (at < 0) return;
        Synced();
        PreDirty();
        fResources.Remove(at);
        fIndex.fResources.erase(resource.Get());
        UnindexResource(resource);
    }
    void AddLink(UID link) override
    {
        if (!link.IsValid() || Synced().fLinks.count(link.Get())) return;
        PreDirty();
        fLinks.push_back(link);
        fIndex.fLinks.insert(link.Get());
        IndexLink(link);
    }
    void RemoveLink(UID link) override
    {
        const int32 at = fLinks.Location(link);
        if (at < 0) return;
        Synced();
        PreDirty();
        fLinks.Remove(at);
        fIndex.fLinks.erase(link.Get());
        UnindexLink(link);
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        for (K2Vector<UID>* list : {&fResources, &fLinks}) {
            int32 count = list->Length();
            stream->XferInt32(count);
            if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            if (stream->IsReading()) list->assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
            for (UID& uid : *list) stream->XferReference(uid);
        }
        // Undo, redo and opening give the lists anew: the index is made again at the next look.
        if (stream->IsReading()) fIndex.fBuilt = false;
    }

private:
    struct Index {
        bool fBuilt = false;
        std::unordered_set<uint32> fResources;
        std::unordered_set<uint32> fLinks;
        // Each resource under the URI it was indexed with, in the order indexed.
        std::unordered_map<uint32, std::string> fURIOf;
        std::unordered_map<std::string, std::vector<UID>> fByURI;
        std::unordered_map<std::string, std::vector<UID>> fByDecoded;
        std::unordered_map<uint32, std::pair<UID, UID>> fEndsOf;  // link: object, resource
        std::unordered_map<uint32, std::vector<UID>> fOfObject;
        std::unordered_map<uint32, std::vector<UID>> fOfResource;
    };

    // Text without escapes decodes to itself.
    static std::string DecodedKey(const std::string& text)
    {
        return text.find('%') == std::string::npos ? text : FileUtils::URLToUTF8(text);
    }
    static void Erase(std::vector<UID>& list, UID uid)
    {
        list.erase(std::remove(list.begin(), list.end(), uid), list.end());
    }

    const Index& Synced() const
    {
        IDataBase* db = ::GetDataBase(this);
        std::vector<UID> resources, links;
        LinkEdits::TakeChanges(db, resources, links);
        if (!fIndex.fBuilt) {
            fIndex = Index();
            fIndex.fBuilt = true;
            for (UID uid : fResources) fIndex.fResources.insert(uid.Get());
            for (UID uid : fLinks) fIndex.fLinks.insert(uid.Get());
            for (UID uid : fResources) IndexResource(uid);
            for (UID uid : fLinks) IndexLink(uid);
            return fIndex;
        }
        for (UID uid : resources) {
            if (!fIndex.fResources.count(uid.Get())) continue;
            UnindexResource(uid);
            IndexResource(uid);
        }
        for (UID uid : links) {
            if (!fIndex.fLinks.count(uid.Get())) continue;
            UnindexLink(uid);
            IndexLink(uid);
        }
        return fIndex;
    }

    void IndexResource(UID uid) const
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !db->IsValidUID(uid)) return;
        InterfacePtr<ILinkResource> resource(static_cast<ILinkResource*>(db->Instantiate(uid, IID_ILINKRESOURCE)));
        if (!resource) return;
        const std::string text = resource->GetURI().GetURI();
        fIndex.fURIOf[uid.Get()] = text;
        fIndex.fByURI[text].push_back(uid);
        fIndex.fByDecoded[DecodedKey(text)].push_back(uid);
    }
    void UnindexResource(UID uid) const
    {
        const auto found = fIndex.fURIOf.find(uid.Get());
        if (found == fIndex.fURIOf.end()) return;
        Erase(fIndex.fByURI[found->second], uid);
        Erase(fIndex.fByDecoded[DecodedKey(found->second)], uid);
        fIndex.fURIOf.erase(found);
    }
    void IndexLink(UID uid) const
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !db->IsValidUID(uid)) return;
        InterfacePtr<ILink> link(static_cast<ILink*>(db->Instantiate(uid, IID_ILINK)));
        if (!link) return;
        fIndex.fEndsOf[uid.Get()] = {link->GetObject(), link->GetResource()};
        fIndex.fOfObject[link->GetObject().Get()].push_back(uid);
        fIndex.fOfResource[link->GetResource().Get()].push_back(uid);
    }
    void UnindexLink(UID uid) const
    {
        const auto found = fIndex.fEndsOf.find(uid.Get());
        if (found == fIndex.fEndsOf.end()) return;
        Erase(fIndex.fOfObject[found->second.first.Get()], uid);
        Erase(fIndex.fOfResource[found->second.second.Get()], uid);
        fIndex.fEndsOf.erase(found);
    }

    // The links of `key` in list order, those whose object is still there.
    void Collect(UIDList* links, const std::unordered_map<uint32, std::vector<UID>>& by, UID key) const
    {
        IDataBase* db = ::GetDataBase(this);
        const auto found = by.find(key.Get());
        if (!links || !db || found == by.end()) return;
        std::vector<UID> ordered = found->second;
        // Kept in the order the links were listed, whatever order they were indexed in.
        if (ordered.size() > 1)
            std::sort(ordered.begin(), ordered.end(),
                      [this](UID a, UID b) { return fLinks.Location(a) < fLinks.Location(b); });
        for (UID uid : ordered) {
            InterfacePtr<ILink> link(QueryLink(uid));
            if (link && db->IsValidUID(link->GetObject())) links->Append(uid);
        }
    }

    K2Vector<UID> fResources;
    K2Vector<UID> fLinks;
    mutable Index fIndex;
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
