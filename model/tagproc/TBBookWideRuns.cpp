/*
 * Carries out the book-wide operations one chapter at a time: the base class drives the run and
 * calls ProcessDocument, whose answer says whether the chapter counts as changed and is to be
 * saved. Operations on tags hand a processor to a shared walk over stories and frames. Processors,
 * totals and user answers held as members carry over from chapter to chapter, so results are read
 * after Process and before the run is destroyed. The formatting rules run also needs a master
 * document, which it finds or opens in its constructor, before any chapter is handled.
 */
#include "TBBookWideRuns.h"

#include "ITBCommands.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBUpdateRuleSets.h"
#include "TBError.h"
#include "TBFrameProcessorManager.h"
#include "TBTextUtils.h"
#include "TBUpdateFurnitureTagProcessor.h"

#include "base/UIFlags.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IDocumentCommands.h"
#include "links/IBook.h"
#include "links/IBookContentMgr.h"
#include "links/IBookUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

namespace {

// Stories come first, then frames, both with the same processor, so whatever it gathered in the
// stories is still there when the frames are visited.
void Walk(const UIDRef& document, ITBTagProcessor* processor)
{
    TBTextUtils::ProcessAllDocumentStories(document, processor);
    TBFrameProcessorManager(document).ProcessFrames(processor);
}

// Whether the document has changes not saved yet.
bool16 IsModified(const UIDRef& document)
{
    // The interface is queried first so that the database pointer is only used for a document that
    // exists. The flag covers the whole document: a chapter with unsaved edits from before the run
    // answers kTrue even if the walk changed nothing.
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    return doc && document.GetDataBase()->IsModified() ? kTrue : kFalse;
}

}  // namespace

TBAdoptForBook::TBAdoptForBook(IBook* book, const K2Vector<int32>& indices, ITBProject* project, bool16 first,
                               bool16 second)
    : TBIterateBookContent(book, indices), fProcessor(project, first, second)
{
}

bool16 TBAdoptForBook::ProcessDocument(const UIDRef& document)
{
    Walk(document, &fProcessor);
    return kTrue;
}

TBRemoveFieldMarkersForBook::TBRemoveFieldMarkersForBook(IBook* book, const K2Vector<int32>& indices,
                                                         ITBProductGroupWrapper* wrapper)
    : TBIterateBookContent(book, indices), fProcessor(wrapper, TBRemoveFieldMarkersTagProcessor::kBook)
{
}

bool16 TBRemoveFieldMarkersForBook::ProcessDocument(const UIDRef& document)
{
    Walk(document, &fProcessor);
    // The document's own state decides, not the processor's counts, so a chapter the walk left
    // alone is not saved needlessly.
    return IsModified(document);
}

TBReplaceFieldForBook::TBReplaceFieldForBook(IBook* book, const K2Vector<int32>& indices, ITBProject* project,
                                             K2Vector<PMString> fieldNames, K2Vector<PMString> replacements)
    : TBIterateBookContent(book, indices),
      fProject(project),
      fFieldNames(std::move(fieldNames)),
      fReplacements(std::move(replacements))
{
}

bool16 TBReplaceFieldForBook::ProcessDocument(const UIDRef& document)
{
    // Declared ahead of the processor, so it is destroyed after it, and all replacements in the
    // chapter fall inside this one named sequence.
    CmdUtils::SequencePtr sequence;
    if (sequence) sequence->SetName(PMString("0x53500kTBSearchReplaceDialogTitleText"));
    // A processor's counts only grow: a fresh one per chapter, summed here.
    TBReplaceFieldsTagProcessor processor(fProject, fFieldNames, fReplacements, kFalse);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    // Chapters with 3, 0 and 5 replacements give a total of 8.
    fTotalReplaced += processor.GetReplacedCount();
    // Only ever set, never reset: one chapter with a locked layer is enough for the final message
    // to mention it.
    if (processor.GetLockedLayerSeen()) fLockedLayerSeen = kTrue;
    return kTrue;
}

PMString TBReplaceFieldForBook::GetInfoString() const
{
    return TBReplaceFieldsTagProcessor::InfoString(fTotalReplaced, fLockedLayerSeen);
}

TBSpaceUsageReportForBook::TBSpaceUsageReportForBook(IBook* book) : TBIterateBookContent(book) {}

bool16 TBSpaceUsageReportForBook::ProcessDocument(const UIDRef& document)
{
    Utils<ITBTagUtils> tags;
    // The call needs somewhere to put its text, but this run has no use for it.
    PMString unused;
    if (tags) tags->ReportSpaceUsage(document, unused);
    // The report only reads the chapter: answering "changed" would have it saved.
    return kFalse;
}

TBUpdatePagePositionsForBook::TBUpdatePagePositionsForBook(
    IBook* book, const K2Vector<int32>& indices, const UIDRef& view, ITBProductGroupWrapper* wrapper,
    const PMString& x, const PMString& y, const PMString& width, const PMString& height,
    ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType, const PMString& onlyField,
    ITBTagUtils::eTagOrigin origin)
    : TBIterateBookContent(book, indices),
      fViewRef(view),
      fWrapper(wrapper),
      fX(x),
      fY(y),
      fWidth(width),
      fHeight(height),
      fOccurrence(occurrence),
      fTagType(tagType),
      fOnlyField(onlyField),
      fOrigin(origin)
{
    // The member is a raw pointer, so the reference is taken by hand; the destructor's Release is
    // its counterpart.
    if (fWrapper) fWrapper->AddRef();
}

TBUpdatePagePositionsForBook::TBUpdatePagePositionsForBook(
    IBook* book, const K2Vector<int32>& indices, const UIDRef& view, const K2Vector<PMString>& dataSourceNames,
    const PMString& x, const PMString& y, const PMString& width, const PMString& height,
    ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType, const PMString& onlyField,
    ITBTagUtils::eTagOrigin origin)
    : TBIterateBookContent(book, indices),
      fViewRef(view),
      fWrapper(nullptr),
      fX(x),
      fY(y),
      fWidth(width),
      fHeight(height),
      fOccurrence(occurrence),
      fTagType(tagType),
      fOnlyField(onlyField),
      fOrigin(origin),
      fDataSourceNames(dataSourceNames)
{
}

TBUpdatePagePositionsForBook::~TBUpdatePagePositionsForBook()
{
    if (fWrapper) fWrapper->Release();
}

bool16 TBUpdatePagePositionsForBook::ProcessDocument(const UIDRef& document)
{
    Utils<ITBTagUtils> tags;
    // Nothing was touched without the utility, so the chapter must not be reported as changed.
    if (!tags) return kFalse;
    // The wrapper decides the kind of run. A null wrapper passed to the first constructor also
    // ends in the second branch, with an empty list of names.
    if (fWrapper)
        tags->UpdatePagePositions(fViewRef, document, fWrapper, fX, fY, fWidth, fHeight, fOccurrence, fTagType,
                                  fOnlyField, fOrigin);
    else
        tags->UpdatePagePositions(fViewRef, document, fDataSourceNames, fX, fY, fWidth, fHeight, fOccurrence,
                                  fTagType, fOnlyField, fOrigin);
    return kTrue;
}

TBUpdatePanelForBook::TBUpdatePanelForBook(IBook* book, const K2Vector<int32>& indices,
                                           const K2Vector<PMString>& dataSourceNames)
    : TBIterateBookContent(book, indices), fProcessor(dataSourceNames)
{
}

TBUpdatePanelForBook::TBUpdatePanelForBook(IBook* book, const K2Vector<int32>& indices,
                                           ITBProductGroupWrapper* wrapper)
    : TBIterateBookContent(book, indices), fProcessor(wrapper)
{
}

bool16 TBUpdatePanelForBook::ProcessDocument(const UIDRef& document)
{
    Walk(document, &fProcessor);
    return IsModified(document);
}

// The processor is given the address of fStats, so fStats has to stay declared before fProcessor
// in the class: members are built in that order and destroyed in reverse.
TBUpdateBook::TBUpdateBook(IBook* book, const K2Vector<int32>& indices, bool16 updateRules)
    : TBIterateBookContent(book, indices), fProcessor(&fStats), fUpdateRules(updateRules)
{
}

TBUpdateBook::TBUpdateBook(IBook* book, const K2Vector<int32>& indices, ITBProductGroupWrapper* wrapper)
    : TBIterateBookContent(book, indices), fProcessor(wrapper, &fStats), fUpdateRules(kFalse)
{
}

bool16 TBUpdateBook::ProcessDocument(const UIDRef& document)
{
    if (fUpdateRules) {
        Utils<ITBUpdateRuleSets> ruleSets;
        // A missing utility ends the run with an exception instead of leaving the rule sets
        // silently out of date.
        if (!ruleSets) throw TBError(__FILE__, __LINE__);
        ruleSets->UpdateAllRuleSets(document, &fStats);
        // Rule sets and rules are brought up to date before the walk, and report into the same
        // statistics as the walk. A document without this manager just skips the step.
        if (InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR); rules) {
            // Required by the call; the list is not looked at afterwards.
            UIDList updated(document.GetDataBase());
            rules->UpdateAllRules(updated, &fStats);
        }
    }
    Walk(document, &fProcessor);
    return IsModified(document);
}

void TBUpdateBook::GetUpdateMessage(PMString& message)
{
    message = fStats.GetBookMessage();
}

TBSynchronizeFormattingRulesInBook::TBSynchronizeFormattingRulesInBook(IBook* book)
    : TBIterateBookContent(book), fMasterContentUID(book ? book->GetMasterDocument() : kInvalidUID)
{
    // Called from a constructor, so this class's version runs even if a derived class overrides
    // it; the same goes for the close in the destructor.
    SetupMasterDocument(book);
}

TBSynchronizeFormattingRulesInBook::~TBSynchronizeFormattingRulesInBook()
{
    CloseMasterDocumentIfNeedTo();
}

// Answers kTrue on every path. Whether a master was found shows only in fMasterDocument, which
// stays without a database otherwise; Process tests for that.
bool16 TBSynchronizeFormattingRulesInBook::SetupMasterDocument(IBook* book)
{
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    Utils<IBookUtils> host;
    Utils<ITBCommands> commands;
    if (!contents || !host || !commands || !fMasterContentUID.IsValid()) return kTrue;
    IDataBase* bookDB = ::GetDataBase(book);
    IDFile file;
    bool16 exists = kFalse;
    // A master that is already open is used as it is and marked as not opened here, so the run
    // does not close it under the user.
    if (InterfacePtr<IDocument> open(host->FindDocFromContentUID(bookDB, fMasterContentUID, file, exists, 1)); open) {
        fMasterDocument = UIDRef(::GetDataBase(open), ::GetDataBase(open)->GetRootUID());
        fMasterOpenedHere = kFalse;
        return kTrue;
    }
    InterfacePtr<ICommand> openCommand(host->CreateOpenDocCommand(file));
    if (!openCommand) return kTrue;
    if (commands->ProcessCommand(openCommand) != kSuccess) {
        // The failure is handled here, so the global error code is cleared and does not linger
        // into later commands. Process tells the user about the missing master.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kTrue;
    }
    // After it has run, the open command holds the opened document as the first entry of its item
    // list.
    fMasterDocument = openCommand->GetItemListReference().GetRef(0);
    fMasterOpenedHere = kTrue;
    return kTrue;
}

bool16 TBSynchronizeFormattingRulesInBook::CloseMasterDocumentIfNeedTo()
{
    if (!fMasterOpenedHere) return kTrue;
    // Cleared before the close is scheduled, so a second call, for instance an explicit one
    // followed by the destructor's, does not schedule another close.
    fMasterOpenedHere = kFalse;
    Utils<IDocumentCommands> documents;
    InterfacePtr<ICommand> close(documents ? documents->CreateCloseCommand(fMasterDocument, K2::kSuppressUI)
                                           : nullptr);
    // Scheduled rather than processed: the master is still open when this returns and closes at a
    // later turn.
    if (close) CmdUtils::ScheduleCommand(close, CmdUtils::kNormalPriority);
    return kTrue;
}

bool16 TBSynchronizeFormattingRulesInBook::Process()
{
    if (!fMasterDocument.GetDataBase()) {
        // Importing from nothing would give every chapter an invalid source: stop before any
        // chapter opens, and say why.
        CAlert::ErrorAlert(PMString("0x53500kTBNoMasterDocumentInBookKey"));
        return kFalse;
    }
    return TBIterateBookContent::Process();
}

bool16 TBSynchronizeFormattingRulesInBook::IgnoreDocument(const UIDRef& document)
{
    // Compares database and UID, so a master that is also listed as a chapter is not made to
    // import from itself.
    return document == fMasterDocument ? kTrue : kFalse;
}

bool16 TBSynchronizeFormattingRulesInBook::ProcessDocument(const UIDRef& document)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (sets) ImportFromMaster(sets);
    return kTrue;
}

ErrorCode TBSynchronizeFormattingRulesInBook::ImportFromMaster(ITBFormattingRuleSetMgr* target)
{
    return target->ImportFormattingRules(fMasterDocument, kTrue);
}

TBUpdateFurnitureForBook::TBUpdateFurnitureForBook(IBook* book, const K2Vector<int32>& indices)
    : TBIterateBookContent(book, indices)
{
}

void TBUpdateFurnitureForBook::SetRemoveOverriddenFurniture(bool16 remove)
{
    // Set for either answer: passing kFalse also counts as answered and keeps the alert from
    // appearing.
    fAsked = kTrue;
    fRemoveOverridden = remove;
}

bool16 TBUpdateFurnitureForBook::ProcessDocument(const UIDRef& document)
{
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    if (!doc) return kFalse;
    // Bound to one document, so each chapter gets a new one; the user's answer lives in the run
    // instead.
    TBUpdateFurnitureTagProcessor processor(document, -1, -1, nullptr);
    // Asked at most once per run. If chapter 1 has no overridden furniture and chapter 2 has some,
    // the alert appears at chapter 2, and chapter 3 follows the answer without asking.
    if (!fAsked && processor.HasOverriddenFurniture()) {
        fAsked = kTrue;
        const int16 answer = CAlert::WarningAlertWithDontShowAgain(
            PMString("0x53500kTBRemoveFurnitureFromBookStringKey"), 0x53515, 1, 4, PMString(), PMString("Yes"),
            PMString("No"), 4);
        // Answers 1 and 2 both mean remove; any other value keeps the overridden furniture.
        fRemoveOverridden = answer == 1 || answer == 2 ? kTrue : kFalse;
    }
    // Removal comes before the walk, so the walk and the furniture update work on the document
    // without the deleted items.
    if (fRemoveOverridden) processor.DeleteOverriddenFurniture();
    Walk(document, &processor);
    InterfacePtr<IDocument> again(document, IID_IDOCUMENT);
    processor.UpdateFurniture(again);
    return kTrue;
}
