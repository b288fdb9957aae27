// The document and page-item operations of a merged-document run: copies of the template and
// their names, saving, copying spreads and taking away the section starts they bring, and
// moving, duplicating and deleting the items that carry one record. Every change is a host
// command.

#include "TBCreateMergedDocument.h"

#include "ITBCommands.h"
#include "ITBLayoutUtils.h"
#include "ITBPaginationUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBError.h"

#include "base/FileUtils.h"
#include "base/PMPoint.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/GeometryTypes.h"
#include "layout/IDocFileHandler.h"
#include "layout/IDocument.h"
#include "layout/IDocumentCommands.h"
#include "layout/IDocumentUtils.h"
#include "layout/IDuplicateSpreadCmdData.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMargins.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/IPageList.h"
#include "layout/ISectionList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ITransformFacade.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <filesystem>
#include <system_error>

namespace {

// Edges closer together than this count as equal, so rounding in a coordinate transform neither
// pushes an item off its page nor widens a bounding frame.
constexpr double kMergedTolerance = 1e-8;

// A null command counts as a failure, so callers may pass on what a command factory gave them
// without a test of their own. ITBCommands does the processing where it is available, the host's
// CmdUtils otherwise. The caller keeps its own reference to the command.
ErrorCode MergedProcess(ICommand* command)
{
    if (!command) return kFailure;
    Utils<ITBCommands> commands;
    const ErrorCode result = commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
    // The run goes on after a failed step: the next command must not inherit its code.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// True when a lies below b by more than the tolerance. With b = 10, a value of 9.999999995 is not
// less, since the gap of 0.000000005 is under 0.00000001, while 9.9 is.
bool MergedLess(const PMReal& a, const PMReal& b)
{
    return ToDouble(a) < ToDouble(b) - kMergedTolerance;
}

}  // namespace

// ---- Copies of the template

bool16 TBCreateMergedDocument::OpenCopyOfDocument(UIDRef& templateDocument, UIDRef& copy)
{
    // Reset first, so that a template that cannot be queried, or one that is turned down below,
    // leaves a null reference in copy.
    copy = UIDRef::gNull;
    bool16 opened = kFalse;
    if (InterfacePtr<IDocument> document(templateDocument, IID_IDOCUMENT); document) {
        // The extension is looked for anywhere in the name, not just at its end; a name without it
        // counts as untitled and needs no saved state for the copy.
        const bool untitled = document->GetName().GetUTF8String().find(kDocumentExtension) == std::string::npos;
        // This save writes pending changes into the template's own file, before the copy is taken.
        if (document->IsModified() && document->GetSavedState() == 1) SaveDocument(templateDocument);
        // A saved template is copied from what it holds now; one without a file fails.
        if (untitled || document->GetSavedState() == 1) opened = OpenCopyOfDocumentWithNewName(templateDocument, copy);
    }
    if (opened) return kTrue;
    // The flag records each failed copy, while the alert appears only as long as fCopyFailureShown
    // is clear, so a run over many records does not stop the user at every one of them.
    fCopyFailed = kTrue;
    if (!fCopyFailureShown) {
        fCopyFailureShown = kTrue;
        PMString message("0x53500kTBFailedToCopyDocumentTextKey");
        message.Translate();
        CAlert::ErrorAlert(message);
    }
    return kFalse;
}

bool16 TBCreateMergedDocument::OpenCopyOfDocumentWithNewName(UIDRef& templateDocument, UIDRef& copy)
{
    InterfacePtr<IDocument> document(templateDocument, IID_IDOCUMENT);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> project(fRecordSource, IID_ITBPROJECT);
    if (!document || !manager || !project) return kFalse;
    PMString folderPath;
    IDFile folder;
    manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eScriptsFolder, &folderPath, &folder);
    // The folder may come back as a path string alone; it is then turned into a file reference,
    // because the rest of the method works with folder.
    if (folder.IsEmpty() && !folderPath.IsEmpty()) FileUtils::PMStringToIDFile(folderPath, folder);
    if (folder.IsEmpty()) return kFalse;
    std::error_code error;
    // The result of the creation is not used, since it also reports false for a folder that exists
    // already. The directory test after it decides.
    std::filesystem::create_directories(folder.GetPath(), error);
    if (!std::filesystem::is_directory(folder.GetPath(), error)) return kFalse;
    // The name is free among open documents and files: a file an earlier run left (a merged
    // document the user may have kept) is never replaced.
    PMString name = document->GetName();
    // The search begins behind the last number taken, so a long run does not try all its earlier
    // names again for each copy.
    int32 number = fNextCopyNumber;
    if (!GetUniqueDocumentName(name, folder.GetPath(), &number)) return kFalse;
    // Stepped on before the copy is written: if the search settled on 7, the next call starts at 8
    // even when saving or opening number 7 fails.
    fNextCopyNumber = number + 1;
    const IDFile file(folder.GetPath() / name.GetUTF8String());
    // A last look at the disk just before writing, as the save would otherwise go to a file that
    // is already there.
    if (std::filesystem::exists(file.GetPath(), error)) return kFalse;
    if (!SaveDocAsCopy2(file, templateDocument)) return kFalse;
    // The copy is opened from the file just written, so the template itself stays as it is while
    // the run changes the copy.
    if (!OpenDocument(file, copy, kTrue, kTrue)) return kFalse;
    InterfacePtr<IDocument> opened(copy, IID_IDOCUMENT);
    if (!opened) return kFalse;
    // The document was opened as a copy of the file, so the chosen name is set on it explicitly.
    opened->SetName(name);
    return kTrue;
}

bool16 TBCreateMergedDocument::SaveDocument(const UIDRef& document)
{
    Utils<IDocumentCommands> documents;
    return documents && documents->Save(document) == kSuccess ? kTrue : kFalse;
}

bool16 TBCreateMergedDocument::SaveDocAsCopy2(const IDFile& file, const UIDRef& document)
{
    Utils<IDocumentUtils> utils;
    InterfacePtr<IDocFileHandler> handler(utils ? utils->QueryDocFileHandler(document) : nullptr);
    // A document whose copy cannot be written has no copy: that is a failure, not a success.
    if (!handler || !handler->CanSaveACopy(document)) return kFalse;
    // SaveACopy's outcome is read from the global error code. A code left by an earlier step would
    // look like a failure of this save, so it is cleared first.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    handler->SaveACopy(document, file, 0);
    if (ErrorUtils::PMGetGlobalErrorCode() == kSuccess) return kTrue;
    // Cleared again after a failure, so that the caller's next command does not start with this
    // code.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

bool16 TBCreateMergedDocument::SaveDocAsCopy(const IDFile& file, const UIDRef& document)
{
    return SaveDocAsCopy2(file, document);
}

// The unnamed last argument has no effect. On every failure document is a null reference, so
// callers can test either the result or the reference.
bool16 TBCreateMergedDocument::OpenDocument(const IDFile& file, UIDRef& document, bool16 openAsCopy, bool16)
{
    document = UIDRef::gNull;
    std::error_code error;
    Utils<IDocumentCommands> documents;
    if (!documents || file.IsEmpty() || !std::filesystem::exists(file.GetPath(), error)) return kFalse;
    const int32 flags = openAsCopy ? IDocumentCommands::kOpenCopy : 0;
    // A success code alone is not enough: the reference must also have a database, or the open
    // counts as failed.
    if (documents->Open(&document, file, 0, flags) == kSuccess && document.GetDataBase()) return kTrue;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    document = UIDRef::gNull;
    return kFalse;
}

// Gives an empty IDFile for a null reference and for a document whose database has no file yet.
IDFile TBCreateMergedDocument::GetDocLocation(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    return db && db->HasFile() ? IDFile(db->GetFile()) : IDFile();
}

// ---- Spreads and pages

int32 TBCreateMergedDocument::GetNumberOfPages(const UIDRef& document)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    return pages ? pages->GetPageCount() : 0;
}

// Page numbers start at 1 here while the page list counts from 0, so page 1 is entry 0. Page 0 and
// anything past the last page give kInvalidUID, which the page methods below use as their range
// check.
UID TBCreateMergedDocument::GetPageUID(int32 page, const UIDRef& document)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!pages || page < 1 || page > pages->GetPageCount()) return kInvalidUID;
    return pages->GetNthPageUID(page - 1);
}

// Adds up the pages of the spreads in order until the sum reaches the wanted page. With spreads of
// 1, 2 and 2 pages, page 3 is found in the second spread, where the sum goes from 1 to 3. A page
// past the end gives a null reference.
UIDRef TBCreateMergedDocument::GetSpreadFromPage(int32 page, const UIDRef& document)
{
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!spreads || page < 1) return UIDRef::gNull;
    int32 pages = 0;
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        const UIDRef spreadRef(document.GetDataBase(), spreads->GetNthSpreadUID(i));
        InterfacePtr<ISpread> spread(spreadRef, IID_ISPREAD);
        if (!spread) continue;
        pages += spread->GetNumPages();
        if (pages >= page) return spreadRef;
    }
    return UIDRef::gNull;
}

// Whole spreads are copied, even when the last wanted page is in the middle of one. With spreads
// of 1, 2 and 2 pages and pages = 2, the first two spreads go over, three pages in all.
bool16 TBCreateMergedDocument::CopySpreadPages(const UIDRef& source, const UIDRef& target, int32 pages)
{
    UIDList spreads(source.GetDataBase());
    for (int32 page = 1; page <= pages; ++page) {
        const UIDRef spread = GetSpreadFromPage(page, source);
        // Facing pages lead to the same spread, which must go into the list once or it would be
        // duplicated once per page.
        if (spread.GetDataBase() && spreads.Location(spread.GetUID()) < 0) spreads.Append(spread.GetUID());
    }
    if (spreads.IsEmpty()) return kFalse;
    InterfacePtr<ICommand> command(PageCommandUtils::CreateDuplicateSpreadCmd(spreads, target, -1));
    if (!command) return kFalse;
    // The view goes along when the user looks at the target.
    if (Utils<ILayoutUIUtils> layout; layout) {
        InterfacePtr<IDocument> front(layout->QueryFrontDocument());
        InterfacePtr<IPMUnknown> view(layout->QueryFrontLayoutView());
        InterfacePtr<IDuplicateSpreadCmdData> data(command, IID_IDUPLICATESPREADCMDDATA);
        // The view is handed over only when the front document shares the target's database, since
        // a view of another document does not belong to this command.
        if (front && view && data && ::GetDataBase(front.get()) == target.GetDataBase())
            data->Set(target, view.get(), -1);
    }
    return MergedProcess(command) == kSuccess ? kTrue : kFalse;
}

bool16 TBCreateMergedDocument::RemoveSectionStart(const UIDRef& document, int32 page)
{
    const UID pageUID = GetPageUID(page, document);
    InterfacePtr<ISectionList> sections(document, IID_ISECTIONLIST);
    if (pageUID == kInvalidUID || !sections) return kFalse;
    const UID section = sections->GetSectionStartingAt(pageUID);
    // No section starting at this page is already the wanted state, so it counts as success. A
    // page outside the document has failed before this point.
    if (section == kInvalidUID) return kTrue;
    InterfacePtr<ICommand> command(PageCommandUtils::CreateRemoveSectionCmd(UIDList(UIDRef(document.GetDataBase(), section))));
    return MergedProcess(command) == kSuccess ? kTrue : kFalse;
}

// An empty page gives kFalse just as a failed deletion does, so the result tells whether something
// was removed. Items are not put through IsValidSplineItem here, so locked ones are handed to the
// deletion too.
bool16 TBCreateMergedDocument::RemoveSplineItemsFromPage(const UIDRef& document, int32 page)
{
    if (page > GetNumberOfPages(document)) return kFalse;
    UIDList items(document.GetDataBase());
    if (GetBoxesInPageRangeForEntry(document, items, page, page) == 0) return kFalse;
    return DeleteSplineItems(items);
}

bool16 TBCreateMergedDocument::InsertPage(const UIDRef& document)
{
    Utils<ITBPaginationUtils> module;
    return module && module->InsertPage(document) == kSuccess ? kTrue : kFalse;
}

// first and last are positions counted from 0, both included, unlike the page numbers used
// elsewhere in this class: 2 and 4 stand for the third to the fifth page. Positions outside the
// document are skipped.
void TBCreateMergedDocument::DeletePages(const UIDRef& document, int32 first, int32 last)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!pages) return;
    UIDList doomed(document.GetDataBase());
    // All pages are collected before the one delete command runs. Deleting them one by one would
    // shift the positions of the pages still to come.
    for (int32 i = std::max(first, 0); i <= last && i < pages->GetPageCount(); ++i) doomed.Append(pages->GetNthPageUID(i));
    if (doomed.IsEmpty()) return;
    InterfacePtr<ICommand> command(PageCommandUtils::CreateDeletePageCmd(doomed));
    MergedProcess(command);
}

// ---- Page geometry

bool16 TBCreateMergedDocument::GetPageBounds(int32 page, const UIDRef& document, PMRect& bounds)
{
    const UID pageUID = GetPageUID(page, document);
    Utils<IGeometryFacade> geometry;
    if (pageUID == kInvalidUID || !geometry) return kFalse;
    // Pasteboard coordinates are shared by pages and items, which is what lets SplineItemOnPage
    // compare the two directly.
    bounds = geometry->GetItemBounds(UIDRef(document.GetDataBase(), pageUID), Transform::PasteboardCoordinates(),
                                     Geometry::kPathBounds);
    return kTrue;
}

bool16 TBCreateMergedDocument::GetPageMargins(const UIDRef& document, int32 page, PMRect& margins)
{
    const UID pageUID = GetPageUID(page, document);
    if (pageUID == kInvalidUID) return kFalse;
    // A page without margin data keeps these zeros and the call still succeeds, so its full area
    // counts as usable.
    margins = PMRect(0, 0, 0, 0);
    if (InterfacePtr<IMargins> pageMargins(document.GetDataBase(), pageUID, IID_IMARGINS); pageMargins)
        pageMargins->GetMargins(&margins.Left(), &margins.Top(), &margins.Right(), &margins.Bottom());
    return kTrue;
}

bool16 TBCreateMergedDocument::GetPageBoundsWithMargin(int32 page, const UIDRef& document, PMRect& box)
{
    PMRect margins;
    Utils<ILayoutUtils> layout;
    if (!layout || !GetPageBounds(page, document, box) || !GetPageMargins(document, page, margins)) return kFalse;
    const UIDRef pageRef(document.GetDataBase(), GetPageUID(page, document));
    // A left-hand page has its inside margin on the right.
    const bool leftHand = layout->GetPageType(pageRef) == ILayoutUtils::kLeftPage;
    // On a page from 0 to 600 with a Left margin of 50 and a Right margin of 30, a left-hand page
    // gives a box from 30 to 550, any other page one from 50 to 570.
    box.Left() += leftHand ? margins.Right() : margins.Left();
    box.Top() += margins.Top();
    box.Right() -= leftHand ? margins.Left() : margins.Right();
    box.Bottom() -= margins.Bottom();
    return kTrue;
}

// Returns kTrue in every case; without the geometry facade the bounds are an empty rectangle at
// the origin. Callers that ignore the result still get defined values.
bool16 TBCreateMergedDocument::GetItemPageBounds(const UIDRef& item, PMRect& bounds)
{
    Utils<IGeometryFacade> geometry;
    bounds = geometry ? geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                      : PMRect(0, 0, 0, 0);
    return kTrue;
}

bool16 TBCreateMergedDocument::GetBoundingFrame(const UIDList& items, PMRect& bounds)
{
    if (items.IsEmpty()) return kFalse;
    for (int32 i = 0; i < items.Length(); ++i) {
        PMRect one;
        if (!GetItemPageBounds(items.GetRef(i), one)) return kFalse;
        // The first item sets the starting frame. Starting from an empty rectangle would draw the
        // origin into the result: items spanning 10 to 50 and 40 to 90 give 10 to 90, not 0 to 90.
        if (i == 0) {
            bounds = one;
            continue;
        }
        if (MergedLess(one.Left(), bounds.Left())) bounds.Left() = one.Left();
        if (MergedLess(one.Top(), bounds.Top())) bounds.Top() = one.Top();
        if (MergedLess(bounds.Right(), one.Right())) bounds.Right() = one.Right();
        if (MergedLess(bounds.Bottom(), one.Bottom())) bounds.Bottom() = one.Bottom();
    }
    return kTrue;
}

// The item must lie wholly inside the margins. One flush with a margin still counts, thanks to the
// tolerance, while one that merely overlaps the page area does not.
bool16 TBCreateMergedDocument::SplineItemOnPage(const UIDRef& document, const UIDRef& item, int32 page)
{
    PMRect box, bounds;
    if (!GetPageBoundsWithMargin(page, document, box)) return kFalse;
    GetItemPageBounds(item, bounds);
    return !MergedLess(bounds.Top(), box.Top()) && !MergedLess(bounds.Left(), box.Left()) &&
                   !MergedLess(box.Right(), bounds.Right()) && !MergedLess(box.Bottom(), bounds.Bottom())
               ? kTrue
               : kFalse;
}

// ---- Items of pages

void TBCreateMergedDocument::GetPageItems(int32 page, const UIDRef& document, UIDList& items)
{
    const UID pageUID = GetPageUID(page, document);
    InterfacePtr<IHierarchy> pageHierarchy(document.GetDataBase(), pageUID, IID_IHIERARCHY);
    Utils<ITBLayoutUtils> layout;
    if (!pageHierarchy || !layout) return;
    InterfacePtr<ISpread> spread(document.GetDataBase(), pageHierarchy->GetSpreadUID(), IID_ISPREAD);
    if (!spread) return;
    // Found items go into a list of their own and are then appended, so what earlier pages put
    // into items stays there.
    UIDList found(document.GetDataBase());
    // The lookup works on a spread, so the page is named by its index within that spread, not by
    // its number in the document.
    layout->GetItemsOnPage(spread, spread->GetPageIndex(pageUID), &found, kFalse, kFalse, kTrue, nullptr);
    for (int32 i = 0; i < found.Length(); ++i) items.Append(found[i]);
}

bool16 TBCreateMergedDocument::IsValidSplineItem(const UIDRef& item)
{
    // Locked items are the page's fixtures: they stay where they are, once.
    Utils<IPageItemTypeUtils> types;
    // Without the type utility nothing can be told about locks, and the item counts as movable.
    return !types || !types->IsLocked(item) ? kTrue : kFalse;
}

// Looks at page 1 alone and leaves out the locked items, so the result holds what is to be
// repeated for a record.
UIDList TBCreateMergedDocument::GetBoxesOnPageForEntry(const UIDRef& document)
{
    UIDList onPage(document.GetDataBase()), entry(document.GetDataBase());
    GetPageItems(1, document, onPage);
    for (int32 i = 0; i < onPage.Length(); ++i)
        if (IsValidSplineItem(onPage.GetRef(i))) entry.Append(onPage[i]);
    return entry;
}

// The range is cut to the document: 0 to 9 in a document of three pages becomes 1 to 3. The count
// returned includes whatever items held on entry, so a caller testing for 0 must pass an empty
// list.
int32 TBCreateMergedDocument::GetBoxesInPageRangeForEntry(const UIDRef& document, UIDList& items, int32 first,
                                                          int32 last)
{
    first = std::max(first, 1);
    last = std::min(last, GetNumberOfPages(document));
    for (int32 page = first; page <= last; ++page) GetPageItems(page, document, items);
    return items.Length();
}

// ---- Moving, duplicating, deleting

bool16 TBCreateMergedDocument::PositionSplineItems(const UIDList& items, const PMPoint& point)
{
    // The items move as one group: the top left corner of their joint bounds lands on point and
    // their arrangement stays. With left edges at 20 and 50 and point.X() at 100, both move by 80,
    // to 100 and 130.
    if (items.IsEmpty()) return kTrue;
    PMReal left = 0, top = 0;
    for (int32 i = 0; i < items.Length(); ++i) {
        PMRect bounds;
        GetItemPageBounds(items.GetRef(i), bounds);
        if (i == 0 || MergedLess(bounds.Left(), left)) left = bounds.Left();
        if (i == 0 || MergedLess(bounds.Top(), top)) top = bounds.Top();
    }
    // The offsets come from bounds measured before the first move and must not be measured again
    // inside this loop. The results of single moves do not reach the caller.
    for (int32 i = 0; i < items.Length(); ++i) MoveSplineItem(items.GetRef(i), point.X() - left, point.Y() - top);
    return kTrue;
}

// dx and dy are distances in pasteboard coordinates, not a target position.
bool16 TBCreateMergedDocument::MoveSplineItem(const UIDRef& item, PMReal dx, PMReal dy)
{
    Utils<IGeometryFacade> geometry;
    Utils<ITransformFacade> transform;
    if (!geometry || !transform) return kFalse;
    const PMRect bounds = geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    const ErrorCode result =
        transform->TransformItems(UIDList(item), Transform::PasteboardCoordinates(),
                                  Transform::TransformOrigin::At(PMPoint(bounds.Left(), bounds.Top())),
                                  Transform::TransformValue::TranslateBy(dx, dy));
    // The facade is called directly and not through MergedProcess, so the global code has to be
    // cleared here.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result == kSuccess ? kTrue : kFalse;
}

// Copies are appended in the order of items. The first failure ends the loop, and the copies made
// until then stay in the document and in the list.
bool16 TBCreateMergedDocument::DuplicateSplineItems(const UIDList& items, UIDList& copies)
{
    for (int32 i = 0; i < items.Length(); ++i) {
        UIDRef copy;
        if (!DuplicateSplinItem(items.GetRef(i), copy, kInvalidUID)) return kFalse;
        copies.Append(copy);
    }
    return kTrue;
}

// With kInvalidUID as target the copy goes under the item's own parent, otherwise under target, at
// no offset. copy is set only on success.
bool16 TBCreateMergedDocument::DuplicateSplinItem(const UIDRef& item, UIDRef& copy, UID target)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<ITBCommands> commands;
    if (!hierarchy || !commands) return kFalse;
    // In place, in front of what its own parent holds.
    const UID parent = target != kInvalidUID ? target : hierarchy->GetParentUID();
    InterfacePtr<ICommand> command(PageItemCommandUtils::CreateDuplicateItemsCmd(
        UIDList(item), UIDRef(item.GetDataBase(), parent), PMPoint(0, 0)));
    if (!command) return kFalse;
    PMString message;
    // The message is taken in so that the call has a place for it, and then dropped; the caller
    // learns of a failure by the result alone.
    if (commands->ProcessCommand(command, kFalse, &message) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    // Once processed, the command's item list is read as the list of what it made. An empty list
    // counts as a failure even though the command succeeded.
    const UIDList* made = command->GetItemList();
    if (!made || made->IsEmpty()) return kFalse;
    copy = made->GetRef(0);
    return kTrue;
}

ErrorCode TBCreateMergedDocument::DeleteSplineItem(const UIDRef& item)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryDeleteCmd(UIDList(item)) : nullptr);
    // Without a command there is no host code to pass on; 1 differs from kSuccess, so
    // DeleteSplineItems stops on it as on any other failure.
    if (!command) return 1;
    return MergedProcess(command);
}

bool16 TBCreateMergedDocument::DeleteSplineItems(const UIDList& items)
{
    // Any code but 0 is a failure: the items after it stay.
    for (int32 i = 0; i < items.Length(); ++i)
        if (DeleteSplineItem(items.GetRef(i)) != kSuccess) return kFalse;
    return kTrue;
}

// The whole list goes into one command, so a single result stands for all items, unlike the item
// by item loop of DeleteSplineItems.
bool16 TBCreateMergedDocument::MoveSplineItemsToSpread(const UIDList& items, const UIDRef& spread)
{
    InterfacePtr<ICommand> command(PageItemCommandUtils::CreateMoveToSpreadCmd(items, spread));
    if (!command) return kFalse;
    return MergedProcess(command) == kSuccess ? kTrue : kFalse;
}

bool16 TBCreateMergedDocument::MoveItemToSpread(const UIDRef& item, const UIDRef& spread)
{
    return MoveSplineItemsToSpread(UIDList(item), spread);
}
