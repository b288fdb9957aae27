/*
 * Answers script requests on pages, spreads and page items by reading the layout database through
 * interfaces and changing it through commands, facades and utilities. The Describe functions
 * register handlers with a member provider and declare the same members to the script info
 * manager; a handler turns its script object into a UIDRef and works on that. Item collections and
 * contentType both rest on KindOf, so an item's kind follows the present state of its frame. Item
 * bounds cross the script boundary in page coordinates and are converted through pasteboard
 * coordinates. Setters report failure by an error code and a text, the Add functions by a null
 * script and a text, and methods inside their return data.
 */
#include "LayoutScriptMembers.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IFrameType.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/IFrameList.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/IPathGeometry.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ITransformFacade.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformUtils.h"
#include "layout/IPlacePIData.h"
#include "links/IImportResourceCmdData.h"
#include "links/IURIUtils.h"
#include "links/LinksIDs.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptUtils.h"
#include "scripting/ScriptObject.h"
#include "snippets/ISnippetImport.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace LayoutScriptMembers {

using namespace ScriptInfo;
using namespace ScriptDOMSupport;

namespace {

// Adopts the reference that a command-creating call returns and releases it after processing. A
// null command counts as a failure, so callers can pass the result of a creation call straight in
// without testing it first.
ErrorCode Process(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    return held ? CmdUtils::ProcessCommand(held) : kFailure;
}

// Takes the first entry of the command's item list. The list describes the result only once the
// command has been processed, so call it after a successful ProcessCommand; the command itself
// must not be null.
UIDRef MadeItem(const ICommand* command)
{
    const UIDList* items = command->GetItemList();
    return items && items->Length() > 0 ? items->GetRef(0) : UIDRef::gNull;
}

// ---- Where things are

UIDRef SpreadOfPage(const UIDRef& page)
{
    InterfacePtr<IHierarchy> hierarchy(page, IID_IHIERARCHY);
    return hierarchy ? UIDRef(page.GetDataBase(), hierarchy->GetSpreadUID()) : UIDRef::gNull;
}

// Maps page coordinates to pasteboard coordinates; callers that go the other way take its inverse.
// When the page cannot be reached the matrix is the identity, which leaves coordinates as they
// are.
PMMatrix PageToPasteboard(const UIDRef& page)
{
    InterfacePtr<IPMUnknown> object(page, IID_IBOSS);
    return object ? InnerToPasteboardMatrix(object) : PMMatrix();
}

// The page an item's bounds are measured on: the page it lies on, or the nearest one.
UIDRef ReferencePage(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    // kTrue asks for the nearest page when the item lies on none, so that an item out on the
    // pasteboard still has a page to be measured from. ParentPage and ItemsOf pass kFalse because
    // they need the page the item is really on.
    const UID page = hierarchy && layout ? layout->GetOwnerPageUID(hierarchy, kTrue) : kInvalidUID;
    return page.IsValid() ? UIDRef(item.GetDataBase(), page) : UIDRef::gNull;
}

UIDRef FirstPageOf(const UIDRef& spreadOrDocument)
{
    // A spread is recognised by its ISpread interface; otherwise the reference is tried as a
    // document with a page list. A document without pages, or an object that is neither, gives
    // UIDRef::gNull.
    InterfacePtr<ISpread> spread(spreadOrDocument, IID_ISPREAD);
    if (spread) return UIDRef(spreadOrDocument.GetDataBase(), spread->GetNthPageUID(0));
    InterfacePtr<IPageList> pages(spreadOrDocument, IID_IPAGELIST);
    return pages && pages->GetPageCount() > 0 ? UIDRef(spreadOrDocument.GetDataBase(), pages->GetNthPageUID(0))
                                              : UIDRef::gNull;
}

// The page a new item of `parent` goes on.
UIDRef TargetPage(IScript* parent)
{
    const UIDRef ref = RefOf(parent);
    if (!ref.GetDataBase()) return UIDRef::gNull;
    // A page takes the item itself, while a spread or document passes it to its first page. Other
    // parents give UIDRef::gNull, which AddItem turns into its "no page" message.
    switch (parent->GetObjectType()) {
        case kPageObjectScriptElement:
            return ref;
        case kSpreadObjectScriptElement:
        case kDocumentObjectScriptElement:
            return FirstPageOf(ref);
        default:
            return UIDRef::gNull;
    }
}

// ---- Page items

ScriptData Contents(IScript* object)
{
    // StoryOf gives a null reference for an item that is not a text frame, so the story is then
    // null and the answer is an empty text. For a story reading "abc" TotalLength is 4 with the
    // paragraph mark, and GetText(0, 3) returns the three letters.
    InterfacePtr<ITextModel> story(StoryOf(RefOf(object)), IID_ITEXTMODEL);
    // The story's text without its final paragraph mark.
    return ScriptData::String(story ? PMString(story->GetText(0, story->TotalLength() - 1)) : PMString());
}

// Replaces the text of the whole story, not just the part shown in this frame: when frames are
// threaded, setting the contents of one changes what the others show.
ErrorCode SetContents(IScript* object, const ScriptData& value, PMString& error)
{
    const UIDRef story = StoryOf(RefOf(object));
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!text || !commands) return Refuse(object, "the frame shows no story", error);
    WideString contents;
    // The wide form is tried first; a value that only yields a PMString is converted through
    // UTF-8. Anything that gives neither is refused before the story is touched.
    if (value.GetWideString(contents) != kSuccess) {
        PMString plain;
        if (value.GetPMString(plain) != kSuccess) return Refuse(object, "contents are a text", error);
        contents = WideString(plain.GetUTF8String().c_str());
    }
    // The final paragraph mark stays outside the replaced range. A story of "abc" has TotalLength
    // 4 and so a range of 3; an empty story has TotalLength 1 and a range of 0.
    const int32 length = text->TotalLength() - 1;
    ErrorCode result = kSuccess;
    // An empty text is carried out as a deletion. If the story is already empty there is nothing
    // to delete, and the call succeeds without running a command.
    if (contents.empty())
        result = length > 0 ? Process(commands->DeleteCmd(0, length)) : kSuccess;
    else
        result = Process(commands->ReplaceCmd(0, length, boost::make_shared<WideString>(contents)));
    if (result != kSuccess) return Refuse(object, "the text could not be set: " + GlobalErrorText(), error);
    return kSuccess;
}

// Gives the UID of the text object inside the frame, not of the frame itself. Threading works on
// these inner objects, and an invalid UID is how its callers recognise an item that holds no text.
UID TextContentOf(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    return data ? data->GetTextContentUID() : kInvalidUID;
}

// The text frame the frame's text goes on in, or nothing after the last frame of its thread.
ScriptData NextTextFrame(IScript* object)
{
    // The path runs from the frame to its text object, on to the story and then to the story's
    // frame list. The list is indexed by text objects, so the neighbour found there has to be
    // taken to its hierarchy parent to get the frame a script knows.
    const UIDRef item = RefOf(object);
    IDataBase* db = item.GetDataBase();
    const UID content = TextContentOf(item);
    InterfacePtr<IMultiColumnTextFrame> text(db, content, IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    const int32 at = frames ? frames->GetFrameIndex(content) : -1;
    // A missing link anywhere on the path leaves the index at -1, and that test comes first so
    // that a null list is not dereferenced. In a thread of three frames, index 0 leads to entry 1,
    // while index 2 gives 3 >= 3 and thus an empty value.
    if (at < 0 || at + 1 >= frames->GetFrameCount()) return ScriptData();
    InterfacePtr<IHierarchy> next(db, frames->GetNthFrameUID(at + 1), IID_IHIERARCHY);
    return next && next->GetParentUID().IsValid() ? ObjectValue(UIDRef(db, next->GetParentUID())) : ScriptData();
}

// Threads an empty text frame of a story of its own after the frame: the text goes on in it.
ErrorCode SetNextTextFrame(IScript* object, const ScriptData& value, PMString& error)
{
    const UIDRef item = RefOf(object);
    InterfacePtr<IScript> other(value.QueryObject());
    const UIDRef next = other ? RefOf(other.get()) : UIDRef::gNull;
    // A UID means something only within its own database, so a frame of another document has to be
    // refused before both UIDs go into one list. A value that is no object ends here too, with a
    // null reference.
    if (!next.GetDataBase() || next.GetDataBase() != item.GetDataBase())
        return Refuse(object, "the next text frame is a text frame of the same document", error);
    const UID first = TextContentOf(item), second = TextContentOf(next);
    if (!first.IsValid() || !second.IsValid()) return Refuse(object, "only text frames are threaded", error);
    UIDList linked(item.GetDataBase());
    // The order carries the meaning: the frame whose property is set comes first, the one that
    // continues its text second. The list holds the inner text objects, not the frames.
    linked.Append(first);
    linked.Append(second);
    if (Process(CmdUtils::CreateCommand(kTextLinkCmdBoss, linked)) != kSuccess)
        return Refuse(object, "the next text frame must be an empty frame of a story of its own", error);
    return kSuccess;
}

// Measures the path's bounds on the pasteboard and takes them back to the reference page by the
// inverse matrix. With an unrotated page whose corner is at left 100, top 50, an item at left 110,
// top 70 is reported with top 20 and left 10. If there is no reference page the pasteboard values
// are returned unchanged.
ScriptData Bounds(IScript* object)
{
    const UIDRef item = RefOf(object);
    Utils<IGeometryFacade> geometry;
    if (!item.GetDataBase() || !geometry) return ScriptData();
    const PMRect onPasteboard =
        geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    const UIDRef page = ReferencePage(item);
    const PMRect r = page.GetDataBase() ? PageToPasteboard(page).Inverse().Transform(onPasteboard) : onPasteboard;
    return ScriptData::List({ScriptData::Real(r.Top()), ScriptData::Real(r.Left()), ScriptData::Real(r.Bottom()),
                             ScriptData::Real(r.Right())});
}

// Geometric bounds as a rectangle: [top, left, bottom, right], the bottom below the top and
// the right beyond the left. False with the reason.
bool ReadBounds(const ScriptData& value, PMRect& bounds, std::string& reason)
{
    std::vector<double> numbers;
    if (!ReadNumbers(value, 4, numbers)) {
        // The count is added only when the value is a list of the wrong length. Four entries that
        // are not all numbers get the general message, since "not 4" would mislead.
        ScriptListData list;
        reason = "geometricBounds are four numbers (top, left, bottom, right)";
        if (value.GetList(list) == kSuccess && list.size() != 4)
            reason += ", not " + std::to_string(list.size());
        return false;
    }
    // Equal edges are refused as well as reversed ones, so a rectangle that passes has a width and
    // a height above zero.
    if (numbers[2] <= numbers[0] || numbers[3] <= numbers[1]) {
        reason = "geometricBounds (top, left, bottom, right) need the bottom below the top and the right beyond the left";
        return false;
    }
    // Scripts give top before left, while PMRect takes left, top, right, bottom. The list [10, 20,
    // 110, 220] becomes PMRect(20, 10, 220, 110), which is 200 wide and 100 high.
    bounds = PMRect(numbers[1], numbers[0], numbers[3], numbers[2]);
    return true;
}

// Resizes and moves the item so that its path's bounds are `onPage` on `page`.
bool MoveItem(const UIDRef& item, const UIDRef& page, const PMRect& onPage, std::string& reason)
{
    Utils<IGeometryFacade> geometry;
    Utils<ITransformFacade> transform;
    if (!geometry || !transform) {
        reason = "the layout cannot move items";
        return false;
    }
    // Without a page the rectangle is taken as pasteboard coordinates, the same fallback Bounds
    // uses, so values read from an item can be set on it again.
    const PMRect target = page.GetDataBase() ? PageToPasteboard(page).Transform(onPage) : onPage;
    const UIDList items(item);
    if (geometry->ResizeItems(items, Transform::PasteboardCoordinates(), Geometry::kPathBounds,
                              Transform::TransformOrigin::Relative(0.0, 0.0),
                              Geometry::ResizeValue::To(target.Width(), target.Height())) != kSuccess) {
        reason = "the item could not be resized: " + GlobalErrorText();
        return false;
    }
    // The bounds are measured again after the resize, because the shift has to start from where
    // the item is now. If the target's left is 110 and the item now stands at 100, it is moved by
    // 10. Measuring before the resize could leave the corner off target.
    const PMRect now = geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    if (transform->TransformItems(items, Transform::PasteboardCoordinates(), Transform::TransformOrigin(),
                                  Transform::TransformValue::TranslateBy(target.Left() - now.Left(),
                                                                         target.Top() - now.Top())) != kSuccess) {
        reason = "the item could not be moved: " + GlobalErrorText();
        return false;
    }
    return true;
}

ErrorCode SetBounds(IScript* object, const ScriptData& value, PMString& error)
{
    const UIDRef item = RefOf(object);
    if (!item.GetDataBase()) return Refuse(object, "the object no longer exists", error);
    PMRect bounds;
    std::string reason;
    // The value is checked before the item is touched, and the || keeps MoveItem from running with
    // bounds that were not read. Whichever call fails has filled in the reason.
    if (!ReadBounds(value, bounds, reason) || !MoveItem(item, ReferencePage(item), bounds, reason))
        return Refuse(object, reason, error);
    return kSuccess;
}

ScriptData ParentPage(IScript* object)
{
    const UIDRef item = RefOf(object);
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    // With kFalse an item that touches no page has no parent page and the answer is empty,
    // although Bounds still measures the same item from the nearest page.
    const UID page = hierarchy && layout ? layout->GetOwnerPageUID(hierarchy, kFalse) : kInvalidUID;
    return page.IsValid() ? ObjectValue(UIDRef(item.GetDataBase(), page)) : ScriptData();
}

// The picture imported and placed into the frame (the import and place command, as the
// links module offers it); the picture, or UIDRef::gNull with the global error code set.
UIDRef PlacePicture(const UIDRef& frame, const IDFile& file)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kImportAndPlaceCmdBoss));
    InterfacePtr<IImportResourceCmdData> data(command, IID_IIMPORTRESOURCECMDDATA);
    InterfacePtr<IPlacePIData> place(command, IID_IPLACEPIDATA);
    Utils<IURIUtils> uris;
    URI uri;
    if (!data || !place || !uris || !uris->IDFileToURI(file, uri)) return UIDRef::gNull;
    // Both data interfaces must be filled before the command is processed: this one says what is
    // imported and into which database, the next one which frame receives it. kSuppressUI keeps
    // the import from putting up dialogs while a script runs.
    data->Set(frame.GetDataBase(), uri, K2::kSuppressUI);
    place->Set(frame, nullptr, kFalse, kTrue, kFalse);
    if (CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef::gNull;
    return MadeItem(command);
}

bool IsFile(const IDFile& file)
{
    // The overload with an error code reports problems through it instead of throwing. A missing
    // path, an unreadable one and a directory all come out as false.
    std::error_code error;
    return std::filesystem::is_regular_file(file.GetPath(), error);
}

// A picture into a frame: an empty frame becomes a graphic frame, a graphic frame's content
// is replaced. Answers the picture.
ScriptReturnData PlaceIntoFrame(IScript* object, const ScriptDOMRequest& request)
{
    // The checks come before the step opens, so a refused call leaves the document as it was. Each
    // failure has its own message, as the script sees nothing else of the reason.
    const UIDRef frame = RefOf(object);
    if (!frame.GetDataBase()) return Failure(object, "the object no longer exists");
    // A non-empty answer is the reason why file access is refused. It is asked for before the file
    // argument is looked at, so that a refused call does not touch the disk.
    if (const std::string refused = FileRefusal(); !refused.empty()) return Failure(object, refused);
    ScriptData value;
    request.ExtractData(kFileParameter, value);
    const IDFile file = FileOf(value);
    if (file.IsEmpty()) return Failure(object, "place needs the picture's file");
    if (!IsFile(file)) return Failure(object, "the picture file " + file.GetPath().string() + " does not exist");
    InterfacePtr<IFrameType> type(frame, IID_IFRAMETYPE);
    if (!type || type->GetFrameType() == IFrameType::kNotAFrame)
        return Failure(object, "only a frame takes a picture");
    // This is tested at run time although text frames are not given the place method: an item
    // addressed through the general page item type has the method and may still be a text frame.
    if (type->IsTextFrame()) return Failure(object, "a text frame takes no picture");

    // One step covers both the change of the frame's content type and the placing, so that
    // aborting it after a failed import does not leave an empty frame converted.
    Step step("Place");
    if (type->GetFrameType() == IFrameType::kUnassignedFrame &&
        Process(PageItemCommandUtils::CreateSetFrameContentTypeCmd(UIDList(frame), kTrue)) != kSuccess) {
        // The text is copied before Abort so that the message does not depend on what aborting
        // does to the global error state. The failure branch after PlacePicture keeps the same
        // order.
        const std::string reason = GlobalErrorText();
        step.Abort();
        return Failure(object, "the frame could not take a picture: " + reason);
    }
    const UIDRef picture = PlacePicture(frame, file);
    if (!picture.GetDataBase()) {
        const std::string reason = GlobalErrorText();
        step.Abort();
        return Failure(object, file.GetPath().string() + " cannot be placed: " +
                                   (reason.empty() ? "it is no picture the host can place" : reason));
    }
    return ScriptReturnData{ObjectValue(picture)};
}

// ---- Labels

PMString Label(IScript* object, const PMString& key)
{
    InterfacePtr<IScriptLabel> label(object, IID_ISCRIPTLABEL);
    return label ? label->GetTag(key) : PMString();
}

EngineContext DOMContext()
{
    InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kScriptDOMManagerBoss));
    return EngineContext(manager.get(), kJavaScriptNameFormat, Text("en_US"));
}

// Shared by the name and label properties and the insertLabel method, which differ only in the key
// they pass. The value must be convertible to text; nothing is written otherwise.
ErrorCode SetLabel(IScript* object, const PMString& key, const ScriptData& value, PMString& error)
{
    PMString text;
    if (value.GetPMString(text) != kSuccess) return Refuse(object, "a label is text", error);
    const ErrorCode result = Utils<IScriptUtils>()->SetScriptLabel(ScriptObject(object), DOMContext(), key, text);
    if (result != kSuccess) return Refuse(object, "the object takes no labels", error);
    return kSuccess;
}

// ---- Collections

ScriptObjects ScriptsOf(IDataBase* db, const std::vector<UID>& uids)
{
    // Objects for which no script is found are skipped, so the result can be shorter than the list
    // of UIDs. The order of the rest is kept.
    ScriptObjects scripts;
    for (const UID uid : uids)
        if (InterfacePtr<IScript> script = ScriptOf(UIDRef(db, uid))) scripts.push_back(std::move(script));
    return scripts;
}

IScript* MadeScript(const UIDRef& made)
{
    InterfacePtr<IScript> script = ScriptOf(made);
    // Hands the reference over to the caller, who has to release it. The result is null when the
    // object has no script.
    return script.forget();
}

}  // namespace

// Derives the kind from the frame's state at the time of the call, so the answer can change when a
// frame receives content. An item without a frame type is a plain page item.
ScriptID KindOf(const UIDRef& item)
{
    InterfacePtr<IFrameType> frame(item, IID_IFRAMETYPE);
    if (!frame) return kPageItemObjectScriptElement;
    switch (frame->GetFrameType()) {
        case IFrameType::kTextFrame:
            return kTextFrameObjectScriptElement;
        case IFrameType::kGraphicFrame:
        // A graphic frame counts as one even before it holds a picture, so a graphic frame newly
        // made by AddItem is listed as such at once.
        case IFrameType::kEmptyGraphicFrame:
            return kGraphicFrameObjectScriptElement;
        case IFrameType::kUnassignedFrame: {
            // Among frames with no content type yet, only the rectangular path has a kind of its
            // own. Any other shape is reported as a plain page item.
            InterfacePtr<IPathGeometry> path(item, IID_IPATHGEOMETRY);
            return path && path->GetPathKind() == IPathGeometry::kRectangle ? kRectangleObjectScriptElement
                                                                            : kPageItemObjectScriptElement;
        }
        default:
            return kPageItemObjectScriptElement;
    }
}

// Goes from the frame through its text object to the text model. A null reference means that the
// item shows no text, and callers use that as their test for a text frame.
UIDRef StoryOf(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    const UID text = data ? data->GetTextContentUID() : kInvalidUID;
    if (!text.IsValid()) return UIDRef::gNull;
    InterfacePtr<IMultiColumnTextFrame> column(frame.GetDataBase(), text, IID_IMULTICOLUMNTEXTFRAME);
    return column ? column->GetTextModelRef() : UIDRef::gNull;
}

ScriptObjects SpreadsOf(IScript* document)
{
    const UIDRef root = DocumentOf(document);
    InterfacePtr<ISpreadList> spreads(root, IID_ISPREADLIST);
    std::vector<UID> uids;
    // A null spread list ends the loop before its first pass, so an object without a reachable
    // document gives an empty collection.
    for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) uids.push_back(spreads->GetNthSpreadUID(i));
    return ScriptsOf(root.GetDataBase(), uids);
}

ScriptObjects PagesOf(IScript* documentOrSpread)
{
    const UIDRef ref = RefOf(documentOrSpread);
    std::vector<UID> uids;
    // The spread test has to come first: DocumentOf also leads from a spread to its document,
    // which would answer with all the document's pages instead of the spread's own.
    if (InterfacePtr<ISpread> spread(ref, IID_ISPREAD); spread) {
        for (int32 i = 0; i < spread->GetNumPages(); ++i) uids.push_back(spread->GetNthPageUID(i));
    } else if (InterfacePtr<IPageList> pages(DocumentOf(documentOrSpread), IID_IPAGELIST); pages) {
        for (int32 i = 0; i < pages->GetPageCount(); ++i) uids.push_back(pages->GetNthPageUID(i));
    }
    return ScriptsOf(ref.GetDataBase(), uids);
}

// Collects items by walking the hierarchy below one or more spreads, then filters by kind and, for
// a page parent, by owner page. The result is grouped by spread, and a parent without a database
// gives an empty list.
ScriptObjects ItemsOf(IScript* parent, ScriptID kind)
{
    ScriptObjects items;
    const UIDRef ref = RefOf(parent);
    IDataBase* db = ref.GetDataBase();
    if (!db) return items;
    std::vector<UID> spreads;
    UID page = kInvalidUID;
    switch (parent->GetObjectType()) {
        case kPageObjectScriptElement:
            page = ref.GetUID();
            // Page items are looked up below the spread rather than the page, so a page's items
            // are found by searching its whole spread. Setting page here switches on the owner
            // test further down.
            spreads.push_back(SpreadOfPage(ref).GetUID());
            break;
        case kSpreadObjectScriptElement:
            spreads.push_back(ref.GetUID());
            break;
        default:
            // A document, or any other kind of parent, is searched through all the spreads of its
            // document.
            for (const auto& spread : SpreadsOf(parent)) spreads.push_back(ScriptObject(spread.get()).GetUIDRef().GetUID());
            break;
    }
    Utils<ILayoutUtils> layout;
    for (const UID spreadUID : spreads) {
        InterfacePtr<IHierarchy> spread(db, spreadUID, IID_IHIERARCHY);
        if (!spread) continue;
        UIDList found(db);
        spread->GetDescendents(&found, IID_ISCRIPT);
        for (int32 i = 0; i < found.Length(); ++i) {
            InterfacePtr<IScript> script = ScriptOf(found.GetRef(i));
            // Pages carry scripts of their own and are no page items.
            if (!script || script->GetObjectType() != kPageItemObjectScriptElement) continue;
            // The general page item kind lets everything through, text and graphic frames
            // included. A narrower kind must match KindOf, so an unassigned oval is found only
            // when page items in general are asked for.
            if (kind != kPageItemObjectScriptElement && KindOf(found.GetRef(i)) != kind) continue;
            if (page.IsValid()) {
                InterfacePtr<IHierarchy> item(found.GetRef(i), IID_IHIERARCHY);
                // With kFalse, items lying off every page match no page. They are left out of a
                // page's items but still appear among those of the spread and the document.
                if (!layout || !item || layout->GetOwnerPageUID(item, kFalse) != page) continue;
            }
            items.push_back(std::move(script));
        }
    }
    return items;
}

// Makes the item in one step: the bounds are checked first, then the frame is created, then the
// remaining properties are set. Success returns a script whose reference belongs to the caller;
// failure returns null with a message in error and no item left behind by an aborted step.
IScript* AddItem(IScript* parent, const ObjectScriptElement& type, const ScriptMemberProvider& members,
                 const ScriptDOMRequest& request, PMString& error)
{
    const std::string typeName = type.GetFormattedName(EngineContext(), kObjectElementType).GetUTF8String();
    const UIDRef page = TargetPage(parent);
    InterfacePtr<IScript> pageScript = ScriptOf(page);
    const std::string where = "a new " + typeName + " on " + (pageScript ? NameOf(pageScript.get()) : "no page");
    auto fail = [&error, &where](const std::string& reason) -> IScript* {
        // The failure travels in the error text, so the global code is cleared here. Left set, it
        // would outlast this call and get in the way of later commands.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        error = Text(where + ": " + reason);
        return nullptr;
    };
    if (!page.GetDataBase()) return fail("there is no page to put it on");
    const ScriptRecordData record = request.GetRecordFlag() ? request.GetRecord() : ScriptRecordData();
    // Finds a property in the request's record. The pointer refers into record and is valid only
    // as long as that is; if a key occurs twice, the first one counts.
    const auto value = [&record](ScriptID id) -> const ScriptData* {
        for (size_t i = 0; i < record.fKeys.size(); ++i)
            if (record.fKeys[i] == id) return &record.fValues[i];
        return nullptr;
    };
    const ScriptData* boundsValue = value(kGeometricBoundsProperty);
    // A request without a record ends here as well, since it was replaced by an empty one.
    if (!boundsValue) return fail("it needs its geometricBounds: four numbers, top, left, bottom, right");
    PMRect bounds;
    std::string reason;
    if (!ReadBounds(*boundsValue, bounds, reason)) return fail(reason);

    Step step("New Page Item");
    UIDRef made;
    const ScriptID kind = type.GetScriptID();
    if (kind == kTextFrameObjectScriptElement) {
        made = StoryUtils::CreateTextFrame(page, bounds);
    } else {
        // The text frame call above takes the page with bounds in page coordinates. This one takes
        // the parent that holds the page's items, so the bounds must first be converted from page
        // to spread coordinates.
        made = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PageItemUtils::PageToSpread(page, bounds));
        // A new spline has no content type, which suits a rectangle or a plain page item. Only a
        // graphic frame needs the extra command; if that fails, the null reference sends it down
        // the same error path as a failed creation.
        if (made.GetDataBase() && kind == kGraphicFrameObjectScriptElement &&
            Process(PageItemCommandUtils::CreateSetFrameContentTypeCmd(UIDList(made), kTrue)) != kSuccess)
            made = UIDRef::gNull;
    }
    InterfacePtr<IScript> script = ScriptOf(made);
    if (!script) {
        reason = GlobalErrorText();
        step.Abort();
        return fail("it could not be made" + (reason.empty() ? std::string() : ": " + reason));
    }
    // The other properties in the order the type declares them, so that the result does not
    // depend on the order a script wrote them in.
    reason = SetMadeProperties(script.get(), type, members, record, kGeometricBoundsProperty);
    if (!reason.empty()) {
        step.Abort();
        return fail(reason);
    }
    return script.forget();
}

// Adds a page by adding a spread of exactly one page at the document level and answers with that
// page, not with the spread that was made.
IScript* AddPage(IScript* document, PMString& error)
{
    const UIDRef root = DocumentOf(document);
    InterfacePtr<ICommand> command(PageCommandUtils::CreateNewSpreadCmd(root, 1));
    if (!root.GetDataBase() || !command || CmdUtils::ProcessCommand(command) != kSuccess) {
        error = Text(NameOf(document) + ": no page could be added: " + GlobalErrorText());
        return nullptr;
    }
    return MadeScript(FirstPageOf(MadeItem(command)));
}

IScript* AddSpread(IScript* document, PMString& error)
{
    const UIDRef root = DocumentOf(document);
    InterfacePtr<ISpreadList> spreads(root, IID_ISPREADLIST);
    // An empty or missing spread list leads to kInvalidUID and so to a null pointer, which the
    // page count below allows for.
    InterfacePtr<ISpread> last(root.GetDataBase(),
                               spreads && spreads->GetSpreadCount() > 0
                                   ? spreads->GetNthSpreadUID(spreads->GetSpreadCount() - 1)
                                   : kInvalidUID,
                               IID_ISPREAD);
    // The new spread gets as many pages as the last one: after a spread of two pages it has two. A
    // document without spreads gets a single page.
    InterfacePtr<ICommand> command(PageCommandUtils::CreateNewSpreadCmd(root, last ? last->GetNumPages() : 1));
    if (!root.GetDataBase() || !command || CmdUtils::ProcessCommand(command) != kSuccess) {
        error = Text(NameOf(document) + ": no spread could be added: " + GlobalErrorText());
        return nullptr;
    }
    return MadeScript(MadeItem(command));
}

// Works in two halves that must agree: first the handlers are registered with the provider, then
// the same members are declared with name and type. A property registered with a getter alone is
// declared with 1, one that also has a setter with 0, so adding or dropping a setter means
// changing both places.
void DescribePageItem(ScriptInfoManager& d, const ObjectElement& type, const std::shared_ptr<ScriptMemberProvider>& members,
                      const Enumerations& enums, const ObjectElement& page)
{
    members->AddProperty(kIDProperty, {[](IScript* o) {
                             return ScriptData::Int32(static_cast<int32>(ScriptObject(o).GetUIDRef().GetUID().Get()));
                         }});
    // The name is not a field of the item but a label kept under the key "name". A script can
    // therefore also change it through insertLabel, and it shows up among the label keys.
    members->AddProperty(kNameProperty, {[](IScript* o) { return ScriptData::String(Label(o, Text("name"))); },
                                         [](IScript* o, const ScriptData& v, PMString& e) {
                                             return SetLabel(o, Text("name"), v, e);
                                         }});
    members->AddProperty(kLabelProperty,
                         {[](IScript* o) {
                              return ScriptData::String(Label(o, Text(IScriptLabel::kDefaultScriptLabelKey)));
                          },
                          [](IScript* o, const ScriptData& v, PMString& e) {
                              return SetLabel(o, Text(IScriptLabel::kDefaultScriptLabelKey), v, e);
                          }});
    // Computed from KindOf on each read, so rectangles and plain page items both report unassigned
    // content.
    members->AddProperty(kContentTypeProperty, {[](IScript* o) {
                             const ScriptID kind = KindOf(ScriptObject(o).GetUIDRef());
                             ScriptData value;
                             value.SetEnumeration(kind == kTextFrameObjectScriptElement      ? kTextContent
                                                  : kind == kGraphicFrameObjectScriptElement ? kGraphicContent
                                                                                             : kUnassignedContent);
                             return value;
                         }});
    members->AddProperty(kLabelKeysProperty, {[](IScript* o) {
                             InterfacePtr<IScriptLabel> label(o, IID_ISCRIPTLABEL);
                             ScriptListData keys;
                             for (int32 i = 0; label && i < label->GetTagCount(); ++i)
                                 keys.push_back(ScriptData::String(label->GetNthTagKey(i)));
                             return ScriptData::List(keys);
                         }});
    members->AddProperty(kGeometricBoundsProperty, {&Bounds, &SetBounds});
    members->AddProperty(kParentPageProperty, {&ParentPage});
    members->AddMethod(kExtractLabelMethod, [](IScript* o, const ScriptDOMRequest& request) {
        ScriptData key;
        request.ExtractData(kKeyParameter, key);
        return ScriptReturnData{ScriptData::String(Label(o, key.GetPMString()))};
    });
    members->AddMethod(kInsertLabelMethod, [](IScript* o, const ScriptDOMRequest& request) {
        ScriptData key, value;
        request.ExtractData(kKeyParameter, key);
        request.ExtractData(kValueParameter, value);
        PMString error;
        const ErrorCode result = SetLabel(o, key.GetPMString(), value, error);
        // The failure goes back in the return data's code and text, so the global code is cleared
        // to keep it from affecting what runs next.
        if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return ScriptReturnData{ScriptData(), result, error};
    });

    const TypeInfo text(kStringType);
    AddProperty(d, type, members, 1, kIDProperty, "id", TypeInfo(kInt32Type));
    AddProperty(d, type, members, 0, kGeometricBoundsProperty, "geometricBounds", TypeInfo(kRealType, 2));
    AddProperty(d, type, members, 0, kNameProperty, "name", text);
    AddProperty(d, type, members, 0, kLabelProperty, "label", text);
    AddProperty(d, type, members, 1, kContentTypeProperty, "contentType", TypeInfo(enums.fContentType));
    AddProperty(d, type, members, 1, kLabelKeysProperty, "labelKeys", TypeInfo(kStringType, 2));
    AddProperty(d, type, members, 1, kParentPageProperty, "parentPage", TypeInfo(page->GetElementID()));
    const MethodParam key = Parameter(kKeyParameter, "key", text, kFalse, ScriptData::String(PMString()));
    const MethodParam value = Parameter(kValueParameter, "value", text, kFalse, ScriptData::String(PMString()));
    AddMethod(d, type, members, kExtractLabelMethod, "extractLabel", {key}, text);
    AddMethod(d, type, members, kInsertLabelMethod, "insertLabel", {key, value}, TypeInfo());
    AddToSpecifier(type, members);

    // Contents and threading exist only on the text frame type, placing only on the others. The
    // choice is made by declared type, which is why the handlers still check the actual item.
    if (type->GetScriptID() == kTextFrameObjectScriptElement) {
        members->AddProperty(kContentsProperty, {&Contents, &SetContents});
        AddProperty(d, type, members, 0, kContentsProperty, "contents", TypeInfo(kStringType));
        members->AddProperty(kNextTextFrameProperty, {&NextTextFrame, &SetNextTextFrame});
        // The property's type is the text frame type itself, since a frame continues in another
        // frame of the same kind.
        AddProperty(d, type, members, 0, kNextTextFrameProperty, "nextTextFrame", TypeInfo(type->GetElementID()));
    } else {
        members->AddMethod(kPlaceMethod, &PlaceIntoFrame);
        AddMethod(d, type, members, kPlaceMethod, "place",
                  {Parameter(kFileParameter, "file", text, kFalse, ScriptData::String(PMString()))},
                  TypeInfo(kObjectReferenceType));
    }
}

namespace {

// Reports only the page's size, with its top-left corner as the origin. A page 600 wide and 800
// high gives [0, 0, 800, 600], in the same top, left, bottom, right order as an item's
// geometricBounds.
ScriptData PageBounds(IScript* object)
{
    InterfacePtr<IGeometry> geometry(RefOf(object), IID_IGEOMETRY);
    if (!geometry) return ScriptData();
    const PMRect inner = geometry->GetPathBoundingBox();
    return ScriptData::List({ScriptData::Real(0.0), ScriptData::Real(0.0), ScriptData::Real(inner.Height()),
                             ScriptData::Real(inner.Width())});
}

bool IsSnippetFile(const IDFile& file)
{
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    std::array<uint8, 4> signature{};
    // The comparison runs only if all four bytes were read, so a shorter file or one that cannot
    // be opened is simply not a snippet.
    return stream && stream->XferBytes(signature.data(), 4) == 4 && std::memcmp(signature.data(), "TZSN", 4) == 0;
}

// A snippet's items onto the page, the top-left corner of their joint bounds at the place
// point (the page's own corner when none is given). Answers the items.
ScriptReturnData PlaceOnPage(IScript* object, const ScriptDOMRequest& request)
{
    const UIDRef page = RefOf(object);
    if (!page.GetDataBase()) return Failure(object, "the object no longer exists");
    if (const std::string refused = FileRefusal(); !refused.empty()) return Failure(object, refused);
    ScriptData fileValue, pointValue;
    request.ExtractData(kFileParameter, fileValue);
    const IDFile file = FileOf(fileValue);
    if (file.IsEmpty()) return Failure(object, "place needs the snippet's file");
    if (!IsFile(file)) return Failure(object, "the snippet file " + file.GetPath().string() + " does not exist");
    // The signature is tested before the import so that a picture passed to a page gets a message
    // pointing to frames instead of a failed import.
    if (!IsSnippetFile(file))
        return Failure(object, file.GetPath().string() + " is no snippet file (a picture is placed into a frame)");
    // The point is given as left, top, the reverse of the order in bounds: [30, 40] means 30 to
    // the right and 40 down from the page's corner. A missing or empty argument keeps 0, 0.
    std::vector<double> point{0.0, 0.0};
    if (request.ExtractData(kPlacePointParameter, pointValue) && !pointValue.IsEmpty() &&
        !ReadNumbers(pointValue, 2, point))
        return Failure(object, "placePoint is two numbers (left, top)");

    // IsSnippetFile has read four bytes from a stream of its own, so the import opens a new one
    // and starts at the beginning of the file.
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    Utils<ISnippetImport> importer;
    if (!stream || !importer) return Failure(object, file.GetPath().string() + " cannot be read");
    // The importer gets the position in pasteboard coordinates, and by address, so it has to stay
    // alive until the import has returned.
    const PMPoint at = PageToPasteboard(page).Transform(PMPoint(point[0], point[1]));
    UIDList items(page.GetDataBase());
    if (importer->ImportFromStream(stream, PageItemUtils::GetPageItemParent(page), kSnippetImportPolicy, nullptr,
                                   &at, &items) != kSuccess) {
        const std::string reason = GlobalErrorText();
        return Failure(object, file.GetPath().string() + " cannot be placed" + (reason.empty() ? "" : ": " + reason));
    }
    return ScriptReturnData{ObjectListValue(items)};
}

}  // namespace

// Builds a provider of its own for the page type. The page item type is needed only to declare
// what place answers, so it must have been created before this is called.
void DescribePage(ScriptInfoManager& d, const ObjectElement& type, const ObjectElement& pageItem)
{
    auto members = std::make_shared<ScriptMemberProvider>();
    members->AddProperty(kIDProperty, {[](IScript* o) {
                             return ScriptData::Int32(static_cast<int32>(ScriptObject(o).GetUIDRef().GetUID().Get()));
                         }});
    // A page's name is its number text from the document's page list and has no setter, unlike the
    // name of a page item, which is a label. Without a page list it is empty.
    members->AddProperty(kNameProperty, {[](IScript* o) {
                             const UIDRef page = RefOf(o);
                             InterfacePtr<IPageList> pages(DocumentOf(o), IID_IPAGELIST);
                             PMString number;
                             if (pages) pages->GetPageString(page.GetUID(), &number);
                             return ScriptData::String(number);
                         }});
    // Counts through the whole document, not within the spread. It is -1 when there is no page
    // list to ask.
    members->AddProperty(kDocumentOffsetProperty, {[](IScript* o) {
                             InterfacePtr<IPageList> pages(DocumentOf(o), IID_IPAGELIST);
                             return ScriptData::Int32(pages ? pages->GetPageIndex(RefOf(o).GetUID()) : -1);
                         }});
    members->AddProperty(kBoundsProperty, {&PageBounds});
    members->AddMethod(kPlaceMethod, &PlaceOnPage);
    AddProperty(d, type, members, 1, kIDProperty, "id", TypeInfo(kInt32Type));
    AddProperty(d, type, members, 1, kNameProperty, "name", TypeInfo(kStringType));
    AddProperty(d, type, members, 1, kDocumentOffsetProperty, "documentOffset", TypeInfo(kInt32Type));
    AddProperty(d, type, members, 1, kBoundsProperty, "bounds", TypeInfo(kRealType, 2));
    AddMethod(d, type, members, kPlaceMethod, "place",
              {Parameter(kFileParameter, "file", TypeInfo(kStringType), kFalse, ScriptData::String(PMString())),
               Parameter(kPlacePointParameter, "placePoint", TypeInfo(kRealType, 2))},
              TypeInfo(pageItem->GetElementID(), 2));
    AddToSpecifier(type, members);
}

// A spread offers only its id as a property. Its pages and items are reached through PagesOf and
// ItemsOf, which both accept a spread as parent.
void DescribeSpread(ScriptInfoManager& d, const ObjectElement& type)
{
    auto members = std::make_shared<ScriptMemberProvider>();
    members->AddProperty(kIDProperty, {[](IScript* o) {
                             return ScriptData::Int32(static_cast<int32>(ScriptObject(o).GetUIDRef().GetUID().Get()));
                         }});
    AddProperty(d, type, members, 1, kIDProperty, "id", TypeInfo(kInt32Type));
    AddToSpecifier(type, members);
}

}  // namespace LayoutScriptMembers
