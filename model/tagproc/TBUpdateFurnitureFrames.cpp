// The filling half of the furniture update: which positions a furniture frame's kind
// chooses, master furniture overridden onto pages, and frames filled or deleted.

#include "TBUpdateFurnitureTagProcessor.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBLayoutUtils.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBProductStyle.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBTextUtils.h"
#include "TBUpdateFurnitureTagProcessorWrapper.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IMasterPage.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

#include <algorithm>

namespace {

// Fills or deletes the furniture frames of a document from the positions that the collecting half
// registered. UpdateFurniture sorts those positions and then walks the spreads, handling the
// furniture on the pages before that on their masters. Each frame's kind is turned into a Choice,
// which picks up to one position per project. A non-empty pick is passed through a wrapper to the
// product style that populates the frame, while an empty one deletes the frame. The page and
// spread look-ups rely on the positions being sorted by spread and then page, so sorting has to
// come before any choice.
enum Choice { kNoChoice, kFirstOnPage, kLastOnPage, kFirstOnSpread, kLastOnSpread, kFirstOnDoc, kLastOnDoc };

Choice ChoiceOf(const PMString& kind)
{
    using A = ITBPaginationPageItemAttributes;
    // Ties the attribute's text to a choice by whole-string comparison. A further kind needs a row
    // here and a case in RelationalGetFurnitureValue; without the row its frames count as unknown
    // and stay untouched.
    const struct {
        const char* fValue;
        Choice fChoice;
    } kinds[] = {{A::kFirstItemOnPage, kFirstOnPage},         {A::kLastItemOnPage, kLastOnPage},
                 {A::kFirstItemOnSpread, kFirstOnSpread},     {A::kLastItemOnSpread, kLastOnSpread},
                 {A::kFirstItemOnDocument, kFirstOnDoc},      {A::kLastItemOnDocument, kLastOnDoc}};
    for (const auto& k : kinds)
        if (kind == PMString(k.fValue)) return k.fChoice;
    return kNoChoice;
}

// A null project is a wildcard that accepts every position.
bool16 Matches(const PositionInfo* position, const PMString* project)
{
    return !project || position->fProjectName == *project ? kTrue : kFalse;
}

}  // namespace

int32 TBUpdateFurnitureTagProcessor::GetPageIndexFromPageUID(UID page) const
{
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    return pages ? pages->GetPageIndex(page) : -1;
}

// Goes from the page's place in the document to the spread that holds it, through the page's
// hierarchy. The result is -1 when a list or the page cannot be had, and the walks back over
// earlier pages stop on that value.
int32 TBUpdateFurnitureTagProcessor::GetSpreadForPage(int32 page) const
{
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    if (!pages || !spreads) return -1;
    InterfacePtr<IHierarchy> hierarchy(fDocument.GetDataBase(), pages->GetNthPageUID(page), IID_IHIERARCHY);
    return hierarchy ? spreads->GetSpreadIndex(hierarchy->GetSpreadUID()) : -1;
}

bool16 TBUpdateFurnitureTagProcessor::IsUpdateFurniturePage(UID page) const
{
    // An explicit page list takes precedence: when it has entries, the first and last page are not
    // looked at.
    if (!fPages.IsEmpty()) return fPages.Location(page) >= 0 ? kTrue : kFalse;
    if (fFirstPage == -1 && fLastPage == -1) return kTrue;
    const int32 index = GetPageIndexFromPageUID(page);
    // Both ends are inclusive, and -1 leaves an end open. With a first page of 2 and a last page
    // of -1, index 1 is refused while 2 and everything after it pass.
    if (fFirstPage != -1 && index < fFirstPage) return kFalse;
    if (fLastPage != -1 && index > fLastPage) return kFalse;
    return kTrue;
}

// Collects the positions of one page in sorted order, so that the callers can take front() as the
// first and back() as the last.
void TBUpdateFurnitureTagProcessor::FilterOnPage(K2Vector<PositionInfo*>& out, int32 page, int32 spread,
                                                 const PMString* project) const
{
    out.clear();
    for (auto at = FirstSortedFrom(spread, page); at != fPositions.end(); ++at) {
        PositionInfo* position = *at;
        if (position->fSpread < spread) continue;
        // Stopping here is right only because the list is ordered by spread and then page: nothing
        // after this point can belong to the page.
        if (position->fSpread > spread || position->fPage > page) break;
        if (position->fPage == page && Matches(position, project)) out.push_back(position);
    }
}

void TBUpdateFurnitureTagProcessor::FilterOnSpread(K2Vector<PositionInfo*>& out, int32 spread,
                                                   const PMString* project) const
{
    out.clear();
    // Registered pages are never negative, so page -1 sorts before every page of the spread and
    // the walk starts at the spread's first position.
    for (auto at = FirstSortedFrom(spread, -1); at != fPositions.end(); ++at) {
        PositionInfo* position = *at;
        if (position->fSpread < spread) continue;
        if (position->fSpread > spread) break;
        if (Matches(position, project)) out.push_back(position);
    }
}

K2Vector<PositionInfo*>::const_iterator TBUpdateFurnitureTagProcessor::FirstSortedFrom(int32 spread, int32 page) const
{
    // Sorted, every place before the first of (spread, page) is passed over by the walks:
    // starting there spares each page a walk over all the pages before it.
    if (!fSorted) return fPositions.begin();
    // Finds the first position not before the given place. With places (0,0), (0,1), (1,2) and
    // (1,3), asking for (1,2) lands on the third, and asking for (1,-1) lands there too. The
    // comparison must use the same leading keys as SortPositions, or the binary search would miss
    // entries.
    return std::lower_bound(fPositions.begin(), fPositions.end(), std::make_pair(spread, page),
                            [](const PositionInfo* position, const std::pair<int32, int32>& place) {
                                return std::make_pair(position->fSpread, position->fPage) < place;
                            });
}

// Tells whether the frame holding this position opens in the middle of a field, in which case the
// top of the page still belongs to what came before. It matters just for the "first" choices.
bool16 TBUpdateFurnitureTagProcessor::ShouldUsePreviousPosition(const PositionInfo* position) const
{
    // Positions of adorned frames are registered with text index -1; they have no text that could
    // run on from an earlier frame.
    if (position->fTextIndex < 0) return kFalse;
    InterfacePtr<ITextModel> story(position->fItemRef, IID_ITEXTMODEL);
    if (!story) return kFalse;
    const int32 index = fLayout.GetFrameIndex(story, position->fTextIndex);
    // The story's first frame has no frame before it to continue.
    if (index <= 0) return kFalse;
    int32 start = 0, span = 0;
    if (!fLayout.GetFrameTextRange(story, index, start, span)) return kFalse;
    // The range is half open: for start 850 and span 350, indexes 850 to 1199 lie in the frame and
    // 1200 does not.
    if (position->fTextIndex < start || position->fTextIndex >= start + span) return kFalse;
    // The frame begins inside a field that the frame before it started.
    return TBTextUtils::IsPositionInsideOfTag(story, start);
}

// Takes the page's first position unless the page is empty or its first frame continues a field,
// and then takes the last position of the pages before. For example, if the first position on page
// 4 is at text index 900 in a frame that starts at 850 inside a field, the answer is the last
// position of page 3, with onPage false.
PositionInfo* TBUpdateFurnitureTagProcessor::GetFirstOnPage(int32 page, int32 spread, bool16& onPage,
                                                            const PMString* project) const
{
    K2Vector<PositionInfo*> found;
    FilterOnPage(found, page, spread, project);
    PositionInfo* fallback = fPositions.empty() ? nullptr : fPositions.front();
    if (!found.empty()) {
        if (page == 0 || !ShouldUsePreviousPosition(found.front())) {
            onPage = kTrue;
            return found.front();
        }
        fallback = found.front();
    }
    if (page == 0) return nullptr;
    // The previous page may lie on another spread, so its spread is looked up again; FilterOnPage
    // needs a matching pair of spread and page.
    const int32 previousSpread = GetSpreadForPage(page - 1);
    if (previousSpread == -1) return nullptr;
    bool16 ignored = kTrue;
    if (PositionInfo* previous = GetLastOnPage(page - 1, previousSpread, ignored, project); previous) {
        onPage = kFalse;
        return previous;
    }
    onPage = kTrue;
    return fallback;
}

// Takes the page's last position, or else steps back one page at a time. If pages 5 and 4 have no
// match and page 3 has one, page 5 gets the last position of page 3 with onPage false.
PositionInfo* TBUpdateFurnitureTagProcessor::GetLastOnPage(int32 page, int32 spread, bool16& onPage,
                                                           const PMString* project) const
{
    K2Vector<PositionInfo*> found;
    FilterOnPage(found, page, spread, project);
    if (!found.empty()) {
        onPage = kTrue;
        return found.back();
    }
    onPage = kFalse;
    if (page == 0) return fPositions.empty() ? nullptr : fPositions.front();
    const int32 previousSpread = GetSpreadForPage(page - 1);
    if (previousSpread == -1) return nullptr;
    // The inner call reports on the earlier page, which says nothing about the page asked for;
    // onPage has already been set to false for that one.
    bool16 ignored = kTrue;
    return GetLastOnPage(page - 1, previousSpread, ignored, project);
}

// Follows the same rule as GetFirstOnPage with whole spreads: a field running in from the spread
// before wins over the first position found here.
PositionInfo* TBUpdateFurnitureTagProcessor::GetFirstOnSpread(int32 spread, bool16& onPage,
                                                              const PMString* project) const
{
    K2Vector<PositionInfo*> found;
    FilterOnSpread(found, spread, project);
    PositionInfo* fallback = nullptr;
    if (!found.empty()) {
        if (spread == 0 || !ShouldUsePreviousPosition(found.front())) {
            onPage = kTrue;
            return found.front();
        }
        fallback = found.front();
    }
    if (spread == 0) return nullptr;
    bool16 ignored = kTrue;
    if (PositionInfo* previous = GetLastOnSpread(spread - 1, ignored, project); previous) {
        onPage = kFalse;
        return previous;
    }
    // Nothing earlier exists for the project, so the spread's own first position is used after
    // all, even though its frame begins inside a field. With no position of its own either, the
    // result is null.
    onPage = kTrue;
    return fallback;
}

PositionInfo* TBUpdateFurnitureTagProcessor::GetLastOnSpread(int32 spread, bool16& onPage,
                                                             const PMString* project) const
{
    K2Vector<PositionInfo*> found;
    FilterOnSpread(found, spread, project);
    if (!found.empty()) {
        onPage = kTrue;
        return found.back();
    }
    onPage = kFalse;
    // The walk back ends at the first spread. A null result adds nothing to the list for this
    // project.
    if (spread == 0) return nullptr;
    bool16 ignored = kTrue;
    return GetLastOnSpread(spread - 1, ignored, project);
}

PositionInfo* TBUpdateFurnitureTagProcessor::GetFirstOnDocument(const PMString* project) const
{
    for (PositionInfo* position : fPositions)
        if (Matches(position, project)) return position;
    return nullptr;
}

// Walks backwards, so the first match is the last one in reading order once the positions are
// sorted.
PositionInfo* TBUpdateFurnitureTagProcessor::GetLastOnDocument(const PMString* project) const
{
    for (auto at = fPositions.rbegin(); at != fPositions.rend(); ++at)
        if (Matches(*at, project)) return *at;
    return nullptr;
}

// Makes one choice per project name, in the order in which the names were first registered.
// Positions found in place go ahead of those carried over from earlier pages or spreads. If A is
// carried over while B and C have their own, the result is B, C, A.
K2Vector<PositionInfo*> TBUpdateFurnitureTagProcessor::RelationalGetFurnitureValue(int32 page, int32 spread,
                                                                                   const PMString& kind) const
{
    K2Vector<PositionInfo*> own, takenOver;
    const Choice choice = ChoiceOf(kind);
    // An unknown kind also gives an empty list, which would read as "delete the frame", so
    // ProcessFurnitureUID rules that kind out before it calls this.
    if (choice == kNoChoice) return own;
    for (const PMString& name : fProjectNames) {
        // Stays true for the document kinds, which have no notion of carrying over, so their
        // positions all go into the own list.
        bool16 onPage = kTrue;
        PositionInfo* chosen = nullptr;
        switch (choice) {
            case kFirstOnPage: chosen = GetFirstOnPage(page, spread, onPage, &name); break;
            case kLastOnPage: chosen = GetLastOnPage(page, spread, onPage, &name); break;
            case kFirstOnSpread: chosen = GetFirstOnSpread(spread, onPage, &name); break;
            case kLastOnSpread: chosen = GetLastOnSpread(spread, onPage, &name); break;
            case kFirstOnDoc: chosen = GetFirstOnDocument(&name); break;
            case kLastOnDoc: chosen = GetLastOnDocument(&name); break;
            case kNoChoice: break;
        }
        if (chosen) (onPage ? own : takenOver).push_back(chosen);
    }
    own.insert(own.end(), takenOver.begin(), takenOver.end());
    return own;
}

bool16 TBUpdateFurnitureTagProcessor::IsFurnitureFrame(const UIDRef& item) const
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    Utils<ITBLayoutUtils> layout;
    if (!attributes || !layout) return kFalse;
    // Furniture on a locked layer is never updated, overridden or deleted.
    if (layout->IsOnLockedLayer(item)) return kFalse;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return layout->IsFurnitureFrame(hierarchy);
}

void TBUpdateFurnitureTagProcessor::GetFurnitureFrames(const UIDList& items, UIDList& out) const
{
    for (int32 i = 0; i < items.Length(); ++i)
        if (IsFurnitureFrame(items.GetRef(i))) out.Append(items[i]);
}

void TBUpdateFurnitureTagProcessor::UpdateFurniture(IDocument* document)
{
    IDataBase* db = ::GetDataBase(document);
    if (!document || !db) return;
    // From here on, page and spread look-ups go to the document passed in, replacing the one given
    // to the constructor.
    fDocument = ::GetUIDRef(document);
    // Registering a position marks the list as unsorted, so the sort belongs after the last
    // registration and before the first frame is handled.
    SortPositions();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!spreads) return;
    RangeProgressBar progress(PMString("0x92100kTBPaginationUpdateFurnitureMenuNameKey"), 0,
                              spreads->GetSpreadCount());
    Utils<ITBDebugUtils> debug;
    // Traced after the sort, so the log shows the order that the choices will use.
    if (debug && debug->IsLogging()) TraceAll();
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        progress.SetPosition(i);
        InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(i), IID_ISPREAD);
        if (spread) ProcessSpread(spread);
    }
}

// The order of the two passes matters: the master pass puts overridden copies on the pages, and if
// it ran first those copies could be collected here and filled twice.
void TBUpdateFurnitureTagProcessor::ProcessSpread(ISpread* spread)
{
    Utils<ITBLayoutUtils> layout;
    IDataBase* db = ::GetDataBase(spread);
    if (!layout) return;
    // The pages' own furniture first, then their masters'.
    for (int32 i = 0; i < spread->GetNumPages(); ++i) {
        if (!IsUpdateFurniturePage(spread->GetNthPageUID(i))) continue;
        UIDList items(db), furniture(db);
        layout->GetItemsOnPage(spread, i, &items, kFalse, kFalse, kTrue, nullptr);
        GetFurnitureFrames(items, furniture);
        // The result is not used: a failure ends the work on this page's remaining frames, but the
        // other pages and the master pass still run.
        ProcessFurnitureUIDList(furniture);
    }
    ProcessSpreadMasterItems(spread);
}

// For each page, follows the chain of masters, overrides the furniture found there onto the page
// and fills the copies. A failure ends the master pass for the whole spread, while UpdateFurniture
// still goes on to the next spread.
bool16 TBUpdateFurnitureTagProcessor::ProcessSpreadMasterItems(ISpread* spread)
{
    Utils<ITBLayoutUtils> layout;
    Utils<ITBUtils> utils;
    IDataBase* db = ::GetDataBase(spread);
    if (!layout || !utils) return kFalse;
    for (int32 i = 0; i < spread->GetNumPages(); ++i) {
        const UID page = spread->GetNthPageUID(i);
        if (!IsUpdateFurniturePage(page)) continue;
        InterfacePtr<IMasterPage> master(db, page, IID_IMASTERPAGE);
        if (!master) continue;
        UID masterSpreadUID = master->GetMasterSpreadUID();
        int32 masterIndex = master->GetMasterPageIndex();
        // A master's own master lends its furniture too, down the chain.
        for (int32 depth = 0; masterSpreadUID.IsValid() && depth < 16; ++depth) {
            InterfacePtr<ISpread> masterSpread(db, masterSpreadUID, IID_ISPREAD);
            if (!masterSpread) break;
            UIDList items(db), furniture(db), overrides(db);
            layout->GetItemsOnPage(masterSpread, masterIndex, &items, kFalse, kFalse, kTrue, nullptr);
            GetFurnitureFrames(items, furniture);
            if (!furniture.IsEmpty()) {
                if (!utils->OverrideItems(UIDRef(db, page), furniture, overrides)) return kFalse;
                // The copies are filled, not the master's frames, since one master frame can serve
                // many pages that each need their own value.
                if (!ProcessFurnitureUIDList(overrides)) return kFalse;
            }
            // The next step starts from the master page at the same index, because each page of a
            // master spread names its own master.
            InterfacePtr<IMasterPage> next(db, masterSpread->GetNthPageUID(masterIndex), IID_IMASTERPAGE);
            if (!next) break;
            masterSpreadUID = next->GetMasterSpreadUID();
            masterIndex = next->GetMasterPageIndex();
        }
    }
    return kTrue;
}

// Invalid entries are skipped, and the first failure ends the list. A frame deleted for want of a
// position counts as a success.
bool16 TBUpdateFurnitureTagProcessor::ProcessFurnitureUIDList(const UIDList& frames)
{
    for (int32 i = 0; i < frames.Length(); ++i) {
        if (!frames[i].IsValid()) continue;
        if (!ProcessFurnitureUID(frames.GetRef(i))) return kFalse;
    }
    return kTrue;
}

bool16 TBUpdateFurnitureTagProcessor::ProcessFurnitureUID(const UIDRef& frame)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(frame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!attributes) return kFalse;
    int32 page = -1, spread = -1;
    GetFramesPageAndSpread(frame, page, spread);
    const PMString kind = attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kFurnitureKind);
    // A kind this build does not know (misspelt, or a newer module's) is no reason to lose
    // the frame: it is left as it is.
    if (ChoiceOf(kind) == kNoChoice) return kTrue;
    const K2Vector<PositionInfo*> positions = RelationalGetFurnitureValue(page, spread, kind);
    // No project offered a position, so there is nothing to show. A "first on spread" frame on
    // spread 0 ends here when that spread has no position for any project.
    if (positions.empty()) {
        InterfacePtr<ICommand> remove(Utils<ITBCommands>()->QueryDeleteCmd(UIDList(frame)));
        if (!remove || Utils<ITBCommands>()->ProcessCommand(remove) != kSuccess) {
            // An error left in the global code could make later commands fail, so it is cleared
            // and the failure is passed on by the return value alone.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return kFalse;
        }
        return kTrue;
    }
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging()) {
        debug->SuperLog(ITBDebugUtils::kLogNormal, "About to call Product Style with:\r\n");
        for (const PositionInfo* position : positions) position->Trace();
    }
    InterfacePtr<ITBProductStyle> style(static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss,
                                                                                   IID_ITBPRODUCTSTYLE)));
    if (!style) return kFalse;
    Utils<ITBProductGroupWrapperUtils> wrappers;
    // The position objects stay the property of this processor, whose destructor deletes them; the
    // list holds plain pointers to them.
    ITBProductGroupWrapper* wrapper =
        wrappers ? wrappers->NewFieldSourceWrapper(new TBUpdateFurnitureTagProcessorWrapper(positions)) : nullptr;
    if (!wrapper) return kFalse;
    // Holds a reference for as long as the style works with the wrapper.
    wrapper->AddRef();
    style->Initialise(UIDList(frame), wrapper, 0, 13, kFalse, 0);
    PMString error;
    const ErrorCode populated = style->PopulateAndApplyPaginationRules(&error);
    // Released before the result is tested, so that the failure path gives up the reference too.
    wrapper->Release();
    if (populated != kSuccess) {
        CAlert::ErrorAlert(error);
        return kFalse;
    }
    return kTrue;
}

// Changes nothing and stops at the first hit. It looks at the master item of each override and
// needs no registered or sorted positions.
bool16 TBUpdateFurnitureTagProcessor::HasOverriddenFurniture()
{
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    IDataBase* db = fDocument.GetDataBase();
    if (!pages) return kFalse;
    for (int32 i = 0; i < pages->GetPageCount(); ++i) {
        const UID page = pages->GetNthPageUID(i);
        if (!IsUpdateFurniturePage(page)) continue;
        InterfacePtr<IMasterOverrideList> overrides(db, page, IID_IMASTEROVERRIDELIST);
        for (int32 n = 0; overrides && n < overrides->GetOverrideCount(); ++n)
            if (IsFurnitureFrame(UIDRef(db, overrides->GetNthMasterItem(n)))) return kTrue;
    }
    return kFalse;
}

// Runs one command per page in the update's range, so a failure on one page leaves the others to
// be handled.
void TBUpdateFurnitureTagProcessor::DeleteOverriddenFurniture()
{
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    IDataBase* db = fDocument.GetDataBase();
    if (!pages) return;
    for (int32 i = 0; i < pages->GetPageCount(); ++i) {
        const UID page = pages->GetNthPageUID(i);
        if (!IsUpdateFurniturePage(page)) continue;
        InterfacePtr<IMasterOverrideList> overrides(db, page, IID_IMASTEROVERRIDELIST);
        if (!overrides) continue;
        InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kTBRemoveLocalOverridesCmdBoss));
        // The command carries the same kind of list as the page, here as its input: the pairs
        // added to it are the overrides to be removed.
        InterfacePtr<IMasterOverrideList> pairs(remove, IID_IMASTEROVERRIDELIST);
        InterfacePtr<IBoolData> keepItems(remove, IID_IBOOLDATA);
        if (!pairs || !keepItems) continue;
        for (int32 n = 0; n < overrides->GetOverrideCount(); ++n) {
            UID master, item;
            overrides->GetNthOverride(n, &master, &item);
            // The local copy is tested where there is one, so a copy on a locked layer is kept;
            // the master item is tested only when the override has no local item.
            if (IsFurnitureFrame(UIDRef(db, item.IsValid() ? item : master))) pairs->AddOverride(master, item);
        }
        // Without furniture among the page's overrides there is no command to run.
        if (pairs->GetOverrideCount() == 0) continue;
        // The master items show on the page again; their local copies go.
        keepItems->Set(kFalse);
        remove->SetItemList(UIDList(UIDRef(db, page)));
        if (Utils<ITBCommands>()->ProcessCommand(remove) != kSuccess)
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}
