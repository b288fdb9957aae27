/*
 * Gives tag processors their common ground: writing log entries, keeping the first error, judging
 * layers, changing placed counts and reading a field's content back from the document. Questions
 * about a text range are first turned into one frame and then into that frame's spread layer,
 * while questions about a page item start at the item itself. The placed-count and redraw helpers
 * resolve data source and key names through a record helper before they act. State kept between
 * calls is small: the log pointer, the first error, the current layer once found and whether the
 * key warning was shown.
 */
#include "TBTagProcessor.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBLogFile.h"
#include "ITBPageItemData.h"
#include "ITBProjectUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextOptions.h"
#include "ITBUtils.h"
#include "TBConditionalTextProcessor.h"
#include "TBProjectRecordHelper.h"
#include "TBStoryFrameMap.h"
#include "TBTextUtils.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "drawing/StringUtils.h"
#include "layout/IDocumentLayer.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ISpreadLayer.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IActiveContext.h"
#include "session/ISession.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <iterator>

namespace {

// The alert whose "don't show again" choice silences every processor's key-update warning.
constexpr int32 kKeyUpdateWarningID = 0x53506;

// The frame holding the parcel a text range is judged by: the last parcel the range touches,
// the first when no last is reported, the story's last parcel when the range is not
// composed. The stand-in's parcels are the frames of the story's thread.
UID JudgedFrame(ITextModel* story, int32 start, int32 length)
{
    // The map is built anew for each call, so a range asked about after an edit is judged by the
    // story as it stands then. The price is that every call pays for finding the frames again.
    const TBStoryFrameMap frames(story);
    return frames.GetNthFrame(frames.GetJudgedFrameIndex(start, length)).GetUID();
}

// Goes from the item to its hierarchy and from there to the layer the hierarchy names. A null
// result means the item has no hierarchy or no spread layer; the Any...Func tests turn that null
// into false.
InterfacePtr<ISpreadLayer> SpreadLayerOf(IDataBase* db, UID item)
{
    InterfacePtr<IHierarchy> hierarchy(db, item, IID_IHIERARCHY);
    if (!hierarchy) return InterfacePtr<ISpreadLayer>();
    return InterfacePtr<ISpreadLayer>(db, hierarchy->GetLayerUID(), IID_ISPREADLAYER);
}

// Lets a null story through as a null database, so callers need no test of their own before asking
// for layers.
IDataBase* DataBaseOf(ITextModel* story)
{
    return story ? story->GetUIDRef().GetDataBase() : nullptr;
}

// Whether any layer of the document is locked; true when that cannot be told.
bool16 HasLockedLayer(IDataBase* db)
{
    // A null database must not be asked for its root, so the invalid UID is passed instead. The
    // list then comes out null and the answer is true, which sends IsOnLockedLayer on to the frame
    // test rather than letting it skip a lock.
    InterfacePtr<ILayerList> layers(db, db ? db->GetRootUID() : kInvalidUID, IID_ILAYERLIST);
    if (!layers) return kTrue;
    for (int32 i = 0; i < layers->GetLayerCount(); ++i) {
        InterfacePtr<IDocumentLayer> layer(db, layers->GetNthLayerUID(i), IID_IDOCUMENTLAYER);
        if (layer && layer->IsLocked()) return kTrue;
    }
    return kFalse;
}

}  // namespace

// Works on a copy and returns it; `text` is left as it was.
PMString TBTagProcessor::WithoutCharacters(const PMString& text, const PMString& characters)
{
    PMString out(text);
    // Runs from the end because Remove shifts the characters behind the removed one, and those
    // have been looked at already. Taking "-" out of "a-b-" removes index 3, keeps 2, removes 1
    // and keeps 0, giving "ab". A forward loop would step over the character that moves into the
    // gap.
    for (int32 i = out.CharCount() - 1; i >= 0; --i) {
        if (characters.IndexOfWChar(out.Units()[static_cast<size_t>(i)]) >= 0) out.Remove(i);
    }
    return out;
}

// A plain message belongs to no field, so the entry gets empty field, key and data source texts.
void TBTagProcessor::LogMessage(const PMString& message)
{
    if (!fLogFile) return;
    LogEntry(PMString(), PMString(), PMString(), message);
}

void TBTagProcessor::LogMessage(int32 line)
{
    if (!fLogFile) return;
    PMString message("Line ");
    message.AppendNumber(line);
    LogMessage(message);
}

// Null turns logging off, since each logging method tests the pointer before it builds or writes
// anything. The object behind the pointer has to stay alive for as long as it is set here.
void TBTagProcessor::SetLogFile(ITBLogFile* logFile)
{
    fLogFile = logFile;
}

void TBTagProcessor::LogMessage(const char* message)
{
    // Walks log at every marker: no text is built unless a log takes it.
    if (!fLogFile) return;
    LogMessage(PMString(message));
}

void TBTagProcessor::LogError(const PMString& fieldName, const PMString& message)
{
    // The first error wins: if "price" fails and "name" fails after it, the message still speaks
    // of "price". Nothing goes to the log file from here, so a caller that wants an entry logs it
    // separately.
    if (fHasError) return;
    PMString text("0x53500kTBErrorPopulatingFieldKey");
    // The template is translated before the parameters are put in; in the other order the finished
    // text would no longer match its key.
    text.Translate();
    StringUtils::ReplaceStringParameters(&text, fieldName, message);
    fErrorMessage = text;
    fHasError = kTrue;
}

void TBTagProcessor::LogEntry(const PMString& field, const PMString& key, const PMString& dataSource,
                              const PMString& message)
{
    if (!fLogFile) return;
    // NewEntry has to come first, because the four appends carry no entry of their own and fill
    // the one just opened.
    fLogFile->NewEntry(nullptr);
    fLogFile->AppendToEntry(PMString("field"), field);
    fLogFile->AppendToEntry(PMString("key"), key);
    fLogFile->AppendToEntry(PMString("datasource"), dataSource);
    fLogFile->AppendToEntry(PMString("message"), message);
}

// The marker's unique identifier is logged as the key and its project name as the data source.
// Without a log or a marker nothing is written, so walks can pass on a marker they failed to get.
void TBTagProcessor::LogTag(ITBTagBoundsAttrData* marker, const PMString& message)
{
    if (!fLogFile || !marker) return;
    LogEntry(marker->GetFieldName(), marker->GetUniqueIdentifier(), marker->GetProjectName(), message);
}

void TBTagProcessor::LogTag(ITBTagBoundsAttrData* marker, const char* message)
{
    if (!fLogFile || !marker) return;
    LogTag(marker, PMString(message));
}

void TBTagProcessor::LogTag(ITBTagBoundsAttrData* marker, int32 line)
{
    if (!fLogFile || !marker) return;
    PMString message("Failed on line ");
    message.AppendNumber(line);
    LogTag(marker, message);
}

void TBTagProcessor::LogTag(ITBPageItemData* data, const PMString& message)
{
    if (!fLogFile || !data) return;
    LogEntry(data->GetFieldName(), data->GetUniqueIdentifier(), data->GetProjectName(), message);
}

void TBTagProcessor::LogTag(ITBPageItemData* data, const char* message)
{
    if (!fLogFile || !data) return;
    LogTag(data, PMString(message));
}

void TBTagProcessor::WarnAboutKeyUpdates()
{
    if (fKeyUpdateWarningShown) return;
    // The host keeps the user's "don't show again" choice and answers without showing.
    CAlert::WarningAlertWithDontShowAgain(PMString("0x53500kTBWarnAttemptedKeyUpdate"), kKeyUpdateWarningID);
    fKeyUpdateWarningShown = kTrue;
}

// A null layer counts as not locked. False from this test therefore also covers an item or range
// for which no spread layer was found.
bool16 TBTagProcessor::AnyLockedFunc(ISpreadLayer* layer)
{
    return layer && layer->IsLocked() ? kTrue : kFalse;
}

// Here the null layer counts as not visible, so false can mean either hidden or not found.
bool16 TBTagProcessor::AnyVisibleFunc(ISpreadLayer* layer)
{
    return layer && layer->IsVisible() ? kTrue : kFalse;
}

bool16 TBTagProcessor::AnyVisibleAndUnlockedFunc(ISpreadLayer* layer)
{
    return layer && layer->IsVisible() && !layer->IsLocked() ? kTrue : kFalse;
}

// Takes a second argument and so cannot be handed to GetLayerInfo as its test. Only the UIDs are
// compared: both layers must come from the same document for a match to mean anything.
bool16 TBTagProcessor::AnyCurrentAndUnlockedFunc(ISpreadLayer* layer, const UIDRef& documentLayer)
{
    return layer && !layer->IsLocked() && layer->GetDocLayerUID() == documentLayer.GetUID() ? kTrue : kFalse;
}

// Common route of the three range questions: find the judged frame, take its spread layer and let
// `test` decide. A null `test` or a missing layer answers false.
bool16 TBTagProcessor::GetLayerInfo(ITextModel* story, int32 start, int32 length, bool16 (*test)(ISpreadLayer*))
{
    InterfacePtr<ISpreadLayer> layer(SpreadLayerOf(DataBaseOf(story), JudgedFrame(story, start, length)));
    return layer && test ? test(layer) : kFalse;
}

bool16 TBTagProcessor::IsOnLockedLayer(ITextModel* story, int32 start, int32 length)
{
    // Finding the frame that shows the range composes the story, and walks that edit as
    // they go ask after every edit: a document without a locked layer needs no frame.
    if (!HasLockedLayer(DataBaseOf(story))) return kFalse;
    return GetLayerInfo(story, start, length, AnyLockedFunc);
}

bool16 TBTagProcessor::IsOnVisibleLayer(ITextModel* story, int32 start, int32 length)
{
    return GetLayerInfo(story, start, length, AnyVisibleFunc);
}

bool16 TBTagProcessor::IsOnUnlockedVisibleLayer(ITextModel* story, int32 start, int32 length)
{
    return GetLayerInfo(story, start, length, AnyVisibleAndUnlockedFunc);
}

// Returns either one entry or none. The document layer is looked up here, before the item version
// is called, because that version answers an unknown layer with a default entry, which a caller
// could not tell from a real one with an empty name.
K2Vector<TBTagProcessor::TBTagProcessorLayerInfo> TBTagProcessor::GetLayerInfo(ITextModel* story, int32 start,
                                                                               int32 length)
{
    K2Vector<TBTagProcessorLayerInfo> infos;
    const UID frame = JudgedFrame(story, start, length);
    if (!frame.IsValid()) return infos;
    IDataBase* db = DataBaseOf(story);
    InterfacePtr<ISpreadLayer> layer(SpreadLayerOf(db, frame));
    InterfacePtr<IDocumentLayer> documentLayer(db, layer ? layer->GetDocLayerUID() : kInvalidUID, IID_IDOCUMENTLAYER);
    if (!documentLayer) return infos;
    infos.push_back(GetLayerInfo(UIDRef(db, frame)));
    return infos;
}

PMString TBTagProcessor::GetLayerName(ITextModel* story, int32 start, int32 length)
{
    return TBTextUtils::GetLayerName(story, start, length);
}

bool16 TBTagProcessor::IsOnLockedLayer(const UIDRef& item)
{
    InterfacePtr<ISpreadLayer> layer(SpreadLayerOf(item.GetDataBase(), item.GetUID()));
    return AnyLockedFunc(layer);
}

bool16 TBTagProcessor::IsOnUnlockedVisibleLayer(const UIDRef& item)
{
    InterfacePtr<ISpreadLayer> layer(SpreadLayerOf(item.GetDataBase(), item.GetUID()));
    return AnyVisibleAndUnlockedFunc(layer);
}

// The name is empty when the item has no spread layer or no document layer.
PMString TBTagProcessor::GetLayerName(const UIDRef& item)
{
    return GetLayerInfo(item).fLayerName;
}

// Fills the facts step by step and returns the defaults (empty name, not current, not locked) as
// soon as a layer is missing. The lock is read from the document layer, whereas IsOnLockedLayer
// asks the spread layer.
TBTagProcessor::TBTagProcessorLayerInfo TBTagProcessor::GetLayerInfo(const UIDRef& item)
{
    TBTagProcessorLayerInfo info;
    InterfacePtr<ISpreadLayer> layer(SpreadLayerOf(item.GetDataBase(), item.GetUID()));
    if (!layer) return info;
    InterfacePtr<IDocumentLayer> documentLayer(item.GetDataBase(), layer->GetDocLayerUID(), IID_IDOCUMENTLAYER);
    if (!documentLayer) return info;
    info.fLayerName = documentLayer->GetName();
    // The active layer is that of the front document: a UID alone names layers of every document.
    const UIDRef current = GetCurrentLayer();
    info.fIsCurrentLayer =
        current.GetDataBase() == item.GetDataBase() && layer->GetDocLayerUID() == current.GetUID() ? kTrue : kFalse;
    info.fIsLocked = documentLayer->IsLocked();
    return info;
}

UIDRef TBTagProcessor::GetCurrentLayer()
{
    // Once a layer is found it is kept in this object, so a later change of the active layer or of
    // the front document is not noticed. A lookup that found nothing is not remembered and is
    // tried again at the next call.
    if (fCurrentLayer.GetDataBase()) return fCurrentLayer;
    IActiveContext* context = GetExecutionContextSession() ? GetExecutionContextSession()->GetActiveContext() : nullptr;
    const UIDRef document = context ? context->GetContextDocumentRef() : UIDRef();
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (layers && layers->GetActiveLayerUID().IsValid())
        fCurrentLayer = UIDRef(document.GetDataBase(), layers->GetActiveLayerUID());
    return fCurrentLayer;
}

IHierarchy* TBTagProcessor::WalkUpToOwnedItemOrLayer(IHierarchy* item)
{
    // Starts with the item itself, so an item that is already anchored or is a layer is its own
    // answer. Each step holds one counted reference and drops it when moving to the parent.
    for (InterfacePtr<IHierarchy> at(item, IID_IHIERARCHY); at; at = InterfacePtr<IHierarchy>(at->QueryParent())) {
        // The reference is handed to the caller by forget(), so the result must go into an
        // InterfacePtr or be released.
        if (InterfacePtr<IOwnedItem>(at, IID_IOWNEDITEM) || InterfacePtr<ISpreadLayer>(at, IID_ISPREADLAYER))
            return at.forget();
    }
    return nullptr;
}

bool16 TBTagProcessor::IsShownOnlyOnLayer(ITextModel* story, int32 start, int32 length, UID layer)
{
    if (!story) return kFalse;
    const TBStoryFrameMap frames(story);
    if (frames.GetFrameCount() == 0) return kFalse;
    const int32 last = frames.GetFrameCount() - 1;
    int32 first = frames.GetFrameIndex(start);
    int32 final = frames.GetFrameIndex(start + length);
    // A position that no frame shows is moved to the last frame. With three frames, a range that
    // starts in frame 1 and ends in overset text gets first 1 and final 2, so frames 1 and 2 are
    // tested.
    if (first < 0) first = last;
    if (final < 0) final = last;
    for (int32 i = first; i <= final; ++i) {
        InterfacePtr<IHierarchy> frame(frames.GetNthFrame(i), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> up(frame ? WalkUpToOwnedItemOrLayer(frame) : nullptr);
        if (!up) return kFalse;
        // An anchored frame has no layer of its own to judge by, so the question is put again for
        // the anchor's range in the story that owns it. Frames nested in several stories are
        // followed outwards this way until a spread layer is reached.
        if (InterfacePtr<IOwnedItem> owned(up, IID_IOWNEDITEM); owned) {
            InterfacePtr<ITextModel> owner(owned->QueryTextModel());
            return owner ? IsShownOnlyOnLayer(owner, owned->GetTextIndex(), owned->GetSpan(), layer) : kFalse;
        }
        InterfacePtr<ISpreadLayer> spreadLayer(up, IID_ISPREADLAYER);
        if (!spreadLayer || spreadLayer->GetDocLayerUID() != layer) return kFalse;
    }
    return kTrue;
}

// Uses the layer named by the item's own hierarchy and does not follow text anchors, unlike
// IsShownOnlyOnLayer.
bool16 TBTagProcessor::IsItemOnLayer(const UIDRef& item, UID layer)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return kFalse;
    InterfacePtr<ISpreadLayer> spreadLayer(item.GetDataBase(), hierarchy->GetLayerUID(), IID_ISPREADLAYER);
    return spreadLayer && spreadLayer->GetDocLayerUID() == layer ? kTrue : kFalse;
}

namespace {

// Last step of both count changes. A null command answers false without touching the global error
// code; a command that ran and failed has that code reset.
bool16 ProcessPlacedCountCommand(ICommand* command)
{
    if (!command) return kFalse;
    if (CmdUtils::ProcessCommand(command) == kSuccess) return kTrue;
    // A failed count change must not fail the sequence the caller runs it in.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

}  // namespace

bool16 TBTagProcessor::IncrementPlacedCountViaCommand(IDataBase* db, const PMString& dataSource, const PMString& key,
                                                      const PMString& fieldName, const PMString* command)
{
    // The helper stays in scope until the command has been processed, as the project, record and
    // field passed on are taken from it. Names it cannot resolve answer false and no command is
    // made.
    TBProjectRecordHelper helper;
    if (!helper.Initialise(dataSource, key, fieldName, 0)) return kFalse;
    return IncrementPlacedCountViaCommand(db, helper.GetProject(), helper.GetRecord(), helper.GetField(), command);
}

bool16 TBTagProcessor::IncrementPlacedCountViaCommand(IDataBase* db, ITBProject* project, ITBRecord* record,
                                                      ITBField* field, const PMString* command)
{
    Utils<ITBCommands> factory;
    if (!db || !factory) return kFalse;
    // The command is aimed at the root of the document's database. `db` was tested above because
    // its root is read here.
    InterfacePtr<ICommand> count(
        factory->QueryTBIncrementPlacedCountCmd(UIDRef(db, db->GetRootUID()), project, record, field, command));
    return ProcessPlacedCountCommand(count);
}

bool16 TBTagProcessor::DecrementPlacedCountViaCommand(IDataBase* db, const PMString& dataSource, const PMString& key,
                                                      const PMString& fieldName, const PMString* command)
{
    TBProjectRecordHelper helper;
    if (!helper.Initialise(dataSource, key, fieldName, 0)) return kFalse;
    return DecrementPlacedCountViaCommand(db, helper.GetProject(), helper.GetRecord(), helper.GetField(), command);
}

bool16 TBTagProcessor::DecrementPlacedCountViaCommand(IDataBase* db, ITBProject* project, ITBRecord* record,
                                                      ITBField* field, const PMString* command)
{
    Utils<ITBCommands> factory;
    if (!db || !factory) return kFalse;
    InterfacePtr<ICommand> count(
        factory->QueryTBDecrementPlacedCountCmd(UIDRef(db, db->GetRootUID()), project, record, field, command));
    return ProcessPlacedCountCommand(count);
}

namespace {

void RedrawViewsOf(const PMString& dataSource, const PMString& key, int32 code)
{
    TBProjectRecordHelper helper;
    helper.Initialise(dataSource, key, 0);
    InterfacePtr<ITBProjectUtils> utils(helper.GetProject(), IID_ITBPROJECTUTILS);
    // The code is narrowed to 16 bits, so callers must keep it between -32768 and 32767.
    if (utils) utils->RedrawDSVs(static_cast<int16>(code));
}

}  // namespace

// The redraw is requested at once, nothing is queued here; a null marker is ignored.
void TBTagProcessor::ScheduleProductUpdate(ITBTagBoundsAttrData* marker, int32 code)
{
    if (marker) RedrawViewsOf(marker->GetProjectName(), marker->GetUniqueIdentifier(), code);
}

void TBTagProcessor::ScheduleProductUpdate(ITBPageItemData* data, int32 code)
{
    if (data) RedrawViewsOf(data->GetProjectName(), data->GetUniqueIdentifier(), code);
}

WideString* TBTagProcessor::GetTextContent(ITextModel* story, int32 start, int32 length)
{
    return TBTextUtils::GetTextContent(story, start, length, 1);
}

bool16 TBTagProcessor::ShouldUpdateTextModel(ITextModel* story)
{
    return TBTextUtils::IsTextModelLocked(story) ? kFalse : kTrue;
}

void TBTagProcessor::SetErrorState(ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData* endMarker, ITBField* field)
{
    // Zero is written as well as one, so calling this after the content agrees again clears an
    // earlier error. A null field also clears it, and either marker may be null.
    const int16 error = field && field->GetDocState() == ITBField::kDocStateContentDiffers ? 1 : 0;
    if (startMarker) startMarker->SetError(error);
    if (endMarker) endMarker->SetError(error);
}

// `content` is passed by reference for the utility to rework in place; without the utility it
// stays as it came.
void TBTagProcessor::PrepareDocContentForFieldUpdate(ITBRecord* record, ITBField* field, PMString& content)
{
    Utils<ITBUtils> utils;
    if (utils) utils->PrepareDocContentForFieldUpdate(record, field, content);
}

// Chooses among three sources: kept style codes when the field has style tags and embeds them, an
// error when it has tags but does not embed them, and the story's text otherwise. In the error
// case `content` is not touched, so the result has to be checked before it is used.
int32 TBTagProcessor::_GetContentForField(ITextModel* story, ITBField* field, int32 start, int32 length,
                                          PMString& content)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    // A missing field or definition counts as unstyled and takes the plain text route at the end.
    // Both branches that use `definition` are reached only when it is not null.
    const bool styled = definition && definition->GetTextOptions().GetContentHasStyleTags();
    if (styled && definition->GetTextOptions().GetEmbedTagsInContent()) {
        // The codes were kept as hidden text beside what they produced: they are the content.
        TBHTMLConditionalTextProcessor formatting;
        WideString codes;
        formatting.GetText(codes, story, start, start + length, kFalse, kTrue, kTrue);
        content = PMString(codes);
        // Content is data, not a string key, and must not be swapped for a translation when it is
        // shown or passed on.
        content.SetTranslatable(kFalse);
        return kSuccess;
    }
    if (styled) {
        // Without codes in the story only its plain text is left: written back, it would
        // replace the field's styled content by that text.
        LogError(definition->GetName(), PMString("The field's style codes are not kept in the document"));
        return kFailure;
    }
    return TBTextUtils::GetTextContent(story, start, length, 1, content);
}
