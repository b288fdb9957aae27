/*
 * Gathers one record per tagged link while a document is walked, then lets that list be read,
 * narrowed to the selection or written to a log. The walk enters through ProcessTag for text links
 * and ProcessAdornedFrame for frames; both work out place, content and state, and both end in
 * ReportTag, which appends to fAttributes. Text positions are answered from frame ranges cached
 * per story, and these hold only while the story stays unchanged, so PreProcessStory and
 * PostProcessStory drop them. Lists own their records through raw pointers, so a record passes
 * from one list to another as a new copy, and FreeList deletes what a list holds.
 */
#include "TBCustomReportTagProcessor.h"

#include "TBReportAttributes.h"

#include "ITBField.h"
#include "ITBGraphicUtils.h"
#include "ITBLogFile.h"
#include "ITBPageItemData.h"
#include "ITBProjectManager.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "TBProjectRecordHelper.h"
#include "TBTextUtils.h"
#include "TBUntranslatable.h"

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/WideString.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The manager is an interface on the session's workspace, so a missing session or workspace gives
// an empty pointer, as a missing manager does. Callers need only the one test.
InterfacePtr<ITBProjectManager> QueryProjectManager()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return InterfacePtr<ITBProjectManager>();
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return InterfacePtr<ITBProjectManager>();
    return InterfacePtr<ITBProjectManager>(workspace, IID_ITBPROJECTMANAGER);
}

// The page name of what the hierarchy holds, or empty off the pages; the page's index.
int32 PageOf(IHierarchy* hierarchy, IDataBase* db, PMString& page)
{
    // Cleared before the first exit, so a return of -1 leaves an empty name and not the caller's
    // old text.
    page.Clear();
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    Utils<ILayoutUtils> layout;
    if (!hierarchy || !pages || !layout) return -1;
    const UID owner = layout->GetOwnerPageUID(hierarchy);
    // An item on the pasteboard has no owner page. It gives -1 with an empty name, which keeps it
    // apart from overset text, where the callers put "OM".
    if (!owner.IsValid()) return -1;
    pages->GetPageString(owner, &page);
    // Page names are document data, so they are kept out of string translation.
    page.SetTranslatable(kFalse);
    return pages->GetPageIndex(owner);
}

// The link's frames: its frame equals one of the items.
bool16 IsAmong(const UIDRef& frame, const UIDList& items)
{
    // UIDRef equality covers the database as well as the UID, so an item with the same UID in
    // another document does not match.
    for (int32 i = 0; i < items.Length(); ++i)
        if (items.GetRef(i) == frame) return kTrue;
    return kFalse;
}

}  // namespace

TBCustomReportTagProcessor::TBCustomReportTagProcessor(const UIDRef& document) : fDocument(document) {}

TBCustomReportTagProcessor::~TBCustomReportTagProcessor()
{
    // The vector would drop only the pointers; the records themselves have to be deleted here. The
    // log document is not owned and is left alone.
    Tidy();
}

TBCustomReportAttribute* TBCustomReportTagProcessor::GetAttribute(int32 index) const
{
    // The range is tested while the index is still signed, because a negative value cast to size_t
    // would become a huge one. The list keeps ownership: the pointer returned dies with Tidy, and
    // also with FilterContentToSelectedOnly, which replaces the records by copies.
    if (index < 0 || index >= GetAttributeCount()) return nullptr;
    return fAttributes[static_cast<size_t>(index)];
}

// Fails only without a story, a start marker or a project manager. A link whose field cannot be
// resolved is still reported, with empty notes and not marked out of date.
bool16 TBCustomReportTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                              ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!story || !startMarker) return kFalse;
    if (!QueryProjectManager()) return kFalse;
    const PMString key = Untranslatable(startMarker->GetUniqueIdentifier());
    const PMString field = Untranslatable(startMarker->GetFieldName());
    const PMString project = Untranslatable(startMarker->GetProjectName());
    // The length counts one marker character at each end. With start 10 and length 7 the markers
    // sit at 10 and 16, and the 5 characters from 11 to 15 are read. A length of 2 has nothing
    // between the markers and gives empty content. The pointer returned is owned here.
    const std::unique_ptr<WideString> text(length > 2 ? GetTextContent(story, start + 1, length - 2) : nullptr);
    const PMString content = Untranslatable(text ? PMString(*text) : PMString());

    PMString notes;
    int16 outOfDate = 0;
    TBProjectRecordHelper resolved;
    if (resolved.Initialise(project, key, field, 0)) {
        // For a text link the notes carry the field's own formatted content, so it can be set
        // beside the text found in the story.
        notes = Untranslatable(resolved.GetField()->GetFormattedContent());
        // Only the state "content differs" counts as out of date; any other state gives 0.
        outOfDate = resolved.GetField()->GetDocState() == ITBField::kDocStateContentDiffers ? 1 : 0;
    }
    const int16 overset = IsWalkedLinkOverset(story, start, length) ? 1 : 0;
    const int32 textLength = TBTextUtils::GetTextLength(story);
    const UIDRef frame = TBTextUtils::GetSplineItem(story);
    PMString spread, page;
    GetSpreadString(frame, spread);
    // The page is the one showing the start marker, while the spread goes with the frame recorded
    // for the story as a whole.
    GetWalkedPageString(story, start, page);
    ReportTag(page, project, key, field, content, notes, spread, 1, start, length, overset, outOfDate, textLength,
              frame, ::GetUIDRef(story));
    return kTrue;
}

// A tagged frame becomes a record without a text range. GetFrameLink runs before data is read
// here, because it is the step that turns down a null data pointer.
bool16 TBCustomReportTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    PMString page;
    GetPageString(frame, page);
    PMString placed, notes;
    int16 outOfDate = 0;
    UIDRef content;
    if (!GetFrameLink(frame, data, placed, notes, outOfDate, content)) return kFalse;
    PMString spread;
    GetSpreadString(frame, spread);
    // The zero text flag and the null story mark this as a frame record;
    // FindInCustomReportAttributeList tells frame records by exactly these two values.
    ReportTag(page, Untranslatable(data->GetProjectName()), Untranslatable(data->GetUniqueIdentifier()),
              Untranslatable(data->GetFieldName()), placed, notes, spread, 0, 0, 0, 0, outOfDate, 0, frame,
              UIDRef::gNull);
    return kTrue;
}

bool16 TBCustomReportTagProcessor::GetFrameLink(const UIDRef& frame, ITBPageItemData* data, PMString& placed,
                                                PMString& notes, int16& outOfDate, UIDRef& content)
{
    // All outputs are reset before the first return, so a caller that gets kFalse holds no
    // leftovers from an earlier frame.
    placed.Clear();
    notes.Clear();
    outOfDate = 0;
    content = UIDRef::gNull;
    InterfacePtr<IGraphicFrameData> graphic(frame, IID_IGRAPHICFRAMEDATA);
    if (!graphic || !data || data->GetType() == ITBPageItemData::kUntagged) return kFalse;
    Utils<ITBGraphicUtils> graphics;
    // The order of the tests matters: only a filled frame without text is asked for its content
    // item, and only with that item found is the path asked for. When the path lookup fails,
    // placed is emptied again but content stays set, so a graphic without a path still reports its
    // item.
    if (graphics && !graphic->GetTextContentUID().IsValid() && graphic->HasContent() &&
        graphics->GetContentUIDRef(frame, content) && !graphics->GetGraphicPath(frame, placed))
        placed.Clear();
    placed.SetTranslatable(kFalse);

    PMString specified;
    TBProjectRecordHelper resolved;
    if (resolved.Initialise(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(), 0)) {
        IDFile file;
        // Only the path string is used afterwards; the file is there to fill the parameter.
        resolved.GetField()->GetImagePath(resolved.GetProject(), resolved.GetRecord(), file, nullptr, nullptr,
                                          &specified);
        outOfDate = resolved.GetField()->GetDocState() == ITBField::kDocStateContentDiffers ? 1 : 0;
    }
    // An unresolved field leaves specified empty and adds no note. With "a.jpg" placed and "b.jpg"
    // specified, the notes become "Path specified by field:'b.jpg'. ". An empty frame whose field
    // gives a path gets a note too, since placed is then empty.
    if (!specified.IsEmpty() && specified != placed) {
        notes = Untranslatable("Path specified by field:'");
        notes.Append(specified);
        notes.Append("'. ");
    }
    notes.SetTranslatable(kFalse);
    return kTrue;
}

void TBCustomReportTagProcessor::ReportTag(const PMString& page, const PMString& projectName, const PMString& key,
                                           const PMString& fieldName, const PMString& content, const PMString& notes,
                                           const PMString& spread, int16 isText, int32 start, int32 tagLength,
                                           int16 overset, int16 outOfDate, int32 textLength, const UIDRef& frame,
                                           const UIDRef& story)
{
    // The list takes ownership of the new record. Appending keeps the list in the order of the
    // walk, which is also the order BuildOutputFile writes.
    fAttributes.push_back(new TBCustomReportAttribute(page, projectName, key, fieldName, content, notes, spread, isText,
                                                      start, tagLength, overset, outOfDate, textLength, frame, story));
}

void TBCustomReportTagProcessor::Tidy()
{
    FreeList(fAttributes);
}

void TBCustomReportTagProcessor::FreeList(AttributeList& list)
{
    // The loop variable is a reference to the slot, so setting it to null changes the list itself
    // and no slot is left pointing at a deleted record.
    for (TBCustomReportAttribute*& record : list) {
        delete record;
        record = nullptr;
    }
    list.clear();
}

void TBCustomReportTagProcessor::CopyAttributesList(const AttributeList& from, AttributeList& to)
{
    // Copies are appended to what the target already holds, and null slots are skipped, so fewer
    // may arrive than the source counts. The two lists must be different ones, because push_back
    // can move the storage this loop is walking.
    for (const TBCustomReportAttribute* record : from) {
        if (!record) continue;
        auto* copy = new TBCustomReportAttribute;
        copy->Copy(record);
        to.push_back(copy);
    }
}

bool16 TBCustomReportTagProcessor::FindInCustomReportAttributeList(const TBCustomReportAttribute* record,
                                                                   const AttributeList& list)
{
    if (!record) return kFalse;
    for (const TBCustomReportAttribute* other : list) {
        if (!other || other->GetFrame() != record->GetFrame()) continue;
        // A frame record has no range to compare, so sharing the frame is enough.
        if (other->IsText() == 0 && other->GetStory() == UIDRef::gNull) return kTrue;
        // One text frame can show many links, so story, start and length must agree as well. Links
        // of length 7 at 10 and at 30 in the same frame remain two records.
        if (other->IsText() != 0 && other->GetStory() == record->GetStory() &&
            other->GetTextStart() == record->GetTextStart() && other->GetTagLength() == record->GetTagLength())
            return kTrue;
    }
    return kFalse;
}

int32 TBCustomReportTagProcessor::AddAnchoredBoxes(const TBCustomReportAttribute* record, AttributeList& list) const
{
    if (!record) return 0;
    InterfacePtr<ITextModel> story(record->GetStory(), IID_ITEXTMODEL);
    if (!story) return 0;
    InterfacePtr<IItemStrand> items(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!items) return 0;
    OwnedItemDataList owned;
    // The whole story is searched, not just the text of the link, so a frame anchored anywhere in
    // the story is found from any of its links.
    items->CollectOwnedItems(0, story->TotalLength(), &owned);
    int32 added = 0;
    IDataBase* db = record->GetStory().GetDataBase();
    for (const OwnedItemData& item : owned) {
        // The strand gives the UID of the anchoring item, and the anchored frame is its child in
        // the hierarchy. That is why the parent of each candidate's frame is compared and not the
        // frame itself.
        const UIDRef anchor(db, item.fUID);
        for (const TBCustomReportAttribute* candidate : fAttributes) {
            if (!candidate) continue;
            const UIDRef parent = GetParentFrame(candidate->GetFrame());
            // The list check matters because this runs once for each selected text link. With
            // three links selected in one story that has a single anchored frame record, the first
            // call adds it and the other two add nothing.
            if (parent == UIDRef::gNull || parent != anchor || FindInCustomReportAttributeList(candidate, list))
                continue;
            auto* copy = new TBCustomReportAttribute;
            copy->Copy(candidate);
            list.push_back(copy);
            ++added;
            // One call adds at most one record per anchor.
            break;
        }
    }
    return added;
}

bool16 TBCustomReportTagProcessor::FilterContentToSelectedOnly()
{
    Utils<ISelectionUtils> selections;
    InterfacePtr<ITBSelectionSuite> suite(selections ? selections->QueryActiveSuite<ITBSelectionSuite>() : nullptr);
    // Without a suite nothing can be said to be selected, so the list is emptied and not left
    // whole.
    if (!suite) {
        Tidy();
        return kFalse;
    }
    // Holds copies, not the records themselves, because the originals are deleted before the list
    // is filled again.
    AttributeList kept;
    PMString text;
    InDesign::TextRange range;
    if (suite->GetSelectedText(text, &range) == kSuccess && range.IsValid()) {
        // The two ends are put in order first, so a range given as 40 to 20 is handled as 20 to
        // 40.
        const int32 lo = std::min(range.Start(), range.End());
        const int32 hi = std::max(range.Start(), range.End());
        ITextModel* story = range.GetModel();
        const UIDRef storyRef = ::GetUIDRef(story);
        InterfacePtr<IItemStrand> items(
            static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        OwnedItemDataList owned;
        if (items) items->CollectOwnedItems(lo, hi - lo + 1, &owned);
        for (const OwnedItemData& item : owned) {
            if (item.fAt < lo || item.fAt > hi) continue;
            const UIDRef anchor(storyRef.GetDataBase(), item.fUID);
            for (const TBCustomReportAttribute* record : fAttributes) {
                if (!record) continue;
                const UIDRef parent = GetParentFrame(record->GetFrame());
                if (parent == UIDRef::gNull || parent != anchor) continue;
                // The braces make a temporary list of one so that the shared copy routine can be
                // used. The cast is needed only for the list's element type; the record is just
                // read.
                CopyAttributesList({const_cast<TBCustomReportAttribute*>(record)}, kept);
                break;
            }
        }
        // The link's end is exclusive and both markers must lie inside. With 20 to 40 selected, a
        // link at 25 of length 15 ends at 40 and is kept, while one of length 16 is dropped. These
        // links follow the anchored frames added above, so the narrowed list need not be in walk
        // order.
        for (const TBCustomReportAttribute* record : fAttributes)
            if (record && record->GetStory() == storyRef && record->GetTextStart() >= lo &&
                record->GetTextStart() + record->GetTagLength() <= hi)
                CopyAttributesList({const_cast<TBCustomReportAttribute*>(record)}, kept);
    } else {
        // Reached also when the suite has no usable text range, in which case the selection is
        // read as a set of frames.
        UIDList frames;
        suite->GetSelectedFrames(frames);
        for (const TBCustomReportAttribute* record : fAttributes) {
            if (!record || !IsAmong(record->GetFrame(), frames)) continue;
            CopyAttributesList({const_cast<TBCustomReportAttribute*>(record)}, kept);
            // Frames anchored in the text of a selected frame come along although they are not
            // selected themselves.
            if (record->IsText() != 0) AddAnchoredBoxes(record, kept);
        }
    }
    // The order is fixed: the copies in kept must be complete before the originals are deleted,
    // and kept is freed last because it is the source of the new list. Pointers fetched earlier
    // through GetAttribute are no longer valid after this.
    Tidy();
    CopyAttributesList(kept, fAttributes);
    FreeList(kept);
    return kTrue;
}

int32 TBCustomReportTagProcessor::GetPageString(ITextModel* story, int32 index, PMString& page) const
{
    page.Clear();
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!pages || !frames) return -1;
    InterfacePtr<IMultiColumnTextFrame> shown(QueryTextFrameContaining(story, index));
    if (!shown) {
        // Overset text and a missing page or frame list both return -1; only the string tells them
        // apart, "OM" here and empty above.
        page = Untranslatable("OM");
        return -1;
    }
    InterfacePtr<IHierarchy> hierarchy(shown, IID_IHIERARCHY);
    return PageOf(hierarchy, db, page);
}

int32 TBCustomReportTagProcessor::GetPageString(const UIDRef& item, PMString& page) const
{
    page.Clear();
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return PageOf(hierarchy, item.GetDataBase(), page);
}

int32 TBCustomReportTagProcessor::GetSpreadString(const UIDRef& item, PMString& spread) const
{
    // Set in advance so that each failing exit leaves "0".
    spread = Untranslatable("0");
    IDataBase* db = item.GetDataBase();
    if (!db || !db->GetRootUID().IsValid()) return -1;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    if (!hierarchy || !spreads) return 0;
    const UID own = hierarchy->GetSpreadUID();
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        if (spreads->GetNthSpreadUID(i) != own) continue;
        // The return value is a found flag, not the number. An item on the third spread is met at
        // i = 2, so the string becomes "3" and the result is 1.
        spread = Untranslatable(std::to_string(i + 1).c_str());
        return 1;
    }
    // The item's spread is not among the layout spreads, as with an item on a master spread.
    return -1;
}

int32 TBCustomReportTagProcessor::GetSpreadString(ITextModel* story, int32 index, PMString& spread) const
{
    InterfacePtr<IMultiColumnTextFrame> shown(QueryTextFrameContaining(story, index));
    if (!shown) {
        spread = Untranslatable("OM");
        return -1;
    }
    return GetSpreadString(::GetUIDRef(shown), spread);
}

void TBCustomReportTagProcessor::PreProcessStory(const UIDRef&)
{
    // WalkedFrameIndex reloads by itself for a different story, but not for the same one. Without
    // this reset, a story edited between two walks would be answered from its old ranges.
    fWalkedStory = UIDRef::gNull;
    fWalkedRanges.clear();
}

void TBCustomReportTagProcessor::PostProcessStory(const UIDRef&)
{
    // Dropped again at the end, so the ranges do not outlast the walk they were read for.
    fWalkedStory = UIDRef::gNull;
    fWalkedRanges.clear();
}

// The story must not be null. Both callers make sure of that by returning first when there is no
// frame list, which they can only get from a story.
int32 TBCustomReportTagProcessor::WalkedFrameIndex(ITextModel* story, int32 index)
{
    const UIDRef ref = story->GetUIDRef();
    if (ref != fWalkedStory) {
        // Recorded before the ranges are read, so a story without the companion is also asked only
        // once; its empty list then makes every index count as overset.
        fWalkedStory = ref;
        fWalkedRanges.clear();
        InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
        if (companion)
            for (const IFrameListCompanion::FrameTextRange& range : companion->GetFrameTextRanges())
                fWalkedRanges.emplace_back(range.fStart, range.fSpan);
    }
    for (size_t f = 0; f < fWalkedRanges.size(); ++f) {
        const auto [start, span] = fWalkedRanges[f];
        // Ranges are half open. With (0, 100) and (100, 50), index 100 belongs to the second frame
        // and 150 to none, giving -1. Frames that show nothing have span 0 and are passed over,
        // yet they keep their place, so the result can be used as an index into the frame list.
        if (span > 0 && index >= start && index < start + span) return static_cast<int32>(f);
    }
    return -1;
}

bool16 TBCustomReportTagProcessor::IsWalkedLinkOverset(ITextModel* story, int32 start, int32 length)
{
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    // Where the frames cannot be asked at all, the link is reported as not overset.
    if (!pages || !frames) return kFalse;
    // Only the two marker positions are tested. Start 10 with length 7 checks 10 and 16; the
    // minimum of 1 keeps a zero length from checking the character before the start.
    return WalkedFrameIndex(story, start) < 0 || WalkedFrameIndex(story, start + std::max<int32>(length, 1) - 1) < 0
               ? kTrue
               : kFalse;
}

int32 TBCustomReportTagProcessor::GetWalkedPageString(ITextModel* story, int32 index, PMString& page)
{
    page.Clear();
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!pages || !frames) return -1;
    const int32 frame = WalkedFrameIndex(story, index);
    // A negative index is never handed to the frame list; the invalid UID gives a null frame
    // instead, which leads to the "OM" case below.
    InterfacePtr<IMultiColumnTextFrame> shown(db, frame < 0 ? kInvalidUID : frames->GetNthFrameUID(frame),
                                              IID_IMULTICOLUMNTEXTFRAME);
    if (!shown) {
        page = Untranslatable("OM");
        return -1;
    }
    InterfacePtr<IHierarchy> hierarchy(shown, IID_IHIERARCHY);
    return PageOf(hierarchy, db, page);
}

// The same rule as IsWalkedLinkOverset, but asking the story afresh for each index, so it holds
// outside a walk and after edits. A change to the rule belongs in both.
bool16 TBCustomReportTagProcessor::IsLinkOverset(ITextModel* story, int32 start, int32 length)
{
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!pages || !frames) return kFalse;
    InterfacePtr<IMultiColumnTextFrame> first(QueryTextFrameContaining(story, start));
    InterfacePtr<IMultiColumnTextFrame> last(QueryTextFrameContaining(story, start + std::max<int32>(length, 1) - 1));
    return first && last ? kFalse : kTrue;
}

IMultiColumnTextFrame* TBCustomReportTagProcessor::QueryTextFrameContaining(ITextModel* story, int32 index)
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    if (!frames || !companion) return nullptr;
    const int32 frame = companion->GetFrameIndex(index);
    if (frame < 0) return nullptr;
    InterfacePtr<IMultiColumnTextFrame> shown(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(frame),
                                              IID_IMULTICOLUMNTEXTFRAME);
    // Gives up the pointer's hold without releasing it, so the reference passes to the caller. The
    // callers here put it straight into an InterfacePtr, which releases it.
    return shown.forget();
}

UIDRef TBCustomReportTagProcessor::GetParentFrame(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    // The top of a hierarchy has no valid parent and gives the null reference, which callers test
    // for before comparing.
    if (!hierarchy || !hierarchy->GetParentUID().IsValid()) return UIDRef::gNull;
    return UIDRef(item.GetDataBase(), hierarchy->GetParentUID());
}

void TBCustomReportTagProcessor::GetDocumentName(const UIDRef& document, PMString& name)
{
    name.Clear();
    InterfacePtr<IDocument> named(document, IID_IDOCUMENT);
    if (!named) return;
    IDataBase* db = document.GetDataBase();
    name = db && db->HasFile() ? Untranslatable(named->GetName()) : Untranslatable("Not Saved");
}

bool16 TBCustomReportTagProcessor::SetOutputFile(const IDFile& file)
{
    // Opening a stream that is already open fails, so a second output file needs the first one
    // closed.
    if (fStream.is_open()) fStream.close();
    // Earlier content of the file is dropped, and binary mode keeps line ends as they are passed
    // in on every platform.
    fStream.open(file.GetPath(), std::ios::binary | std::ios::trunc);
    return fStream.is_open() ? kTrue : kFalse;
}

void TBCustomReportTagProcessor::BuildOutputFile()
{
    if (!fLog) return;
    PMString document;
    // Looked up once, as the name is the same for every entry.
    if (fReportDocumentName) GetDocumentName(fDocument, document);
    for (const TBCustomReportAttribute* record : fAttributes) {
        if (!record) continue;
        // Starts the entry that the following AppendToEntry calls fill, so it has to come first
        // for each record.
        fLog->NewEntry(nullptr);
        fLog->AppendToEntry("Page Number", record->GetPageNumber());
        fLog->AppendToEntry("Datasource", record->GetProjectName());
        fLog->AppendToEntry("Key", record->GetKey());
        fLog->AppendToEntry("Field", record->GetFieldName());
        // The node is kept because the field's attributes are added to it further down.
        ITBXMLNode* content = fLog->AppendToEntry("Content", record->GetContent());
        fLog->AppendToEntry("Notes", record->GetNotes());
        if (fReportDocumentName) fLog->AppendToEntry("Document", document);
        TBProjectRecordHelper resolved;
        // The field is resolved again at writing time, so the marks show its state now and not the
        // one recorded in the walk. A record that no longer resolves keeps its entry, without the
        // marks.
        if (resolved.Initialise(record->GetProjectName(), record->GetKey(), record->GetFieldName(), 0))
            TBReportAttributes::AddFieldAttributes(fLog, content, resolved.GetField());
    }
}

void TBCustomReportTagProcessor::WriteString(const PMString& text, int16 quote)
{
    if (!fStream.is_open()) return;
    PMString out;
    // Only the value 1 quotes; any other value writes the text unchanged.
    if (quote == 1)
        QuoteUpString(text, out);
    else
        out = text;
    // UTF-8 whatever the platform's 8-bit encoding, so every character of the data stays.
    const std::string bytes = out.GetUTF8String();
    fStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed on each call, so the text can be read from the file while this object still holds it
    // open.
    fStream.flush();
}

void TBCustomReportTagProcessor::WriteString(const char* text, int16 quote)
{
    // A null pointer is written as empty text.
    WriteString(PMString(text ? text : "", PMString::kDontTranslateDuringCall), quote);
}

void TBCustomReportTagProcessor::QuoteUpString(const PMString& in, PMString& out)
{
    const std::string text = in.GetUTF8String();
    // Searching the bytes works for UTF-8 because these characters are all ASCII and no byte of a
    // longer sequence has an ASCII value. Empty text holds none of them and stays without quotes.
    if (text.find_first_of("\r\n,'\"") == std::string::npos) {
        out = in;
        return;
    }
    std::string quoted = "\"";
    for (char c : text) {
        // A double quote is written twice, so 5" pipe comes out as "5"" pipe". Apostrophes, commas
        // and line breaks cause the quoting but are not changed themselves.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    out = PMString(quoted, PMString::kDontTranslateDuringCall);
}
