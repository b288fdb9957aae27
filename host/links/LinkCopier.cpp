// Copies of page items keep the links of the images inside them: installed as the copier
// of layout's page-item commands, after the text module's copy of items and stories.

#include "LinkEdits.h"
#include "links/ILink.h"
#include "links/ILinkResource.h"

#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemContentHooks.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ItemCopyUtils.h"

namespace {

// The resource in `target` that a copy of a link to `resource` points at: the same one in
// one document; in another, the one of its URI there (made when there is none).
UID ResourceInTarget(const ILinkResource* resource, UID source, IDataBase* sourceDB, IDataBase* target)
{
    if (sourceDB == target) return source;
    const UID found = LinkEdits::ResourceFor(target, resource->GetURI(), resource->GetFormatName());
    InterfacePtr<ILinkResource> made(target, found, IID_ILINKRESOURCE);
    if (!made) return kInvalidUID;
    made->SetStamp(resource->GetStampTime(), resource->GetStampSize());
    if (resource->IsEmbedded() && !made->IsEmbedded()) made->SetEmbeddedData(resource->GetEmbeddedData(), kTrue);
    return found;
}

// The linked items inside `original` and `copy` lie in the same order in both trees.
void CopyLinks(const UIDRef& original, const UIDRef& copy)
{
    InterfacePtr<IHierarchy> from(original, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> to(copy, IID_IHIERARCHY);
    InterfacePtr<ILinkManager> manager = LinkEdits::QueryManager(original.GetDataBase());
    if (!from || !to || !manager) return;
    UIDList sources(original.GetDataBase());
    UIDList copies(copy.GetDataBase());
    from->GetDescendents(&sources, IID_ILINKOBJECT, kTrue);
    to->GetDescendents(&copies, IID_ILINKOBJECT, kTrue);
    if (sources.Length() != copies.Length()) return;
    for (int32 i = 0; i < sources.Length(); ++i) {
        UIDList links(original.GetDataBase());
        manager->GetLinksOfObject(sources[i], &links);
        InterfacePtr<ILink> link(links.IsEmpty() ? nullptr : manager->QueryLink(links[0]));
        InterfacePtr<ILinkResource> resource(link ? manager->QueryResource(link->GetResource()) : nullptr);
        if (!resource) continue;
        const UID target = ResourceInTarget(resource, link->GetResource(), original.GetDataBase(), copy.GetDataBase());
        if (target.IsValid()) LinkEdits::MakeLink(copy.GetDataBase(), copies[i], target);
    }
}

UIDList CopyWithLinks(const UIDList& items, IDataBase* target)
{
    const UIDList copies = ItemCopyUtils::CopyPageItems(items, target);
    for (int32 i = 0; i < copies.Length() && i < items.Length(); ++i)
        if (copies[i].IsValid()) CopyLinks(items.GetRef(i), UIDRef(target, copies[i]));
    return copies;
}

bool InstallLinkCopier()
{
    PageItemContentHooks::SetCopier(&CopyWithLinks);
    return true;
}

[[maybe_unused]] const bool gLinkCopierInstalled = InstallLinkCopier();

}  // namespace
