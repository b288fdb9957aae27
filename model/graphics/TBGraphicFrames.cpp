// Frames as a whole: hyperlinks, object styles, copies and the colours of fill and stroke.

#include "TBGraphicUtils.h"

#include "ITBCommands.h"
#include "ITBHyperlinkUtils.h"
#include "ITBTextUtils.h"
#include "TBAbortableCmdSequenceContext.h"

#include "base/PMPoint.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/IDocument.h"
#include "layout/IObjectStyle.h"
#include "layout/ISpread.h"
#include "text/IAnchoredObjectData.h"
#include "text/IHyperlinkObject.h"
#include "text/IHyperlinkPageItemSourceData.h"
#include "text/IHyperlinkUtils.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemCommandUtils.h"
#include "base/WideString.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>

namespace {

// Processes without an alert, the message going to `error`; the error state is left clean.
ErrorCode ProcessQuietly(ICommand* made, PMString* error)
{
    // Takes over the reference, so `made` is released on return even when nothing is processed. A
    // caller that reads the command afterwards, for instance its item list, must add a reference
    // first.
    InterfacePtr<ICommand> command(made);
    Utils<ITBCommands> commands;
    if (!command || !commands) return kFailure;
    return commands->ProcessCommand(command, 0, error);
}

// The page item's hyperlink already leads where `url` would make it lead: its hyperlink and
// destination are named by that text, as InsertHyperlink names them.
bool LinksTo(const UIDRef& item, UID source, const PMString& url)
{
    Utils<IHyperlinkUtils> hyperlinks;
    IDataBase* db = item.GetDataBase();
    // An invalid source or a missing utility becomes kInvalidUID here, which yields no hyperlink
    // below and so the answer false. That lets the caller pass an item's source without checking
    // it.
    const UID link = hyperlinks && source.IsValid() ? hyperlinks->GetHyperlinkOfSource(UIDRef(db, source)) : kInvalidUID;
    InterfacePtr<IHyperlinkObject> hyperlink(db, link, IID_IHYPERLINKOBJECT);
    InterfacePtr<IHyperlinkObject> destination(
        db, hyperlink ? hyperlink->GetDestinationUID() : kInvalidUID, IID_IHYPERLINKOBJECT);
    return hyperlink && destination && hyperlink->GetName() == url && destination->GetName() == url;
}

enum class Paint { kFill, kStroke };

// The fill is the item's appearance; the stroke's swatch one of its graphic attributes.
ErrorCode ApplySwatchTo(const UIDRef& item, Paint paint, UID swatch, PMString& error)
{
    // Only the stroke needs this utility. A fill can still be applied when it is absent, while a
    // stroke then ends in a null command and kFailure.
    Utils<IGraphicAttributeUtils> utils;
    ICommand* command = paint == Paint::kFill ? ObjectStyleUtils::CreateSetFillSwatchCmd(UIDList(item), swatch)
                        : utils ? utils->CreateSwatchAttributeCmd(UIDList(item), kStrokeSwatchAttrBoss, swatch)
                                : nullptr;
    if (!command) return kFailure;
    return ProcessQuietly(command, &error);
}

// The name is resolved to a swatch of the frame's own document first. If that gives no valid
// swatch, `error` is filled and no paint command is made.
ErrorCode ApplySwatch(const UIDRef& frame, const PMString& name, Paint paint, PMString& error)
{
    const UID swatch = TBGraphicUtils::AquireNamedSwatch(frame.GetDataBase(), name);
    if (!swatch.IsValid()) {
        error = PMString("could ", PMString::kDontTranslateDuringCall);
        error.Append(name);
        error.Append(" could not be applied");
        return kFailure;
    }
    return ApplySwatchTo(frame, paint, swatch, error);
}

}  // namespace

// Replaces whatever hyperlink the item has by one to `url`: the old link is deleted, then a
// source, a destination and the hyperlink joining them are made. A return of 0 does not have to be
// a failure, as it also stands for an empty `url` and for a link that is already right.
int16 TBGraphicUtils::InsertHyperlink(const UIDRef& item, const PMString& url, PMString* error)
{
    if (url.IsEmpty()) return 0;
    IDataBase* db = item.GetDataBase();
    InterfacePtr<IHyperlinkPageItemSourceData> reference(item, IID_IHYPERLINKPAGEITEMSOURCEDATA);
    // The link it has already: replacing it would make the same link again.
    if (reference && LinksTo(item, reference->GetSourceUID(), url)) return 0;
    Utils<IHyperlinkUtils> hyperlinks;
    Utils<ITBCommands> commands;
    Utils<ITBHyperlinkUtils> destinations;
    if (!hyperlinks || !commands || !destinations) return 0;
    // Deleting the old link and making the new one belong together. If a later step fails,
    // aborting the sequence brings the old link back, so from here on each failure must leave
    // through `fail`.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    if (!sequence) return 0;
    // Collects the documents CreateHyperlinkDestination hands back. They are passed on for saving
    // and closing on success and on failure alike, since a failed link would otherwise leave them
    // open.
    K2Vector<IDFileUIDRefPair> documents;
    const auto fail = [&] {
        CmdUtils::AbortCommandSequence(sequence);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        destinations->ScheduleSaveAndCloseDocumentsInBook(documents);
        return int16(0);
    };
    // Without an error text the user sees the host's alert.
    const int16 report = error ? 0 : 1;
    // Takes over the command's reference and treats null as failure, so the Query functions below
    // can be passed in without a check of their own.
    const auto process = [&](ICommand* made) {
        InterfacePtr<ICommand> command(made);
        return command && commands->ProcessCommand(command, report, error) == kSuccess;
    };
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    if (!document || !reference) {
        if (error) *error = PMString("The frame cannot hold a hyperlink.", PMString::kDontTranslateDuringCall);
        return fail();
    }
    // Goes first because the item is about to get a new source. A source with no hyperlink
    // attached needs no deletion and is not an error.
    if (const UID old = reference->GetSourceUID(); old.IsValid()) {
        const UID link = hyperlinks->GetHyperlinkOfSource(UIDRef(db, old));
        if (link.IsValid() && !process(QueryDeleteHyperlinkCommand(UIDList(UIDRef(db, link))))) return fail();
    }
    InterfacePtr<ICommand> makeSource(QueryNewHyperlinkPageItemSourceCmd(item, url));
    PMString unused;
    UIDRef destination = destinations->CreateHyperlinkDestination(document, url, documents, &unused);
    // The destination may have been made in another document. A hyperlink refers to its
    // destination by UID, which means something only within one database, so a counterpart in the
    // item's own document is needed; QueryNewHyperlinkCommand refuses a pair from two databases.
    if (destination.GetDataBase() && destination.GetDataBase() != db)
        destination = destinations->QueryDestinationInDocument(db, destination, url);
    if (!makeSource || destination == UIDRef::gNull) return fail();
    // `process` releases the command when it is done, but the new source is read from its item
    // list afterwards. This extra reference keeps it alive until `makeSource` itself lets go.
    makeSource->AddRef();
    if (!process(makeSource.get()) || makeSource->GetItemListReference().IsEmpty()) return fail();
    const UIDRef source = makeSource->GetItemListReference().GetRef(0);
    // The hyperlink is named by `url` because LinksTo compares that name. Under any other name the
    // next call with the same address would not recognise the link and would replace it.
    if (!process(QueryNewHyperlinkCommand(source, destination, url))) return fail();
    destinations->ScheduleSaveAndCloseDocumentsInBook(documents);
    CmdUtils::EndCommandSequence(sequence);
    return 1;
}

// Returns 0 when there was nothing to remove: no document, no source on the item, or a source
// without a hyperlink. Once both commands exist the result is 1; a failure while processing them
// is cleared and does not change it.
int16 TBGraphicUtils::RemoveHyperlink(const UIDRef& item)
{
    IDataBase* db = item.GetDataBase();
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    InterfacePtr<IHyperlinkPageItemSourceData> reference(item, IID_IHYPERLINKPAGEITEMSOURCEDATA);
    Utils<IHyperlinkUtils> hyperlinks;
    if (!document || !reference || !hyperlinks) return 0;
    const UID source = reference->GetSourceUID();
    if (!source.IsValid()) return 0;
    InterfacePtr<ICommand> deleteSource(hyperlinks->DeleteCmd(UIDRef(db, source)));
    // Asked before the source goes.
    const UID link = hyperlinks->GetHyperlinkOfSource(UIDRef(db, source));
    if (!deleteSource || !link.IsValid()) return 0;
    // Made before the source is deleted, so that if either command cannot be had the function
    // leaves with the item untouched.
    InterfacePtr<ICommand> deleteLink(QueryDeleteHyperlinkCommand(UIDList(UIDRef(db, link))));
    if (!deleteLink) return 0;
    if (CmdUtils::ProcessCommand(deleteSource) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // The host's hyperlink goes with its source; one it kept goes on its own.
    if (db->IsValidUID(link) && CmdUtils::ProcessCommand(deleteLink) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return 1;
}

ICommand* TBGraphicUtils::QueryNewHyperlinkPageItemSourceCmd(const UIDRef& item, const PMString& name)
{
    Utils<IHyperlinkUtils> hyperlinks;
    return hyperlinks ? hyperlinks->CreatePageItemSourceCmd(item, name) : nullptr;
}

// `item` only supplies the database. The address is passed as the name too, in line with LinksTo,
// which expects a destination to be named by its address.
ICommand* TBGraphicUtils::QueryNewHyperlinkURLDestinationCmd(const UIDRef& item, const PMString& url)
{
    Utils<IHyperlinkUtils> hyperlinks;
    return hyperlinks ? hyperlinks->CreateURLDestinationCmd(item.GetDataBase(), url, url) : nullptr;
}

// Only the destination's UID is handed on, not its database, so one from another document would
// point at an unrelated object there. Such a pair gives null.
ICommand* TBGraphicUtils::QueryNewHyperlinkCommand(const UIDRef& source, const UIDRef& destination,
                                                   const PMString& name)
{
    Utils<IHyperlinkUtils> hyperlinks;
    if (!hyperlinks || source.GetDataBase() != destination.GetDataBase()) return nullptr;
    return hyperlinks->CreateHyperlinkCmd(source, destination.GetUID(), name);
}

// Returns null for an empty list, which callers take as a failure to make the command.
ICommand* TBGraphicUtils::QueryDeleteHyperlinkCommand(const UIDList& hyperlinks)
{
    Utils<IHyperlinkUtils> utils;
    return utils && !hyperlinks.IsEmpty() ? utils->DeleteCmd(hyperlinks) : nullptr;
}

int16 TBGraphicUtils::ApplyObjectStyle(const UIDRef& item, const PMString& name, int16 convertColons, PMString* error)
{
    std::u16string wanted = name.Units();
    // Lets a caller write a style inside a group with a plain colon: "Images:Large" becomes the
    // group "Images", the host's separator and the style "Large". With `convertColons` at 0 a
    // colon stays part of the style's name.
    if (convertColons) std::replace(wanted.begin(), wanted.end(), u':', ObjectStyleUtils::kGroupSeparator);
    InterfacePtr<IObjectStyleList> styles(ObjectStyleUtils::QueryObjectStyleList(item.GetDataBase()));
    const UID style = styles ? styles->FindStyle(PMString(WideString(std::u16string_view(wanted)))) : kInvalidUID;
    // An unknown style gives 0 with `error` left alone, so an empty text beside a 0 can mean that
    // the style was not found.
    if (!style.IsValid()) return 0;
    // The host's error state is the caller's: a failure here is reported, then undone.
    const ErrorCode before = ErrorUtils::PMGetGlobalErrorCode();
    InterfacePtr<ICommand> apply(ObjectStyleUtils::CreateApplyObjectStyleCmd(UIDList(item), style));
    const ErrorCode result = apply ? CmdUtils::ProcessCommand(apply) : kFailure;
    if (result != kSuccess && error) *error = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(before);
    return result == kSuccess ? 1 : 0;
}

// `selector` holds the kChange bits of IAnchoredObjectData and decides which arguments count; the
// others are ignored. The A pair sets the anchor alignment and the B pair the reference alignment.
// These four are cast without a check, so they must already be values of the host's enumerations.
ErrorCode TBGraphicUtils::ChangeAnchoredObject(const UIDRef& frame, int32 selector, const PMReal& x, const PMReal& y,
                                               int32 horizontalA, int32 verticalA, int32 horizontalB, int32 verticalB)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    // The settings belong to the inline item in the text that holds the frame, not to the frame
    // itself. A frame whose parent carries no such data is not anchored, and gives kFailure.
    const UIDRef inline_(frame.GetDataBase(), hierarchy ? hierarchy->GetParentUID() : kInvalidUID);
    InterfacePtr<IAnchoredObjectData> current(inline_, IID_IANCHOREDOBJECTDATA);
    if (!current) return kFailure;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeAnchoredObjectDataCmdBoss, UIDList(inline_)));
    InterfacePtr<IAnchoredObjectData> data(command, IID_IANCHOREDOBJECTDATA);
    InterfacePtr<IIntData> mask(command, IID_IINTDATA);
    if (!data || !mask) return kFailure;
    // Starts from the present settings, so fields that are not selected keep their values in the
    // command's data.
    data->CopyFrom(current);
    // Measured from the anchor's own position, as a custom anchored object.
    data->SetYRelativeTo(1);
    data->SetXRelativeTo(1);
    int32 applied = IAnchoredObjectData::kChangeYRelativeTo | IAnchoredObjectData::kChangeXRelativeTo;
    // Sets a field and its mask bit together, so a value cannot be set without being announced to
    // the command. With only the two offset bits in `selector`, the mask ends up with those two,
    // the two relative-to bits added above and the position bit added below.
    const auto take = [&](int32 bit, const auto& set) {
        if (!(selector & bit)) return;
        set();
        applied |= bit;
    };
    take(IAnchoredObjectData::kChangeXOffset, [&] { data->SetXOffset(x); });
    take(IAnchoredObjectData::kChangeYOffset, [&] { data->SetYOffset(y); });
    take(IAnchoredObjectData::kChangeAnchorHorizontal,
         [&] { data->SetAnchorHorizontal(static_cast<IAnchoredObjectData::AnchoredHorizontal>(horizontalA)); });
    take(IAnchoredObjectData::kChangeAnchorVertical,
         [&] { data->SetAnchorVertical(static_cast<IAnchoredObjectData::AnchoredVertical>(verticalA)); });
    take(IAnchoredObjectData::kChangeReferenceHorizontal,
         [&] { data->SetReferenceHorizontal(static_cast<IAnchoredObjectData::AnchoredHorizontal>(horizontalB)); });
    take(IAnchoredObjectData::kChangeReferenceVertical,
         [&] { data->SetReferenceVertical(static_cast<IAnchoredObjectData::AnchoredVertical>(verticalB)); });
    // Done whatever `selector` says: an item that sat inline in the text becomes a custom anchored
    // one, for which the offsets and alignments above are meant.
    data->SetPosition(IAnchoredObjectData::kAnchored);
    mask->Set(applied | IAnchoredObjectData::kChangePosition);
    if (CmdUtils::ProcessCommand(command) == kSuccess) return kSuccess;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFailure;
}

// Puts `frame` into the story at `position` in three steps that build on each other: a character
// to hold the place, the frame taken out of its present parent, and the frame tied to that
// character. Nothing is undone here when a later step fails, so the caller needs a sequence around
// the call, as DuplicateFrameInFormattingRule has.
ErrorCode TBGraphicUtils::Anchor(const UIDRef& frame, ITextModel* story, int32& position, PMString& error)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ITextModelCmds> text(story, IID_ITEXTMODELCMDS);
    if (!commands || !text) return kFailure;
    // U+FFFC is Unicode's object replacement character, the one that stands in text for an
    // embedded object. All three commands are made before the first is processed, so a missing one
    // is found while the document is still unchanged.
    ICommand* steps[] = {
        commands->QueryInsertTextCmd(story, position, new WideString(std::u16string(1, char16_t(0xFFFC)))),
        commands->QueryRemoveFromHierarchyCommand(UIDList(frame)),
        commands->QueryChangeToILGCommand(frame, story, position),
    };
    for (ICommand* step : steps) {
        if (step) continue;
        // None has been processed yet, so each command that was made still holds a reference that
        // has to be given back here.
        for (ICommand* made : steps)
            if (made) made->Release();
        return kFailure;
    }
    ErrorCode result = kSuccess;
    // Each command is let go exactly once: by ProcessQuietly when it is processed, or by the
    // Release below when an earlier step has failed.
    for (ICommand* step : steps) {
        if (result == kSuccess) result = ProcessQuietly(step, &error) == kSuccess ? kSuccess : kFailure;
        else step->Release();
    }
    return result;
}

// Copies the items in place, with no offset, onto `parent` or, when that is invalid, onto the
// layer of the first item. Items from several layers therefore end up together on the first one's.
// `copies` is replaced only on success.
int16 TBGraphicUtils::DuplicateFrames(const UIDList& items, UIDList& copies, UID parent, PMString* error)
{
    if (items.IsEmpty()) return 0;
    InterfacePtr<IHierarchy> hierarchy(items.GetRef(0), IID_IHIERARCHY);
    if (!hierarchy) return 0;
    const UID target = parent.IsValid() ? parent : hierarchy->GetLayerUID();
    if (!target.IsValid()) return 0;
    InterfacePtr<ICommand> command(
        PageItemCommandUtils::CreateDuplicateItemsCmd(items, UIDRef(items.GetDataBase(), target), PMPoint(0, 0)));
    if (!command) return 0;
    // ProcessQuietly gives back one reference and this InterfacePtr another. Without the extra one
    // the command would be gone before its item list is read below.
    command->AddRef();
    if (ProcessQuietly(command.get(), error) != kSuccess) return 0;
    const UIDList& made = command->GetItemListReference();
    if (made.IsEmpty()) return 0;
    copies = made;
    return 1;
}

int16 TBGraphicUtils::DuplicateFrame(const UIDRef& item, UIDRef& copy, UID parent, PMString* error)
{
    UIDList copies(item.GetDataBase());
    if (!DuplicateFrames(UIDList(item), copies, parent, error)) return 0;
    // DuplicateFrames returns 1 only with a list that is not empty, so there is a first entry to
    // take.
    copy = copies.GetRef(0);
    return 1;
}

// Makes a copy that sits where the source does: in the same text just after it when the source is
// anchored, otherwise under the same parent at the source's index. `copy` is set only once each
// step has succeeded.
int16 TBGraphicUtils::DuplicateFrameInFormattingRule(const UIDRef& frame, UIDRef& copy, PMString& error)
{
    // The state starts as failure, so each early return rolls back what was done so far, such as a
    // copy made but not yet anchored. Only SetState(0) just before a successful return keeps the
    // work.
    TBAbortableCmdSequenceContext sequence(1);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
    Utils<ITBCommands> commands;
    if (!hierarchy || !parent || !commands) return 0;
    InterfacePtr<IOwnedItem> owned(parent, IID_IOWNEDITEM);
    // A parent that is an owned item is the inline that ties the frame to a story, so this tells
    // an anchored frame from one placed on a page or in a group.
    if (owned) {
        // Anchored in text: the copy is anchored right after the source's anchor.
        InterfacePtr<ITextModel> story(owned->QueryTextModel());
        Utils<ITBTextUtils> text;
        const UID documentLayer = story && text ? text->GetLayerForTextModel(story) : kInvalidUID;
        // The copy is made on the story's layer of the frame's spread, then anchored.
        InterfacePtr<ISpread> spread(frame.GetDataBase(), hierarchy->GetSpreadUID(), IID_ISPREAD);
        // A document layer has a layer of its own on each spread, and items hang below that one.
        // The story's layer is therefore looked up on the frame's spread.
        const UID storyLayer = spread && documentLayer.IsValid() ? spread->GetSpreadLayerUID(documentLayer) : kInvalidUID;
        UIDRef made;
        if (!storyLayer.IsValid() || !DuplicateFrame(frame, made, storyLayer, &error)) return 0;
        // The index of the source's anchor plus the characters it covers: an anchor at 12 with a
        // span of 1 puts the copy at 13. Inserting there leaves the source's own anchor where it
        // is.
        int32 at = owned->GetTextIndex() + owned->GetSpan();
        if (Anchor(made, story, at, error) != kSuccess) return 0;
        copy = made;
        sequence.SetState(0);
        return 1;
    }
    const UID layer = hierarchy->GetLayerUID();
    if (!layer.IsValid()) return 0;
    UIDRef made;
    if (!DuplicateFrame(frame, made, layer, &error)) return 0;
    const UID parentUID = hierarchy->GetParentUID();
    // Where the source stands among its siblings. The copy is added at this index, so it lands
    // next to the source in the stacking order and not at the end of the parent's children.
    const int32 index = parent->GetChildIndex(frame.GetUID());
    // The copy was made on the layer, while the source may sit deeper, in a group for instance. It
    // has to leave the layer before it is added to the source's parent, as an item has one parent
    // at a time.
    InterfacePtr<ICommand> remove(commands->QueryRemoveFromHierarchyCommand(UIDList(made)));
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss, UIDList(made)));
    InterfacePtr<IHierarchyCmdData> data(add, IID_IHIERARCHYCMDDATA);
    // `add` needs no test of its own: `data` is an interface of that command and is null when the
    // command is.
    if (!remove || !data) return 0;
    data->Set(UIDRef(frame.GetDataBase(), parentUID), index);
    // Both commands are handed to ProcessQuietly, which releases them, while the two InterfacePtrs
    // release them again at the end of the scope. Each therefore needs a second reference.
    remove->AddRef();
    add->AddRef();
    if (ProcessQuietly(remove.get(), &error) != kSuccess || ProcessQuietly(add.get(), &error) != kSuccess) return 0;
    copy = made;
    sequence.SetState(0);
    return 1;
}

ErrorCode TBGraphicUtils::ApplyFrameColor(const UIDRef& frame, const PMString& swatch, PMString& error)
{
    return ApplySwatch(frame, swatch, Paint::kFill, error);
}

ErrorCode TBGraphicUtils::ApplyFrameStrokeColor(const UIDRef& frame, const PMString& swatch, PMString& error)
{
    return ApplySwatch(frame, swatch, Paint::kStroke, error);
}

// For callers that already hold the swatch's UID: no lookup by name takes place, so the UID must
// belong to the item's own document.
ErrorCode TBGraphicUtils::ApplySwatchToFill(const UIDRef& item, UID swatch, PMString& error)
{
    return ApplySwatchTo(item, Paint::kFill, swatch, error);
}
