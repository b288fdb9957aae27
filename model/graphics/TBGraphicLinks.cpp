// The links and hyperlinks of placed graphics, and what an empty frame is meant to hold.

#include "TBGraphicUtils.h"

#include "base/IDFile.h"
#include "base/PMString.h"
#include "base/URI.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameType.h"
#include "layout/IImagePixelBounds.h"
#include "layout/IPageItemHyperlink.h"
#include "layout/PageItemCommandUtils.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "links/ILinkManager.h"
#include "links/ILinkResource.h"
#include "links/LinkUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// The graphic itself when `item` is a frame holding one.
UIDRef GraphicOf(const UIDRef& item)
{
    UIDRef frame;
    UIDRef content;
    return FrameUtils::FindFrameAndContent(item, &frame, &content) ? content : item;
}

InterfacePtr<ILink> LinkOf(const UIDRef& item)
{
    return InterfacePtr<ILink>(TBGraphicUtils::QueryLink(GraphicOf(item)));
}

// Processes the command; the failure is answered here and the error state left clean.
bool Process(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return false;
    const bool done = CmdUtils::ProcessCommand(command) == kSuccess;
    if (!done) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return done;
}

bool16 SetHyperlink(const UIDRef& frame, const PMString& url, PMString* message)
{
    InterfacePtr<IPageItemHyperlink> hyperlink(frame, IID_IPAGEITEMHYPERLINK);
    if (!hyperlink) {
        if (message) *message = PMString("The frame cannot hold a hyperlink.", PMString::kDontTranslateDuringCall);
        return kFalse;
    }
    if (hyperlink->GetURL() == url) return kFalse;
    if (Process(PageItemCommandUtils::CreateSetPageItemHyperlinkCmd(UIDList(frame), url))) return kTrue;
    if (message) *message = PMString("The hyperlink could not be changed.", PMString::kDontTranslateDuringCall);
    return kFalse;
}

}  // namespace

ErrorCode TBGraphicUtils::IsLinkAvailableAndUpToDate(const UIDRef& graphic, bool16& upToDate)
{
    InterfacePtr<ILink> link = LinkOf(graphic);
    Utils<ILinkFacade> facade;
    if (!link || !facade) return kFailure;
    const ILinkFacade::LinkState state = facade->GetLinkState(link);
    upToDate = state == ILinkFacade::kNormal || state == ILinkFacade::kEmbedded ? kTrue : kFalse;
    return kSuccess;
}

ErrorCode TBGraphicUtils::IsLinkOutOfDate(const UIDRef& graphic, bool16& outOfDate)
{
    InterfacePtr<ILink> link = LinkOf(graphic);
    Utils<ILinkFacade> facade;
    if (!link || !facade) return kFailure;
    outOfDate = facade->GetLinkState(link) == ILinkFacade::kOutOfDate ? kTrue : kFalse;
    return kSuccess;
}

ErrorCode TBGraphicUtils::GetURILinkStatus(const UIDRef& graphic, bool16& available, bool16& outOfDate, bool16& missing,
                                           bool16& embedded, WideString& name, URI& uri)
{
    IDataBase* db = graphic.GetDataBase();
    if (!db) return kFailure;
    InterfacePtr<ILink> link = LinkOf(graphic);
    InterfacePtr<ILinkManager> manager(db, db->GetRootUID(), IID_ILINKMANAGER);
    InterfacePtr<ILinkResource> resource(link && manager ? manager->QueryResource(link->GetResource()) : nullptr);
    Utils<ILinkFacade> facade;
    if (!resource || !facade) return kFailure;
    const ILinkFacade::LinkState state = facade->GetLinkState(link);
    available = state == ILinkFacade::kNormal || state == ILinkFacade::kEmbedded ? kTrue : kFalse;
    outOfDate = state == ILinkFacade::kOutOfDate ? kTrue : kFalse;
    missing = state == ILinkFacade::kMissing ? kTrue : kFalse;
    embedded = state == ILinkFacade::kEmbedded ? kTrue : kFalse;
    name = WideString(resource->GetName(kTrue));
    uri = resource->GetURI();
    return kSuccess;
}

bool16 TBGraphicUtils::RelinkGraphic(const UIDRef& graphic, const IDFile& file)
{
    InterfacePtr<ILink> link = LinkOf(graphic);
    Utils<ILinkFacade> facade;
    if (!link || !facade) return kFalse;
    const URI uri = LinkUtils::FileToURI(file);
    if (!facade->CanRelinkLink(link, uri)) return kFalse;
    const bool relinked = facade->RelinkLink(link, uri) == kSuccess;
    if (!relinked) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return relinked ? kTrue : kFalse;
}

bool16 TBGraphicUtils::UpdateLink(const UIDRef& graphic)
{
    InterfacePtr<ILink> link = LinkOf(graphic);
    Utils<ILinkFacade> facade;
    if (!link || !facade) return kFalse;
    UIDList links(graphic.GetDataBase());
    links.Append(::GetUID(link.get()));
    const bool updated = facade->UpdateLinks(links) == kSuccess;
    if (!updated) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return updated ? kTrue : kFalse;
}

bool16 TBGraphicUtils::IsSnippetImport(const UIDRef& graphic)
{
    const UIDRef content = GraphicOf(graphic);
    InterfacePtr<IImagePixelBounds> image(content, IID_IIMAGEPIXELBOUNDS);
    InterfacePtr<ILink> link = LinkOf(content);
    return link && !image ? kTrue : kFalse;
}

void TBGraphicUtils::ConvertFrameToGraphicContentType(const UIDRef& frame)
{
    InterfacePtr<IFrameType> type(frame, IID_IFRAMETYPE);
    if (!type || type->GetFrameType() != IFrameType::kUnassignedFrame) return;
    Process(PageItemCommandUtils::CreateSetFrameContentTypeCmd(UIDList(frame), kTrue));
}

bool16 TBGraphicUtils::InsertHyperlink(const UIDRef& frame, const PMString& text, PMString* message)
{
    return SetHyperlink(frame, text, message);
}

bool16 TBGraphicUtils::RemoveHyperlink(const UIDRef& frame)
{
    return SetHyperlink(frame, PMString(), nullptr);
}
