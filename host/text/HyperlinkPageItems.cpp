// Hyperlinks of page items beyond the command: a copy of a page item keeps its link, a
// deleted page item takes its source along, and a document of the older form, whose page
// items kept their URLs on themselves, opens with sources, destinations and hyperlinks.

#include "HyperlinkEdits.h"
#include "HyperlinkStore.h"

#include "database/IDataBase.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemContentHooks.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/IDocumentSignalData.h"
#include "session/IResponder.h"
#include "session/ISignalMgr.h"
#include "session/SessionIDs.h"

namespace {

using namespace HyperlinkStore;

// The URL destination a copy can stand for outside a document, else empty.
PMString URLOf(IDataBase* db, UID destination)
{
    HyperlinkObject* object = ObjectOf(db, destination);
    return object && object->GetDestinationKind() == IHyperlinkObject::kURLDestination ? object->GetURL()
                                                                                       : PMString();
}

// The destination in `target` that a copy of a link to `destination` of `source` uses: the
// same one within a document, one of the same name and URL in another (made when missing).
// Page and text destinations belong to their document; their links stay behind.
UID DestinationInTarget(IDataBase* source, UID destination, IDataBase* target)
{
    if (source == target) return destination;
    HyperlinkObject* object = ObjectOf(source, destination);
    const PMString url = URLOf(source, destination);
    return object && !url.IsEmpty() ? FindOrMakeURLDestination(target, object->GetName(), url) : kInvalidUID;
}

void CopyLink(IDataBase* sourceDB, UID original, IDataBase* target, UID copy)
{
    PageItemSourceData* from = PageItemDataOf(sourceDB, original);
    PageItemSourceData* to = PageItemDataOf(target, copy);
    if (!from || !to) return;
    if (!from->GetSourceUID().IsValid()) {
        // A URL the original carried came with the copy's bytes; in a document it becomes a link.
        if (!to->GetCarriedURL().IsEmpty()) HyperlinkEdits::ConvertCarriedURL(target, copy);
        return;
    }
    HyperlinkObject* source = ObjectOf(sourceDB, from->GetSourceUID());
    const UID linkUID = HyperlinkOf(sourceDB, from->GetSourceUID());
    HyperlinkObject* link = ObjectOf(sourceDB, linkUID);
    if (!source || !link) return;
    if (!TableOf(target)) {
        to->SetCarriedURL(URLOf(sourceDB, link->GetDestinationUID()));
        return;
    }
    const UID destination = DestinationInTarget(sourceDB, link->GetDestinationUID(), target);
    if (!destination.IsValid()) return;
    const UID made = MakePageItemSource(target, copy, source->GetName());
    if (!made.IsValid()) return;
    Make(target, kHyperlinkBoss, [&](HyperlinkObject& o) {
        o.Set(link->GetName(), kInvalidUID, 0, 0);
        o.SetLink(made, destination);
    });
}

void ReleasePageItem(const UIDRef& object)
{
    IDataBase* db = object.GetDataBase();
    PageItemSourceData* data = PageItemDataOf(db, object.GetUID());
    if (data && KindOf(db, data->GetSourceUID()) == kHyperlinkPageItemSourceBoss) Delete(db, data->GetSourceUID());
}

// Runs once for a document whose hyperlink table is of the older form.
class HyperlinkOpenConverter : public CPMUnknown<IResponder> {
public:
    explicit HyperlinkOpenConverter(IPMUnknown* boss) : CPMUnknown<IResponder>(boss) {}

    void Respond(ISignalMgr* signal) override
    {
        InterfacePtr<IDocumentSignalData> data(signal, IID_IDOCUMENTSIGNALDATA);
        IDataBase* db = data ? data->GetDocument().GetDataBase() : nullptr;
        HyperlinkTable* table = TableOf(db);
        if (!table || table->GetForm() >= HyperlinkTable::kCurrentForm) return;
        for (UID uid : db->GetUIDs()) {
            if (db->GetClass(uid) != kSplineItemBoss) continue;
            PageItemSourceData* item = PageItemDataOf(db, uid);
            if (item && !item->GetCarriedURL().IsEmpty()) HyperlinkEdits::ConvertCarriedURL(db, uid);
        }
        table->SetFormQuietly(HyperlinkTable::kCurrentForm);
    }
};

class HyperlinkOpenConverterProvider : public CServiceProvider {
public:
    explicit HyperlinkOpenConverterProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kAfterOpenDocSignalResponderService; }
};

const PlugInResources& PageItemHyperlinkResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host page item hyperlinks";
        r.fClasses.push_back({kHyperlinkOpenConverterBoss,
                              kInvalidClass,
                              {{IID_IK2SERVICEPROVIDER, kHyperlinkOpenConverterProviderImpl},
                               {IID_IRESPONDER, kHyperlinkOpenConverterImpl}}});
        return r;
    }();
    return resources;
}

bool InstallReleaser()
{
    PageItemContentHooks::AddReleaser(&ReleasePageItem);
    return true;
}

}  // namespace

namespace HyperlinkEdits {

void PageItemsCopied(const UIDList& originals, const UIDList& copies)
{
    for (int32 i = 0; i < originals.Length() && i < copies.Length(); ++i)
        if (copies[i].IsValid()) CopyLink(originals.GetDataBase(), originals[i], copies.GetDataBase(), copies[i]);
}

bool ConvertCarriedURL(IDataBase* db, UID item)
{
    PageItemSourceData* data = PageItemDataOf(db, item);
    if (!data || !TableOf(db)) return false;
    // Named as the host's own page items name a link: after its URL, the destination too.
    const PMString url = data->GetCarriedURL();
    if (url.IsEmpty()) return false;
    const UID destination = FindOrMakeURLDestination(db, url, url);
    const UID source = destination.IsValid() ? MakePageItemSource(db, item, url) : kInvalidUID;
    if (!source.IsValid()) return false;
    return Make(db, kHyperlinkBoss, [&](HyperlinkObject& o) {
               o.Set(url, kInvalidUID, 0, 0);
               o.SetLink(source, destination);
           })
        .IsValid();
}

}  // namespace HyperlinkEdits

REGISTER_HOST_IMPLEMENTATION(HyperlinkOpenConverter, kHyperlinkOpenConverterImpl)
REGISTER_HOST_IMPLEMENTATION(HyperlinkOpenConverterProvider, kHyperlinkOpenConverterProviderImpl)

[[maybe_unused]] static const bool gPageItemHyperlinkResourcesAdded = AddHostResources(&PageItemHyperlinkResources);
[[maybe_unused]] static const bool gPageItemHyperlinkReleaserInstalled = InstallReleaser();
