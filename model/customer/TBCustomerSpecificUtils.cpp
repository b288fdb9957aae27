/*
 * Keeps the images of a field as inline graphics in running text. An update compares the inlines
 * with the field first and rebuilds the whole range only when they differ. To rebuild, it deletes
 * the range and makes one frame per image on the document's first spread, fills it there and then
 * moves it into the text. Which image of its list the field reads is set by a
 * TBFieldContentContext, so comparing and inserting must both run while that context is in scope.
 * Failures leave mostly as thrown TBErrors, and the enclosing command sequence counts as failed
 * until its last step.
 */
#include "TBCustomerSpecificUtils.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBImageFieldImport.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBFieldContentContext.h"
#include "TBGraphicUtils.h"
#include "TBPictureOptions.h"
#include "TBProjectProductField.h"
#include "TBStringUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IAnchoredObjectData.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

namespace {

// The Unicode object replacement character. It takes up one place in the text, and the inline is
// then attached to that place.
constexpr textchar kObjectReplacementCharacter = 0xFFFC;
constexpr int32 kFailureCode = 1;

// The message of a translated key with one or two parameters put in.
PMString Message(const char* key, const char* mark1, const PMString& p1, const char* mark2 = nullptr,
                 const PMString& p2 = PMString())
{
    PMString text(key);
    // Translation has to come before the replacing, because the marks stand in the translated text
    // and not in the key.
    text.Translate();
    TBStringUtils::Replace(text, PMString(mark1), p1);
    if (mark2) TBStringUtils::Replace(text, PMString(mark2), p2);
    text.SetTranslatable(kFalse);
    return text;
}

// Processes a command of the insertion; a failure ends it with the command's own message.
void Process(ICommand* command, PMString& error)
{
    Utils<ITBCommands> commands;
    // A command that could not be created ends here as an internal error, so callers may pass on
    // what they got unchecked.
    if (!command || !commands) throw TBError(__FILE__, __LINE__);
    const ErrorCode result = commands->ProcessCommand(command, kFalse, &error);
    if (result != kSuccess) throw TBError(result, error, kTrue);
}

// The field's command that makes it read as image `n` of its list.
PMString ImageCommand(int32 n)
{
    // Image 3 gives "GETIMAGE(3)". Callers count from 1, not from 0.
    PMString command("GETIMAGE(");
    command.AppendNumber(n);
    command.Append(")");
    command.SetTranslatable(kFalse);
    return command;
}

// A new empty rectangle frame on the first spread, on the active layer's spread layer.
UIDRef NewFrameOnFirstSpread(IDataBase* db)
{
    const UIDRef document(db, db->GetRootUID());
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (!spreads || !layers || spreads->GetSpreadCount() == 0) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(0), IID_ISPREAD);
    // The active layer belongs to the document; a page item needs that layer's counterpart on the
    // spread as its parent, hence the lookup by UID.
    const UID layer = spread ? spread->GetSpreadLayerUID(layers->GetActiveLayerUID()) : kInvalidUID;
    if (!layer.IsValid()) throw TBError(__FILE__, __LINE__);
    const UIDRef frame = FrameUtils::CreateSpline(UIDRef(db, layer), PMRect(0, 0, 100, 100));
    if (frame == UIDRef::gNull) throw TBError(__FILE__, __LINE__);
    return frame;
}

// The inline's vertical offset: the formatted content of the record's field the picture
// options name, in points; 0 when they name none.
PMReal VerticalOffset(ITBRecord* record, const TBPictureOptions& options)
{
    // No field named is a normal case and means no offset, while a name the record does not have
    // is an error in the settings and throws.
    const PMString& name = options.GetInlineYOffset();
    if (name.IsEmpty()) return 0;
    ITBField* source = record->GetFieldByName(name);
    if (!source) {
        PMString untranslated(name);
        untranslated.SetTranslatable(kFalse);
        throw TBError(kFailureCode, Message("0x53500kTBFieldNotFoundTextKey", "^1", untranslated), kTrue);
    }
    PMReal points = 0;
    TBStringUtils::ConvertStringToPoints(source->GetFormattedContent(), points);
    return points;
}

// The offset belongs to the anchored object that is the frame's parent in the hierarchy, not to
// the frame. It can therefore only be set once the frame has become an inline; before that the
// parent has no such data and this throws.
void SetVerticalOffset(const UIDRef& frame, const PMReal& offset, PMString& error)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
    InterfacePtr<IAnchoredObjectData> current(parent, IID_IANCHOREDOBJECTDATA);
    if (!current) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> command(
        CmdUtils::CreateCommand(kChangeAnchoredObjectDataCmdBoss, UIDList(::GetUIDRef(parent))));
    InterfacePtr<IAnchoredObjectData> data(command, IID_IANCHOREDOBJECTDATA);
    InterfacePtr<IIntData> mask(command, IID_IINTDATA);
    if (!data || !mask) throw TBError(__FILE__, __LINE__);
    // The command starts from all the current settings, so that only the offset differs, and the
    // mask names the offset as the one to change.
    data->CopyFrom(current);
    data->SetYOffset(offset);
    mask->Set(IAnchoredObjectData::kChangeYOffset);
    Process(command, error);
}

}  // namespace

bool16 TBCustomerSpecificUtils::UpdateInlineImageField(ITBTagBoundsAttrData* startMarker, ITextModel* story,
                                                       const RangeData& range, ITBProject* project, ITBRecord* record,
                                                       ITBField* field, bool16* changed, PMString& error)
{
    if (changed) *changed = kFalse;
    if (!field || !record) return kFalse;
    // The images are only compared when the marker still names this record and field.
    if (startMarker && startMarker->GetUniqueIdentifier() == record->GetUniqueIdentifier() &&
        startMarker->GetFieldName() == field->GetName() &&
        InlineImageFieldContentMatches(story, range, project, record, field))
        return kFalse;
    // Inserted without tagging, since the field's markers already stand around the range. A
    // deletion that fails comes back as a non-zero code and not as an exception, and is then
    // reported as not rebuilt.
    const bool16 rebuilt = InsertInlineImageField(story, range, project, record, field, kFalse, error) == 0;
    if (changed) *changed = rebuilt;
    return rebuilt;
}

bool16 TBCustomerSpecificUtils::InlineImageFieldContentMatches(ITextModel* story, const RangeData& range,
                                                               ITBProject* project, ITBRecord* record, ITBField* field)
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    // Asked before the story is looked at, so an excluded field matches even without a story and
    // is never rebuilt for its content.
    if (definition && definition->GetExcludeFromSyncWithDocument()) return kTrue;
    if (!story || !field) return kFalse;
    K2Vector<PMString> images;
    PMString selected;
    const int32 count = field->GetImageList(images, selected);
    // Each inline takes up one character, so a field with 3 images needs a range of exactly 3. A
    // field without images matches an empty range.
    if (range.Length() != count) return kFalse;
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    OwnedItemDataList items;
    if (strand) strand->CollectOwnedItems(range.Start(), range.Length(), &items);
    // The length alone is not enough: two inlines and a typed letter also make 3 characters, but
    // only 2 owned items.
    if (static_cast<int32>(items.size()) != count) return kFalse;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    for (int32 n = 1; n <= count; ++n) {
        InterfacePtr<IHierarchy> anchor(db, items[static_cast<size_t>(n - 1)].fUID, IID_IHIERARCHY);
        if (!anchor || anchor->GetChildCount() < 1) return kFalse;
        // The context must live until the comparison below is done, as it makes the field answer
        // with image n. Item n - 1 is held against image n, so the items are taken to come in text
        // order.
        const TBProjectProductField reference(project, record, field, ImageCommand(n));
        TBFieldContentContext image(&reference);
        if (!InlineImageMatches(UIDRef(db, anchor->GetChildUID(0)), project, record, field)) return kFalse;
    }
    return kTrue;
}

// Compares from the cheapest to the dearest: there is content, the field finds a path, the paths
// agree, the link is current. Whatever cannot be determined counts as no match, which leads to a
// rebuild rather than to a stale image.
bool16 TBCustomerSpecificUtils::InlineImageMatches(const UIDRef& frame, ITBProject* project, ITBRecord* record,
                                                   ITBField* field)
{
    InterfacePtr<IGraphicFrameData> graphicFrame(frame, IID_IGRAPHICFRAMEDATA);
    UIDRef content;
    if (!graphicFrame || !field || !TBGraphicUtils::GetContentUIDRef(frame, content)) return kFalse;
    IDFile file;
    int16 substitute = kFalse;
    if (!field->GetImagePath(project, record, file, &substitute, nullptr, nullptr)) return kFalse;
    PMString placed;
    if (!TBGraphicUtils::GetGraphicPath(frame, placed) ||
        !TBGraphicUtils::ArePathsEqual(placed, FileUtils::SysFileToPMString(file)))
        return kFalse;
    // The substitute stands in for an image not found: such a field is never up to date.
    if (substitute) return kFalse;
    bool16 upToDate = kFalse;
    return TBGraphicUtils::IsLinkAvailableAndUpToDate(content, upToDate) == kSuccess && upToDate;
}

int32 TBCustomerSpecificUtils::InsertInlineImageField(ITextModel* story, const RangeData& range, ITBProject* project,
                                                      ITBRecord* record, ITBField* field, bool16 tag, PMString& error)
{
    // The sequence starts out as failed. A return or an exception before SetState at the end
    // therefore leaves it failed, including the deletion already done.
    TBAbortableCmdSequenceContext sequence(kFailureCode);
    if (!story || !field) throw TBError(__FILE__, __LINE__);
    const int32 start = range.Start();
    if (!range.IsEmpty()) {
        Utils<ITBTextUtils> text;
        // The deletion takes away text from `start` onwards, so `start` remains the right place
        // for the insertions.
        if (!text || !text->DeleteText(story, start, range.Length(), &error)) return kFailureCode;
    }
    K2Vector<PMString> images;
    PMString selected;
    const int32 count = field->GetImageList(images, selected);
    // Each image goes in at the same place, so the last goes first and the list ends in order.
    for (int32 n = count; n >= 1; --n) {
        // Must stay in scope during the insertion, which asks the field for its image path. With 3
        // images the passes insert 3, then 2 before it, then 1 before both.
        const TBProjectProductField reference(project, record, field, ImageCommand(n));
        TBFieldContentContext image(&reference);
        Corlander_InsertImage(story, RangeData(start, start), project, record, field, error);
    }
    // Tagged only now, when all inlines are in place: with 3 images at index 40 the tag covers 40
    // to 42.
    if (tag) {
        Utils<ITBTagUtils> tags;
        if (!tags || !project || !record) return kFailureCode;
        const ErrorCode tagged = tags->CreateTextTag(story, start, count, project->GetProjectName(), field->GetName(),
                                                     record->GetUniqueIdentifier());
        if (tagged != kSuccess) return tagged;
    }
    // Has to be the last step, after everything that can still fail.
    sequence.SetState(kSuccess);
    return kSuccess;
}

// Opens no command sequence of its own, so a caller that wants a half-made insertion undone must
// have one open, as InsertInlineImageField does. Only the start of `range` is used, and no text is
// removed.
int32 TBCustomerSpecificUtils::Corlander_InsertImage(ITextModel* story, const RangeData& range, ITBProject* project,
                                                     ITBRecord* record, ITBField* field, PMString& error,
                                                     const PMString* command)
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    if (!definition || !db || !record) throw TBError(__FILE__, __LINE__);
    const TBPictureOptions& options = definition->GetPictureOptions();
    const UIDRef frame = NewFrameOnFirstSpread(db);

    const PMString& style = options.GetInlineObjectStyle();
    if (!style.IsEmpty()) {
        // The documents this build makes hold no object styles, so a named one is never found.
        error = Message("0x53500kTBObjectStyleNotFoundErrorStringKey", "~1", style, "~2", definition->GetName());
        throw TBError(kFailureCode, error, kTrue);
    }

    IDFile file;
    // Without a path the frame stays empty but still goes into the text. The number of inlines
    // then still equals the number of images, and the next comparison finds this one not matching.
    if (field->GetImagePath(project, record, file, nullptr, nullptr, nullptr)) {
        Utils<ITBImageFieldImport> import;
        // The list's markers tag the field: its images are not tagged frames of their own.
        if (import)
            import->ImportPicture(frame, project, record, field, nullptr, nullptr, nullptr, nullptr, 1, nullptr);
    }

    // After the import, which clears the untagged frame's data.
    if (command && !command->IsEmpty()) {
        Utils<ITBUtils> utils;
        if (!utils) throw TBError(__FILE__, __LINE__);
        utils->SetComputedFieldCommand(frame, *command);
    }

    const int32 at = range.Start();
    Utils<ITBCommands> commands;
    if (!commands) throw TBError(__FILE__, __LINE__);
    // All three commands are created before the first one runs, so one that cannot be made throws
    // before the text is touched.
    InterfacePtr<ICommand> anchor(
        commands->QueryInsertTextCmd(story, at, new WideString(std::u16string(1, kObjectReplacementCharacter))));
    InterfacePtr<ICommand> lift(commands->QueryRemoveFromHierarchyCommand(UIDList(frame)));
    InterfacePtr<ICommand> inline_(commands->QueryChangeToILGCommand(frame, story, at));
    if (!anchor || !lift || !inline_) throw TBError(__FILE__, __LINE__);
    // The character goes in first, as the frame is attached to the place it holds.
    Process(anchor, error);
    // Text typed after a field's start marker takes on its attributes; the anchor must not
    // become a second start marker.
    Utils<ITBTextMarkers> markers;
    if (markers && markers->IsAnyMarker(story, at) && !markers->ClearAttribute(story, at, 1))
        throw TBError(__FILE__, __LINE__);
    // The frame must leave the spread's hierarchy before it can become a child of the text.
    Process(lift, error);
    Process(inline_, error);

    // Last, because the anchored object that carries the offset exists only after the frame was
    // turned into an inline.
    SetVerticalOffset(frame, VerticalOffset(record, options), error);
    return 0;
}
