#include "links/ILinkManager.h"

#include "LinkEdits.h"

#include "links/ILink.h"
#include "links/ILinkResource.h"

#include "base/FileUtils.h"
#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "layout/PageItemContentHooks.h"
#include "links/LinksIDs.h"
#include "text/StoryMeasure.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/JournalEdit.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
        SyncURIIndex();
        if (!decoded)
            return FirstListed(fResourcesByURI, uri.GetURI(),
                               [&uri](const ILinkResource& resource) { return resource.GetURI() == uri; });
        const std::string wanted = Decoded(uri);
        return FirstListed(fResourcesByDecoded, wanted,
                           [&](const ILinkResource& resource) { return Decoded(resource.GetURI()) == wanted; });
    }

    UID FindFollowingResource(const URI& uri) const override
    {
        SyncURIIndex();
        return FirstListed(fResourcesByURI, uri.GetURI(), [&uri](const ILinkResource& resource) {
            return resource.GetURI() == uri && !resource.IsEmbedded();
        });
    }

    int32 GetLinkCount() const override { return fLinks.Length(); }
    UID GetNthLinkUID(int32 index) const override
    {
        return index >= 0 && index < fLinks.Length() ? fLinks[index] : kInvalidUID;
    }
    void GetLinksOfResource(UID resource, UIDList* links) const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!links || !db) return;
        // Every card of a catalogue whose products share a picture asks for its links: they
        // are found without asking every link of the document.
        SyncLinkIndexes();
        const auto found = fLinksByResource.find(resource.Get());
        if (found == fLinksByResource.end()) return;
        for (const auto& [link, object] : found->second)
            if (fLinkSet.count(link) && db->IsValidUID(UID(link)) && db->IsValidUID(UID(object)))
                links->Append(UID(link));
    }
    void GetLinksOfObject(UID object, UIDList* links) const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!links || !db) return;
        SyncLinkIndexes();
        const auto found = fLinksByObject.find(object.Get());
        if (found == fLinksByObject.end()) return;
        // In the order listed: both are kept in the order the links were added.
        for (uint32 value : found->second) {
            InterfacePtr<ILink> link(QueryLink(UID(value)));
            if (link && link->GetObject() == object && db->IsValidUID(object)) links->Append(UID(value));
        }
    }

    ILinkResource* QueryResource(UID resource) const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !fResourceSet.count(resource.Get()) || !db->IsValidUID(resource)) return nullptr;
        return static_cast<ILinkResource*>(db->Instantiate(resource, IID_ILINKRESOURCE));
    }
    ILink* QueryLink(UID link) const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !fLinkSet.count(link.Get()) || !db->IsValidUID(link)) return nullptr;
        return static_cast<ILink*>(db->Instantiate(link, IID_ILINK));
    }

    void AddResource(UID resource) override
    {
        if (!Add(fResources, resource)) return;
        fResourceSet.insert(resource.Get());
        if (!fURIIndexStale) fWaiting.push_back(resource);
    }
    void RemoveResource(UID resource) override
    {
        if (Remove(fResources, resource)) fResourceSet.erase(resource.Get());
    }
    void AddLink(UID link) override
    {
        if (!Add(fLinks, link)) return;
        fLinkSet.insert(link.Get());
        if (!fIndexStale) Index(link);
    }
    void RemoveLink(UID link) override
    {
        if (!fIndexStale) Unindex(link);
        if (!Remove(fLinks, link)) return;
        fLinkSet.erase(link.Get());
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
        // Undo, redo and opening put the lists back whole.
        if (!stream->IsReading()) return;
        fResourceSet.clear();
        fLinkSet.clear();
        for (UID uid : fResources) fResourceSet.insert(uid.Get());
        for (UID uid : fLinks) fLinkSet.insert(uid.Get());
        fIndexStale = true;
        fURIIndexStale = true;
    }

private:
    // One entry added to or removed from a list, taken back by removing or adding it again.
    // The lists change by these edits alone, so that a step's journal holds what it changed
    // instead of an image of both lists: placing the n-th picture costs no copy of n entries.
    class ListEdit final : public JournalEdit {
    public:
        ListEdit(bool links, int32 at, UID uid, bool added) : fLinks(links), fAt(at), fUID(uid), fAdded(added) {}
        void Revert(IPMUnknown* implementation) override
        {
            auto* manager = dynamic_cast<LinkManager*>(implementation);
            if (!manager) return;
            if (fAdded)
                manager->TakeOut(fLinks, fAt);
            else
                manager->PutIn(fLinks, fAt, fUID);
            fAdded = !fAdded;
        }

    private:
        bool fLinks;
        int32 fAt;
        UID fUID;
        bool fAdded;
    };

    void TakeOut(bool links, int32 at)
    {
        K2Vector<UID>& list = links ? fLinks : fResources;
        if (at < 0 || at >= list.Length()) return;
        (links ? fLinkSet : fResourceSet).erase(list[at].Get());
        list.Remove(at);
        (links ? fIndexStale : fURIIndexStale) = true;
    }
    void PutIn(bool links, int32 at, UID uid)
    {
        K2Vector<UID>& list = links ? fLinks : fResources;
        list.Insert(list.begin() + std::clamp(at, 0, list.Length()), uid);
        (links ? fLinkSet : fResourceSet).insert(uid.Get());
        (links ? fIndexStale : fURIIndexStale) = true;
    }

    bool Add(K2Vector<UID>& list, UID uid)
    {
        const bool links = &list == &fLinks;
        const auto& set = links ? fLinkSet : fResourceSet;
        if (!uid.IsValid() || set.count(uid.Get())) return false;
        PreDirty(std::make_unique<ListEdit>(links, list.Length(), uid, true));
        list.push_back(uid);
        return true;
    }
    bool Remove(K2Vector<UID>& list, UID uid)
    {
        const bool links = &list == &fLinks;
        const auto& set = links ? fLinkSet : fResourceSet;
        if (!set.count(uid.Get())) return false;
        const int32 index = list.Location(uid);
        if (index < 0) return false;
        PreDirty(std::make_unique<ListEdit>(links, index, uid, false));
        list.Remove(index);
        return true;
    }
    using URIIndex = std::unordered_map<std::string, std::vector<uint32>>;

    void SyncURIIndex() const
    {
        // Any URI changed or put back since the index was made may have moved a resource
        // into or out of it: the index is then made again.
        if (fURIIndexChanges != LinkEdits::ResourceURIChanges() || fURIIndexStale) {
            fResourcesByURI.clear();
            fResourcesByDecoded.clear();
            fWaiting.assign(fResources.begin(), fResources.end());
            fURIIndexChanges = LinkEdits::ResourceURIChanges();
            fURIIndexStale = false;
        }
        // Resources listed before they had a URI go under the one they have now.
        std::vector<UID> waiting;
        for (UID uid : fWaiting) {
            InterfacePtr<ILinkResource> resource(QueryResource(uid));
            if (!resource) continue;
            const std::string text = resource->GetURI().GetURI();
            if (text.empty()) {
                waiting.push_back(uid);
                continue;
            }
            fResourcesByURI[text].push_back(uid.Get());
            fResourcesByDecoded[FileUtils::URLToUTF8(text)].push_back(uid.Get());
        }
        fWaiting.swap(waiting);
    }

    // The first listed resource of the index entry `key` that `matches`, or kInvalidUID.
    template <class Match>
    UID FirstListed(const URIIndex& index, const std::string& key, Match matches) const
    {
        const auto found = index.find(key);
        if (found == index.end()) return kInvalidUID;
        UID first = kInvalidUID;
        int32 at = -1;
        for (uint32 value : found->second) {
            InterfacePtr<ILinkResource> resource(QueryResource(UID(value)));
            if (!resource || !matches(*resource)) continue;
            if (!first.IsValid() && found->second.size() == 1) return UID(value);
            const int32 location = fResources.Location(UID(value));
            if (!first.IsValid() || location < at) {
                first = UID(value);
                at = location;
            }
        }
        return first;
    }

    // A link's object is set before the link is listed and never changes after; its resource
    // changes by a relink, counted: the links are found by object and by resource without
    // asking every one of them.
    void SyncLinkIndexes() const
    {
        if (!fIndexStale && fIndexedResourceChanges == LinkEdits::LinkResourceChanges()) return;
        fLinksByObject.clear();
        fLinksByResource.clear();
        fIndexedResourceChanges = LinkEdits::LinkResourceChanges();
        for (UID uid : fLinks) Index(uid);
        fIndexStale = false;
    }

    void Index(UID uid) const
    {
        InterfacePtr<ILink> link(QueryLink(uid));
        if (!link) return;
        fLinksByObject[link->GetObject().Get()].push_back(uid.Get());
        fLinksByResource[link->GetResource().Get()].emplace_back(uid.Get(), link->GetObject().Get());
    }

    // A link taken off the list, from both indexes (it is still there to be asked).
    void Unindex(UID uid)
    {
        InterfacePtr<ILink> link(QueryLink(uid));
        if (!link) {
            fIndexStale = true;
            return;
        }
        const auto object = fLinksByObject.find(link->GetObject().Get());
        if (object != fLinksByObject.end()) std::erase(object->second, uid.Get());
        const auto resource = fLinksByResource.find(link->GetResource().Get());
        if (resource != fLinksByResource.end())
            std::erase_if(resource->second, [uid](const auto& entry) { return entry.first == uid.Get(); });
    }

    K2Vector<UID> fResources;
    K2Vector<UID> fLinks;
    // What the lists hold, to answer "is it listed" at once; rebuilt whenever they change.
    std::unordered_set<uint32> fResourceSet;
    std::unordered_set<uint32> fLinkSet;
    mutable std::unordered_map<uint32, std::vector<uint32>> fLinksByObject;
    // Per resource, its links and their objects in the order listed.
    mutable std::unordered_map<uint32, std::vector<std::pair<uint32, uint32>>> fLinksByResource;
    mutable uint64 fIndexedResourceChanges = ~uint64(0);
    mutable bool fIndexStale = true;
    mutable URIIndex fResourcesByURI;
    mutable URIIndex fResourcesByDecoded;  // under their URIs with escapes undone
    mutable std::vector<UID> fWaiting;  // listed, not yet found under a URI
    mutable uint64 fURIIndexChanges = ~uint64(0);
    mutable bool fURIIndexStale = true;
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
    // A picture placed in an anchored frame makes both: the story it is anchored in composes on.
    AddClassMeasuringNoText(kLinkBoss);
    AddClassMeasuringNoText(kLinkResourceBoss);
    return true;
}

[[maybe_unused]] const bool gInstalled = Install();

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(LinkManager, kLinkManagerImpl)
