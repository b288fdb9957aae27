// The links of placed graphics: host links of images and URIs, and the label that stands in
// for a link on a placed snippet.

#include "TBGraphicUtils.h"

#include "ITBClassFactory.h"
#include "ITBUtils.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "base/URI.h"
#include "base/UnicodeNormalization.h"
#include "base/WideString.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "links/IDataLink.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "links/ILinkManager.h"
#include "links/ILinkResource.h"
#include "links/LinkUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"

#include <string>

namespace {

// The writer and SnippetLabel both find the label by this exact text, spelling included. Changing
// it would leave the labels already stored on placed snippets unfound.
const char* const kSnippetLabel = "kTBSnipppetData";

// The graphic itself when `item` is a frame holding one.
UIDRef GraphicOf(const UIDRef& item)
{
    UIDRef content;
    return TBGraphicUtils::GetContentUIDRef(item, content) ? content : item;
}

// The pointer from QueryLink already carries a reference, which the InterfacePtr takes over and
// releases. A frame and the graphic inside it lead to the same link, because the item first goes
// through GraphicOf.
InterfacePtr<ILink> LinkOf(const UIDRef& item)
{
    return InterfacePtr<ILink>(TBGraphicUtils::QueryLink(GraphicOf(item)));
}

// The link manager is asked for on the root of the item's database. A null link, a missing
// database or a missing manager all end in a null resource, so callers need to test only the
// result.
InterfacePtr<ILinkResource> ResourceOf(const UIDRef& item, const ILink* link)
{
    IDataBase* db = item.GetDataBase();
    InterfacePtr<ILinkManager> manager(db, db ? db->GetRootUID() : kInvalidUID, IID_ILINKMANAGER);
    return InterfacePtr<ILinkResource>(link && manager ? manager->QueryResource(link->GetResource()) : nullptr);
}

// An item without the label interface and an item without this label both answer an empty string,
// which callers read as "no snippet". The item is used as given; a frame is not resolved to its
// content here.
PMString SnippetLabel(const UIDRef& item)
{
    InterfacePtr<IScriptLabel> labels(item, IID_ISCRIPTLABEL);
    return labels ? labels->GetTag(PMString(kSnippetLabel, PMString::kDontTranslateDuringCall)) : PMString();
}

// One routine serves both directions: the mode the mapper was made with decides whether `data` is
// the source or the target. This keeps the attribute names the same for writing and reading, so a
// new field has to be added only here.
void ReadWriteSnippetLinkData(ITBXMLClassMapper* mapper, TBSnippetLinkData& data)
{
    mapper->ReadWriteAttribute(Untranslatable("path"), data.fPath, kTrue);
    mapper->ReadWriteAttribute(Untranslatable("modificationtime"), data.fModificationTime, kTrue);
}

// The snippet's own file, its stored path as it names it.
bool SnippetFile(const TBSnippetLinkData& data, IDFile& file)
{
    return FileUtils::PMStringToIDFile(data.fPath, file);
}

// The path of the link's file; the resource's name for a resource that is no file.
bool LinkedPath(const UIDRef& item, PMString& path)
{
    InterfacePtr<ILink> link = LinkOf(item);
    InterfacePtr<ILinkResource> resource = ResourceOf(item, link);
    // `path` is assigned only at the very end, so a link without a resource, or one with neither
    // file path nor name, leaves the caller's string as it was.
    if (!resource) return false;
    IDFile file;
    PMString text = resource->GetURI().ToFile(file) ? FileUtils::SysFileToPMString(file) : PMString();
    if (text.IsEmpty()) text = resource->GetName(kTrue);
    if (text.IsEmpty()) return false;
    path = text;
    return true;
}

}  // namespace

// The returned pointer carries a reference that the caller must release, usually by putting it
// straight into an InterfacePtr as LinkOf does. forget() gives that reference up; without it
// `found` would release the link on return.
ILink* TBGraphicUtils::QueryLink(const UIDRef& content)
{
    const UID link = LinkUtils::GetLinkOf(content);
    if (link == kInvalidUID || !content.GetDataBase()) return nullptr;
    InterfacePtr<ILink> found(content.GetDataBase(), link, IID_ILINK);
    return found.forget();
}

// Builds a small XML document with a "snippet" node, serialises it to memory and stores the text
// as a script label; ReadSnippetLinkData reverses these steps. Answers 1 when the label was set,
// else 0. The label goes on `item` itself, while the status and path methods look for it on the
// graphic inside a frame, so pass the graphic and not its frame.
int16 TBGraphicUtils::WriteSnippetLinkData(const UIDRef& item, const TBSnippetLinkData& data)
{
    try {
        InterfacePtr<ITBXMLParser> parser = NewParser();
        Utils<ITBClassFactory> factory;
        InterfacePtr<IScript> script(item, IID_ISCRIPT);
        Utils<ITBUtils> utils;
        if (!parser || !factory || !script || !utils) return 0;
        parser->ResetRoot();
        {
            // The mapper lives only in this block, so it is released before the parser's content
            // is written to the stream.
            TBRefCountedPtr<ITBXMLClassMapper> mapper(
                factory->NewXMLClassMapper(parser, Untranslatable("snippet"), ITBXMLClassMapper::eWrite), kTrue);
            if (!mapper) return 0;
            // The shared routine takes its data by non-const reference because it also reads, so
            // the caller's const data is copied first.
            TBSnippetLinkData copy = data;
            ReadWriteSnippetLinkData(mapper.get(), copy);
        }
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        if (!stream || !parser->WriteToStream(stream.get(), kTrue)) return 0;
        const std::vector<uint8>& bytes = stream->GetBytes();
        PMString text;
        // The length is passed along because the stream's bytes are not a terminated string.
        text.SetUTF8String(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (text.IsEmpty()) return 0;
        // The text is data holding a file path and must be kept word for word, so it is marked as
        // not to be translated.
        text.SetTranslatable(kFalse);
        return utils->SetScriptLabel(script, PMString(kSnippetLabel, PMString::kDontTranslateDuringCall), text) ==
                       kSuccess
                   ? 1
                   : 0;
    } catch (...) {
        // A label that cannot be written is answered, never thrown at the import.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return 0;
    }
}

// Answers 1 and fills `data` only when the label exists, parses and has its "snippet" node. In the
// other cases, an exception from the parser included, it answers 0.
int16 TBGraphicUtils::ReadSnippetLinkData(const UIDRef& item, TBSnippetLinkData& data)
{
    const PMString label = SnippetLabel(item);
    if (label.IsEmpty()) return 0;
    try {
        InterfacePtr<ITBXMLParser> parser = NewParser();
        Utils<ITBClassFactory> factory;
        if (!parser || !factory) return 0;
        const std::string bytes = label.GetUTF8String();
        if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int32>(bytes.size())))
            return 0;
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            factory->NewXMLClassMapper(parser, Untranslatable("snippet"), ITBXMLClassMapper::eRead), kTrue);
        if (!mapper || !mapper->GetNode()) return 0;
        // Reading goes into a local first, so an exception halfway through cannot leave the caller
        // with a new path beside an old time.
        TBSnippetLinkData read;
        ReadWriteSnippetLinkData(mapper.get(), read);
        data = read;
        return 1;
    } catch (...) {
        return 0;
    }
}

// Tests only that a label is present, without parsing it. UpdateLink and RelinkGraphic ask this
// first and leave labelled graphics alone.
bool16 TBGraphicUtils::IsSnippetImport(const UIDRef& graphic)
{
    return SnippetLabel(GraphicOf(graphic)).IsEmpty() ? kFalse : kTrue;
}

namespace {

// The snippet's stored path, else the link's file or resource name.
bool PlacedPath(const UIDRef& frame, PMString& path)
{
    const UIDRef graphic = GraphicOf(frame);
    TBSnippetLinkData snippet;
    // The label is tried before the host link, so a readable one decides the path even if the
    // graphic also has a link.
    if (!TBGraphicUtils::ReadSnippetLinkData(graphic, snippet)) return LinkedPath(graphic, path);
    path = snippet.fPath;
    return true;
}

}  // namespace

bool16 TBGraphicUtils::GetGraphicPath(const UIDRef& frame, PMString& path)
{
    PMString found;
    if (!PlacedPath(frame, found)) return kFalse;
    // Accented letters can be stored composed or as a letter plus a combining mark. The path is
    // handed out composed, so that an "é" stored as two code units comes back as one and compares
    // equal to composed text.
    path = PMString(UnicodeNormalization::ToNFC(found.Units()));
    return kTrue;
}

bool16 TBGraphicUtils::GetGraphicPath(const UIDRef& frame, IDFile& file)
{
    PMString found;
    // The file is made from the path as stored, without the composing step of the string overload.
    return PlacedPath(frame, found) && FileUtils::PMStringToIDFile(found, file) ? kTrue : kFalse;
}

// Answers from the snippet label when there is one, else from the host's link state. On kFailure,
// when there is no link or no facade, the three flags are left untouched.
ErrorCode TBGraphicUtils::GetLinkStatus(const UIDRef& graphic, bool16& upToDate, bool16& outOfDate, bool16& missing)
{
    const UIDRef item = GraphicOf(graphic);
    TBSnippetLinkData snippet;
    if (ReadSnippetLinkData(item, snippet)) {
        IDFile file;
        const bool exists = SnippetFile(snippet, file) && AFile(file).Exists();
        // The times must be equal, so a file older than the stored time counts as changed too.
        // With 1000 stored, 1000 is up to date while 999 and 1001 are out of date. A missing file
        // is reported as both out of date and missing.
        const bool sameTime = exists && AFile(file).GetModificationTime().GetTime() == snippet.fModificationTime;
        upToDate = exists && sameTime ? kTrue : kFalse;
        outOfDate = !exists || !sameTime ? kTrue : kFalse;
        missing = exists ? kFalse : kTrue;
        return kSuccess;
    }
    InterfacePtr<ILink> link = LinkOf(item);
    Utils<ILinkFacade> facade;
    if (!link || !facade) return kFailure;
    const ILinkFacade::LinkState state = facade->GetLinkState(link, kTrue);
    upToDate = state == 0 || state == 2 || state == 3 || state == 4 ? kTrue : kFalse;
    outOfDate = state == ILinkFacade::kOutOfDate ? kTrue : kFalse;
    missing = state == ILinkFacade::kMissing ? kTrue : kFalse;
    return kSuccess;
}

// This and the two methods below each pick one flag out of GetLinkStatus. The work is done on a
// local copy, and the caller's variable changes only on kSuccess.
ErrorCode TBGraphicUtils::IsLinkAvailableAndUpToDate(const UIDRef& graphic, bool16& upToDate)
{
    bool16 outOfDate = kFalse, missing = kFalse, flag = upToDate;
    const ErrorCode result = GetLinkStatus(graphic, flag, outOfDate, missing);
    if (result == kSuccess) upToDate = flag;
    return result;
}

ErrorCode TBGraphicUtils::IsLinkOutOfDate(const UIDRef& graphic, bool16& outOfDate)
{
    bool16 upToDate = kFalse, missing = kFalse, flag = outOfDate;
    const ErrorCode result = GetLinkStatus(graphic, upToDate, flag, missing);
    if (result == kSuccess) outOfDate = flag;
    return result;
}

ErrorCode TBGraphicUtils::IsLinkMissing(const UIDRef& graphic, bool16& missing)
{
    bool16 upToDate = kFalse, outOfDate = kFalse, flag = missing;
    const ErrorCode result = GetLinkStatus(graphic, upToDate, outOfDate, flag);
    if (result == kSuccess) missing = flag;
    return result;
}

// Works on the host link alone and does not look at a snippet label. The four flags are set before
// the resource is looked up, so kFailure can come with flags already changed but `name` and `uri`
// untouched; check the result before using them.
ErrorCode TBGraphicUtils::GetURILinkStatus(const UIDRef& graphic, bool16& upToDate, bool16& outOfDate, bool16& missing,
                                           bool16& reachable, WideString& name, URI& uri)
{
    const UIDRef item = GraphicOf(graphic);
    InterfacePtr<ILink> link = LinkOf(item);
    Utils<ILinkFacade> facade;
    if (!link || !facade) return kFailure;
    const ILinkFacade::LinkState state = facade->GetLinkState(link, kFalse);
    upToDate = state == 0 || state == 2 || state == 3 || state == 4 ? kTrue : kFalse;
    outOfDate = state == ILinkFacade::kOutOfDate ? kTrue : kFalse;
    missing = state == ILinkFacade::kMissing ? kTrue : kFalse;
    reachable = state == ILinkFacade::kInaccessible ? kFalse : kTrue;
    InterfacePtr<ILinkResource> resource = ResourceOf(item, link);
    if (!resource) return kFailure;
    name = WideString(resource->GetName(kTrue));
    uri = resource->GetURI();
    return kSuccess;
}

// Answers 0 for a snippet and 1 otherwise. The 1 does not say that an update took place: it also
// comes back when there is no link or the host's update fails.
int16 TBGraphicUtils::UpdateLink(const UIDRef& graphic)
{
    if (IsSnippetImport(graphic)) return 0;
    InterfacePtr<ILink> link = LinkOf(graphic);
    Utils<ILinkFacade> facade;
    if (!link || !facade) return 1;
    UIDList links(graphic.GetDataBase());
    links.Append(::GetUID(link.get()));
    // A global error left set would make the host refuse later commands, so a failed update is
    // cleared here.
    if (facade->UpdateLinks(links) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return 1;
}

// Answers 1 only when the host has relinked the graphic. Snippets, graphics without a link, a
// target the host refuses and a failed relink all give 0, the last with the global error cleared.
int16 TBGraphicUtils::RelinkGraphic(const UIDRef& graphic, const IDFile& file)
{
    if (IsSnippetImport(graphic)) return 0;
    InterfacePtr<ILink> link = LinkOf(graphic);
    Utils<ILinkFacade> facade;
    if (!link || !facade) return 0;
    const URI uri = LinkUtils::FileToURI(file);
    if (!facade->CanRelinkLink(link, uri)) return 0;
    if (facade->RelinkLink(link, uri) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return 0;
    }
    return 1;
}

int16 TBGraphicUtils::RelinkGraphic(const UIDRef& graphic, const PMString& path)
{
    IDFile file;
    return FileUtils::PMStringToIDFile(path, file) ? RelinkGraphic(graphic, file) : 0;
}
