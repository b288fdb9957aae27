/*
 * Drives the menu of the formatting rules panel: which entries are enabled, checked or renamed,
 * and what each one does. UpdateActionStates and DoAction both start from the front document, the
 * rows selected in the panel's two tables and the rules suite of the active selection. DoAction
 * then hands the work to the static methods, the local helpers, the suite or the dialogs. Changes
 * to rules and sets go through the document's two managers, whose error texts are shown as alerts.
 * Operations that must succeed as a whole run in an abortable command sequence.
 */
#include "TBUIFormattingRulesActionComponent.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesDocData.h"
#include "ITBCommands.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBLibraryUtils.h"
#include "ITBRuleData.h"
#include "ITBRulesSuite.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "TBRefCountedList.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIFormattingRulesPanelObserver.h"
#include "TBUIID.h"
#include "TBUIRulesMessage.h"
#include "TBUIUntranslated.h"
#include "actions/IActionStateList.h"
#include "base/PMString.h"
#include "drawing/DrawingUtils.h"
#include "drawing/ILayoutControlData.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IDocumentCommands.h"
#include "database/IDataBase.h"
#include "user/SDKFileOpenChooser.h"
#include "base/IDFile.h"
#include "objectmodel/Boss.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAsset.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryAssetCommands.h"

#include <algorithm>
#include <string>

REGISTER_IMPLEMENTATION(TBUIFormattingRulesActionComponent, kTBUIFormattingRulesActionComponentImpl)

bool16 TBUIFormattingRulesActionComponent::sToggle = kFalse;

namespace {

// These IDs link the menu to the code. UpdateActionStates and DoAction each compare against them
// in a chain of their own, so a new action needs a branch in both.
constexpr ActionID kRulesActDeleteFolder{0xA4201};
constexpr ActionID kRulesActCreateFolder{0xA4202};
constexpr ActionID kRulesActNewRule{0x146c34};
constexpr ActionID kRulesActNewSet{0x146c35};
constexpr ActionID kRulesActDuplicateRule{0x146c36};
constexpr ActionID kRulesActDuplicateSet{0x146c37};
constexpr ActionID kRulesActEditRule{0x146c38};
constexpr ActionID kRulesActDeleteRules{0x146c39};
constexpr ActionID kRulesActDeleteSets{0x146c3a};
constexpr ActionID kRulesActRemoveFromSets{0x146c3b};
constexpr ActionID kRulesActApplySet{0x146c3c};
constexpr ActionID kRulesActDetachSet{0x146c40};
constexpr ActionID kRulesActRenameSet{0x146c41};
constexpr ActionID kRulesActNothing{0x146c43};
constexpr ActionID kRulesActOpenAnyFile{0x146c44};
constexpr ActionID kRulesActPlace{0x146c45};
constexpr ActionID kRulesActImportLibrary{0x146c47};
// The host's file type of object libraries.
constexpr int32 kRulesActLibraryFileType = 264;
constexpr ActionID kRulesActImportDocument{0x146c48};
constexpr ActionID kRulesActInspect{0x146c4b};
constexpr ActionID kRulesActDetachRule{0x146c4c};
constexpr ActionID kRulesActLabels{0x146c4d};
constexpr ActionID kRulesActPutBack{0x146c4e};
constexpr ActionID kRulesActUpdate{0x146c4f};
constexpr ActionID kRulesActLock{0x146c50};
constexpr ActionID kRulesActUpdateToo{0x146c58};
constexpr ActionID kRulesActNewScriptRule{0x146c5f};
constexpr ActionID kRulesActSort{0x146c6b};
constexpr ActionID kRulesActPopulateOnDrop{0x146c95};
constexpr ActionID kRulesActToggle{0x146cf8};
constexpr ActionID kRulesActImportFolder{0x146cf9};

PMString RulesActText(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

// The translated message of `key` with "~1" replaced by `value`, which is not translated.
PMString RulesActMessage(const char* key, const PMString& value)
{
    return TBUIRulesMessage(key, value);
}

// The result is the number of the button pressed, counted from 1: Yes is 1, No is 2 and, if asked
// for, Cancel is 3. Yes is the default button.
int16 RulesActAsk(const PMString& message, bool withCancel = false)
{
    return CAlert::ModalAlert(message, PMString("Yes"), PMString("No"), withCancel ? PMString("Cancel") : PMString(),
                              1, CAlert::kQuestionIcon);
}

// A failure without a text stays silent, so callers can pass on whatever message the manager left,
// even none.
void RulesActShowError(bool failed, const PMString& message)
{
    if (failed && !message.IsEmpty()) CAlert::ErrorAlert(message);
}

// Names come from the user, so the joined text is marked as not to be translated. The separator
// goes in only once there is text before it: A, B and C with ", " give "A, B, C".
PMString RulesActJoin(const K2Vector<WideString>& names, const char* separator)
{
    PMString text;
    for (const WideString& name : names) {
        if (!text.IsEmpty()) text.Append(separator);
        text.Append(PMString(name));
    }
    return TBUIUntranslated(text);
}

bool RulesActContains(const K2Vector<WideString>& names, const WideString& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Returns nil when neither the widget nor a parent holds the table, for instance when the action
// was started with no panel widget.
IControlView* RulesActFindTable(IPMUnknown* widget, const WidgetID& id)
{
    // The widget is the panel or one inside it: the first boss up the chain that holds the
    // table finds it.
    InterfacePtr<IPanelControlData> panel(widget, IID_IPANELCONTROLDATA);
    if (panel)
        if (IControlView* table = panel->FindWidget(id)) return table;
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    for (InterfacePtr<IPanelControlData> up(parent ? static_cast<IPanelControlData*>(
                                                         parent->QueryParentFor(IID_IPANELCONTROLDATA))
                                                   : nullptr);
         up;) {
        if (IControlView* table = up->FindWidget(id)) return table;
        InterfacePtr<IWidgetParent> next(up, IID_IWIDGETPARENT);
        // The search goes on from the panel just tried, not from the original widget, so each pass
        // climbs one level and the loop ends at the top, where no parent answers.
        up.reset(next ? static_cast<IPanelControlData*>(next->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    }
    return nullptr;
}

// Nil when no active suite is found. The reference belongs to the caller, and the callers here put
// it straight into an InterfacePtr.
ITBRulesSuite* RulesActQuerySuite()
{
    Utils<ISelectionUtils> selection;
    return selection ? selection->QueryActiveSuite<ITBRulesSuite>() : nullptr;
}

// Without a front layout view the result is an empty reference, which PlaceRules recognizes by its
// missing database.
UIDRef RulesActFrontSpread()
{
    InterfacePtr<IPMUnknown> view(DrawingUtils::QueryFrontLayoutView());
    InterfacePtr<ILayoutControlData> layout(view, IID_ILAYOUTCONTROLDATA);
    return layout ? layout->GetSpreadRef() : UIDRef();
}

// Offers the stored rule folders as import sources and imports the one picked. Nothing happens
// without both managers, with an empty list or after a cancel.
void RulesActImportFromFolder(IDocument* document)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!rules || !sets) return;
    K2Vector<PMString> folders;
    rules->F_GetAvailableSetList(folders);
    const PMString current = sets->GetSetName();
    const PMString embedded = RulesActText("0x53500kTBFormattingRulesEmbeddedKey");
    // A document that works with a named set isn't offered that set as its own source, and gets
    // the embedded rules as the first choice instead. With current set A and folders A and B, the
    // list reads: embedded, B.
    if (!current.IsEmpty()) {
        folders.erase(std::remove_if(folders.begin(), folders.end(),
                                     [&current](const PMString& name) { return name.IsEqual(current, true); }),
                      folders.end());
        folders.insert(folders.begin(), embedded);
    }
    if (folders.empty()) return;
    PMString chosen;
    bool16 cancelled = kFalse;
    Utils<ITBUIDialogs> dialogs;
    if (!dialogs ||
        !dialogs->AskForNameFromList(folders, chosen, RulesActText("0x53500kTBImportRulesFromSetDialogTitleKey"),
                                     cancelled) ||
        cancelled)
        return;
    // The embedded entry is a translated label and no folder name, so it is swapped for an empty
    // name before the import. The test on `current` matters because the label was added only in
    // that case.
    if (!current.IsEmpty() && chosen == embedded) chosen = PMString();
    PMString error;
    RulesActShowError(sets->ImportFormattingRuleSet(chosen, error) != kSuccess, error);
}

// Lets the user pick a stored rule folder, asks once more with its name, and removes it. The set
// manager is optional here, as it only supplies the preselected name.
void RulesActDeleteFolder(IDocument* document)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!rules) return;
    K2Vector<PMString> folders;
    rules->F_GetAvailableSetList(folders);
    if (folders.empty()) return;
    std::string title = RulesActText("0x53500kTBFormattingRulesDeleteFolderStringKey").GetUTF8String();
    // The title reuses the menu entry's text, whose trailing dots don't belong on an open dialog.
    // Each run of three is removed wherever it stands.
    for (size_t at = title.find("..."); at != std::string::npos; at = title.find("...")) title.erase(at, 3);
    PMString chosen = sets ? sets->GetSetName() : PMString();
    bool16 cancelled = kFalse;
    Utils<ITBUIDialogs> dialogs;
    if (!dialogs ||
        !dialogs->AskForNameFromList(folders, chosen,
                                     TBUIUntranslated(PMString(title.c_str(), PMString::kDontTranslateDuringCall)),
                                     cancelled) ||
        cancelled)
        return;
    if (RulesActAsk(RulesActMessage("0x53500kTBFormattingDeleteAreYouSureKey", chosen)) != 1) return;
    PMString error;
    // F_RemoveStorage answers true for success, hence the negation, whereas the managers' other
    // calls return an error code to compare with kSuccess.
    RulesActShowError(!rules->F_RemoveStorage(chosen, error), error);
}

// The name is generated, so the user isn't asked for one. A nil rule is the sign of failure, and
// the returned reference is released at the end of the function.
void RulesActNewScriptRule(IDocument* document)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    if (!rules) return;
    const WideString name = rules->GetNewUniqueRuleName(nullptr);
    PMString error;
    InterfacePtr<ITBRuleData> made(rules->QueryNewScriptRule(name, error));
    RulesActShowError(!made, error);
}

// Whether a document of the front list was opened from `file`.
bool RulesActIsOpen(const IDFile& file)
{
    // Documents without a file, such as new ones never saved, can't match and are passed over.
    const DocumentManager& documents = DocumentManager::Get();
    for (int32 i = 0; i < documents.GetDocumentCount(); ++i) {
        IDataBase* db = documents.GetNthDocument(i).GetDataBase();
        if (db && db->HasFile() && IDFile(db->GetFile()) == file) return true;
    }
    return false;
}

// Copies the rules of another document, chosen as a file, into this one. The other document is
// opened for the purpose and closed afterwards only if it wasn't open before, so the user's own
// windows stay as they were.
void RulesActImportFromDocument(IDocument* document)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    Utils<IDocumentCommands> commands;
    if (!rules || !sets || !commands) return;
    SDKFileOpenChooser chooser;
    chooser.AddAllFiles();
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    const IDFile file = chooser.GetIDFile();
    const UIDRef front = ::GetUIDRef(document);
    // This has to be asked before Open. Afterwards the file would count as open in every case, and
    // the document opened here would never be closed.
    const bool wasOpen = RulesActIsOpen(file);
    UIDRef other;
    if (commands->Open(&other, file) != kSuccess || !other.GetDataBase()) {
        // A file that is no document is said, naming it, rather than ignored.
        CAlert::ErrorAlert(RulesActMessage("0x53500kTBUIImportRulesDocumentNotOpenedKey", chooser.GetPath()));
        return;
    }
    // Opening brings the other document to the front; the rules go into the one that was.
    DocumentManager::Get().SetFrontDocument(front);
    sets->ImportFormattingRules(other, kFalse);
    // The comparison with `front` covers a user who picks the very document the rules go into:
    // that one must stay open.
    if (!wasOpen && other != front) commands->Close(other);
    // Closing a document can change which one is in front, so the order is restored a second time.
    DocumentManager::Get().SetFrontDocument(front);
}

// Every asset of a library the user chooses becomes a rule (named after the asset) and the
// rules one new rule set named after the file, as one undo step; the page items placed on the
// way to make each rule go again. Cancelled or failed, nothing of it stays. False with the
// message to show (empty: nothing to say).
bool RulesActImportFromLibrary(IDocument* document, PMString& message)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    Utils<ITBLibraryUtils> libraries;
    Utils<ILibraryAssetCommands> placing;
    Utils<ITBCommands> commands;
    if (!rules || !sets || !libraries || !placing || !commands) return false;
    SDKFileOpenChooser chooser;
    chooser.AddFilter(kRulesActLibraryFileType, PMString("Library"));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return false;
    const IDFile file = chooser.GetIDFile();
    InterfacePtr<ILibrary> library(libraries->OpenLibrary(file));
    InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
    if (!library || !assets) return false;
    // Closes the library on every way out of the function. It keeps plain pointers, so it has to
    // be declared after `libraries` and `library`: locals are destroyed in reverse order, and both
    // must still be alive when it runs.
    struct Closer {
        ITBLibraryUtils* fUtils;
        ILibrary* fLibrary;
        ~Closer() { fUtils->CloseLibrary(fLibrary); }
    } closer{libraries.get(), library.get()};

    const UIDRef front = ::GetUIDRef(document);
    const int32 count = assets->GetAssetCount();
    RangeProgressBar progress(PMString(), 0, count, kFalse, kTrue);
    // Undone whole unless the last step is reached.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    // Ends or aborts the sequence on every return. Being declared after the library's closer, it
    // runs before it, so the commands are settled while the library is still open.
    struct Ender {
        IAbortableCmdSeq* fSequence;
        bool fKeep = false;
        ~Ender()
        {
            if (!fSequence) return;
            if (fKeep)
                CmdUtils::EndCommandSequence(fSequence);
            else
                CmdUtils::AbortCommandSequence(fSequence);
        }
    } ender{sequence};
    // Checked only after `ender` exists, whose destructor does nothing for a nil sequence.
    if (!sequence) return false;
    K2Vector<WideString> made;
    for (int32 i = 0; i < count; ++i) {
        progress.SetPosition(i);
        // The message is left as it is on a cancel, and so DoAction, which shows only a message
        // with text, stays quiet. The rules made so far are undone by `ender`.
        if (progress.WasCancelled()) return false;
        InterfacePtr<ILibraryAsset> asset(assets->QueryNthAsset(i));
        if (!asset) continue;
        const WideString base(asset->GetName());
        // Asked anew in each pass, when the rules of the earlier passes already exist, so two
        // assets of the same name can still get different rule names.
        const WideString name = rules->GetNewUniqueRuleName(&base);
        UIDList placed(front.GetDataBase());
        // An asset that can't be placed is left out.
        if (placing->PlaceAsset(library, asset->GetAssetID(), front, &placed) != kSuccess || placed.IsEmpty()) {
            // The failed placement may have left a global error code behind. Unless it is cleared,
            // the host would refuse the commands of the following assets and the sequence couldn't
            // end normally.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            continue;
        }
        InterfacePtr<ITBRuleData> rule(rules->QueryNewRule(name, message));
        // Unlike an asset that can't be placed, a rule that can't be made or filled ends the whole
        // import, and the rules before it go as well.
        if (!rule || !rules->AssignPageItemsToRule(rule, placed, message)) {
            // The manager's own message has priority. The general one, which names the library's
            // path, fills in only if there is none.
            if (message.empty()) message = TBUIRulesMessage("0x53500kTBUIImportRulesFromLibraryFailedKey", chooser.GetPath());
            return false;
        }
        made.push_back(name);
        // The placed items were needed only until the rule had taken them up. Deleting them inside
        // the sequence keeps the import one undo step.
        InterfacePtr<ICommand> remove(commands->QueryDeleteCmd(placed));
        if (remove) commands->ProcessCommand(remove);
    }
    // The stem drops folder and extension: a file "Shapes.indl" proposes "Shapes" as the name of
    // the set.
    const WideString fileName(PMString(file.GetPath().stem().string().c_str()));
    const WideString setName = sets->GetNewUniqueRuleSetName(&fileName);
    if (sets->AddRuleSet(setName, made, message) != kSuccess) {
        if (message.empty()) message = TBUIRulesMessage("0x53500kTBUIImportRulesFromLibraryFailedKey", chooser.GetPath());
        return false;
    }
    // Reached only when all rules and the set exist. Every earlier return leaves the flag false,
    // and the sequence is aborted.
    ender.fKeep = true;
    return true;
}

void RulesActCreateFolder(IPMUnknown* widget)
{
    // The panel's observer asks for the folder's name and makes it.
    InterfacePtr<IObserver> observer(widget, IID_IOBSERVER);
    // The cast tells the panel's observer from that of a button or another widget inside the
    // panel. In the second case the nearest parent with an observer is tried, and if that isn't
    // the panel's either, nothing happens.
    if (!dynamic_cast<TBUIFormattingRulesPanelObserver*>(observer.get())) {
        InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
        observer.reset(parent ? static_cast<IObserver*>(parent->QueryParentFor(IID_IOBSERVER)) : nullptr);
    }
    if (auto* panel = dynamic_cast<TBUIFormattingRulesPanelObserver*>(observer.get())) panel->CreateRuleFolder();
}

}  // namespace

IControlView* TBUIRulesPanelSelection::FindTable(IPMUnknown* widget, const WidgetID& id)
{
    return RulesActFindTable(widget, id);
}

// Reads the selection of both tables into plain name lists, so the callers no longer depend on
// rows that may be rebuilt while they work. With A and B selected among the rules, and B and C
// inside set S, fRules is A, B, fRulesIncluded is A, B, C, fRulesInSets is B, C and
// fSetsOfRulesInSets is S, S.
TBUIRulesPanelSelection TBUIRulesPanelSelection::Of(IPMUnknown* widget)
{
    TBUIRulesPanelSelection selection;
    InterfacePtr<ITBTableController> rulesTable(RulesActFindTable(widget, kTBUIRulesPanelRulesTableWidgetID),
                                                IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBTableController> setsTable(RulesActFindTable(widget, kTBUIRulesPanelRuleSetTableWidgetID),
                                               IID_ITBTABLECONTROLLER);
    if (rulesTable) {
        TBRefCountedList<TBTableRow> rows;
        rulesTable->GetSelectedRows(rows, nullptr, nullptr, -1);
        for (int32 i = 0; i < rows.Length(); ++i)
            if (auto* row = TBUIFormattingRulesGenericRow::From(rows.GetAt(i))) selection.fRules.push_back(row->fName);
    }
    // Starts as a copy of the rules table's selection. The loop below adds the rules selected
    // inside sets, each name once.
    selection.fRulesIncluded = selection.fRules;
    if (setsTable) {
        TBRefCountedList<TBTableRow> rows;
        setsTable->GetSelectedRows(rows, nullptr, nullptr, -1);
        for (int32 i = 0; i < rows.Length(); ++i) {
            auto* row = TBUIFormattingRulesGenericRow::From(rows.GetAt(i));
            if (!row) continue;
            if (row->fRowKind == TBUIFormattingRulesGenericRow::kRuleSetRow) {
                selection.fRuleSets.push_back(row->fName);
            } else if (row->fRowKind == TBUIFormattingRulesGenericRow::kRuleInSetRow) {
                // These two lists run in parallel: entry i of one is the set that holds rule i of
                // the other. They must grow together, as RemoveRulesFromSets relies on equal
                // positions. The cast is covered by the row kind tested just above.
                selection.fSetsOfRulesInSets.push_back(static_cast<TBUIFormattingRulesRuleInSetRow*>(row)->fRuleSetName);
                selection.fRulesInSets.push_back(row->fName);
                if (!RulesActContains(selection.fRulesIncluded, row->fName))
                    selection.fRulesIncluded.push_back(row->fName);
            }
        }
    }
    return selection;
}

// The caller owns the reference returned, and has to expect nil when no document is open.
IDocument* TBUIFormattingRulesActionComponent::QueryFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    return layout ? layout->QueryFrontDocument() : nullptr;
}

// The flag is static, so it is shared by all documents and panels and starts out off in each
// session.
bool16 TBUIFormattingRulesActionComponent::GetToggle()
{
    return sToggle;
}

// Asks for confirmation, collects the sets that are both using the rules and applied, and deletes
// through the manager in a single call. An empty list returns before any question is put.
void TBUIFormattingRulesActionComponent::DeleteRules(IDocument* document, const K2Vector<WideString>& rules)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
    if (!sets || !manager || rules.empty()) return;
    K2Vector<WideString> using_;
    sets->GetRuleSetsUsingRules(rules, using_);
    if (RulesActAsk(RulesActText("0x53500kTBFormattingDeleteRuleConfirmKey")) != 1) return;
    K2Vector<WideString> applied;
    // Sets that merely contain the rule don't matter for the second question, only those in use on
    // something in the document.
    for (const WideString& set : using_)
        if (sets->IsRuleSetApplied(set)) applied.push_back(set);
    const PMString names = RulesActJoin(applied, ",");
    if (!names.IsEmpty() && RulesActAsk(RulesActMessage("0x53500kTBFormattingDeleteRuleKey", names), true) == 3)
        return;
    PMString error;
    RulesActShowError(manager->DeleteRules(rules, error) != kSuccess, error);
}

// Puts one question only: its wording names the sets that are applied, or is the plain
// confirmation if none is. With sets S and T selected and T applied, the question names T, but a
// Yes removes both.
void TBUIFormattingRulesActionComponent::DeleteRuleSets(IDocument* document, const K2Vector<WideString>& sets)
{
    InterfacePtr<ITBFormattingRuleSetMgr> manager(document, IID_ITBFORMATTINGRULESETMGR);
    if (!manager || sets.empty()) return;
    K2Vector<WideString> applied;
    for (const WideString& set : sets)
        if (manager->IsRuleSetApplied(set)) applied.push_back(set);
    const PMString names = RulesActJoin(applied, ", ");
    const PMString question = names.IsEmpty()
                                  ? RulesActText("0x53500kTBFormattingDeleteRuleSetConfirmKey")
                                  : RulesActMessage("0x53500kTBFormattingRuleSetUsedDeleteConfrimKey", names);
    if (RulesActAsk(question) != 1) return;
    PMString error;
    RulesActShowError(manager->RemoveRuleSets(sets, error) != kSuccess, error);
}

void TBUIFormattingRulesActionComponent::RemoveRulesFromSets(IDocument* document,
                                                             const TBUIRulesPanelSelection& selection)
{
    InterfacePtr<ITBFormattingRuleSetMgr> manager(document, IID_ITBFORMATTINGRULESETMGR);
    if (!manager) return;
    // A failure with a message stops the loop, and removals made before it stay. A failure without
    // one is passed over and the next rule is tried.
    for (size_t i = 0; i < selection.fRulesInSets.size(); ++i) {
        PMString error;
        if (manager->RemoveRuleFromRuleSet(selection.fSetsOfRulesInSets[i], selection.fRulesInSets[i], error) !=
                kSuccess &&
            !error.IsEmpty()) {
            CAlert::ErrorAlert(error);
            return;
        }
    }
}

// Copies each rule under its own name followed by the first free number, so a rule "Price" whose
// copy "Price 1" exists becomes "Price 2".
void TBUIFormattingRulesActionComponent::DuplicateRules(IDocument* document, const K2Vector<WideString>& rules)
{
    InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
    if (!manager) return;
    for (const WideString& rule : rules) {
        PMString candidate;
        for (int32 n = 1;; ++n) {
            // Rebuilt from the original name in every round, otherwise the numbers would pile up
            // as "Price 1 2".
            candidate = PMString(rule);
            candidate.Append(" ");
            candidate.AppendNumber(n);
            InterfacePtr<ITBRuleData> taken(manager->QueryRuleByName(candidate, nullptr, nullptr));
            // A name is free when no rule answers to it. The look-up runs for each rule in turn,
            // so copies made earlier in the loop count as taken.
            if (!taken) break;
        }
        PMString error;
        InterfacePtr<ITBRuleData> copy(manager->QueryDuplicateRule(rule, WideString(candidate), error));
        if (!copy && !error.IsEmpty()) {
            CAlert::ErrorAlert(error);
            return;
        }
    }
}

void TBUIFormattingRulesActionComponent::EditRule(IDocument* document, const K2Vector<WideString>& rules)
{
    InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
    Utils<ITBUIDialogs> dialogs;
    // The dialog edits one rule, so any other number of names is ignored without a word. The menu
    // entry follows the same limit.
    if (rules.size() != 1 || !manager || !dialogs) return;
    dialogs->EditFormattingRule(::GetUIDRef(document), TBUIUntranslated(PMString(rules[0])));
}

void TBUIFormattingRulesActionComponent::PlaceRules(IDocument* document, const K2Vector<WideString>& rules)
{
    InterfacePtr<ITBFormattingRulesMgr> manager(document, IID_ITBFORMATTINGRULESMGR);
    if (!manager || rules.empty()) return;
    K2Vector<PMString> names;
    for (const WideString& rule : rules) names.push_back(TBUIUntranslated(PMString(rule)));
    // All of them or none: a rule that cannot be placed takes back the ones placed before it,
    // and the user hears which rules stayed out rather than finding some on the spread.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    // The name appears in the host's undo entry for the whole placement.
    if (sequence) sequence->SetName(PMString("0x53500kTBFormattingRulesPlaceRuleStringKey"));
    const UIDRef spread = RulesActFrontSpread();
    // A missing spread is treated as a failed placement, so it ends in the same rollback and the
    // same alert.
    const ErrorCode placed = spread.GetDataBase() ? manager->PlaceRulesInDocument(names, spread) : kFailure;
    if (placed == kSuccess) {
        if (sequence) CmdUtils::EndCommandSequence(sequence);
        return;
    }
    if (sequence) CmdUtils::AbortCommandSequence(sequence);
    // Cleared after the rollback so that the failed placement doesn't make the host reject the
    // user's next command.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // All requested names are listed, not just the one that failed, because the rollback took the
    // others back too.
    CAlert::ErrorAlert(RulesActMessage("0x53500kTBRulesNotPlacedKey", RulesActJoin(rules, ", ")));
}

// Gathers everything the entries depend on once, then walks the list of entries and sets the state
// of those it knows. It changes nothing in the document.
void TBUIFormattingRulesActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states,
                                                            const PMPoint&, IPMUnknown* widget)
{
    if (!states) return;
    InterfacePtr<IDocument> document(QueryFrontDocument());
    const TBUIRulesPanelSelection selection = TBUIRulesPanelSelection::Of(widget);
    InterfacePtr<ITBRulesSuite> suite(RulesActQuerySuite());
    // Without a suite, all of these answers are false, so the entries that act on the layout
    // selection are off while nothing suitable is selected.
    const bool canApplySet = suite && suite->CanApplyRuleSet();
    const bool canDetachSet = suite && suite->CanDetachRuleSet();
    const bool canCreate = suite && suite->CanCreateNewRuleFromSelection();
    const bool canDetachRule = suite && suite->CanDetachRule();
    const bool canPutBack = suite && suite->CanPutRulesBack();
    const bool canInspect = suite && suite->CanInspectRule();
    const bool canLock = suite && suite->CanLockRules();
    const bool canUnlock = suite && suite->CanUnlockRules();
    const bool doc = document != nullptr;
    const bool hasRules = doc && !selection.fRulesIncluded.empty();
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    InterfacePtr<ITBFormattingRulesDocData> settings(document, IID_ITBFORMATTINGRULESDOCDATA);
    bool hasFolders = false;
    bool rulesInDocument = false;
    // Without a document there is no manager, and both flags stay false. The list of folders
    // controls the delete and import entries, and embedding in the document controls sorting.
    if (rules) {
        K2Vector<PMString> folders;
        rules->F_GetAvailableSetList(folders);
        hasFolders = !folders.empty();
        rulesInDocument = rules->EmbedInDocument();
    }
    // Rules selected inside a set count here as well, so editing, duplicating or placing works
    // from either table. A rule selected in both counts once.
    const size_t ruleCount = selection.fRulesIncluded.size();
    const size_t setCount = selection.fRuleSets.size();

    for (int32 i = 0; i < states->Length(); ++i) {
        const ActionID action = states->GetNthAction(i);
        // -1 stands for an action not handled here. Its state is then left alone, while 0 would
        // disable it.
        int16 state = -1;
        auto enable = [&state](bool on) { state = on ? kEnabledAction : 0; };
        // Entries fall into three groups: those that need just a document, those that need a
        // certain number of selected rows, and those whose state the suite alone decides.
        if (action == kRulesActDeleteFolder) enable(doc && hasFolders);
        else if (action == kRulesActCreateFolder || action == kRulesActNewSet || action == kRulesActNothing ||
                 action == kRulesActOpenAnyFile || action == kRulesActImportLibrary ||
                 action == kRulesActImportDocument || action == kRulesActNewScriptRule)
            enable(doc);
        else if (action == kRulesActNewRule) enable(canCreate);
        else if (action == kRulesActDuplicateRule || action == kRulesActEditRule) enable(doc && ruleCount == 1);
        else if (action == kRulesActDuplicateSet) enable(doc && setCount == 1);
        else if (action == kRulesActDeleteRules || action == kRulesActPlace) enable(doc && ruleCount >= 1);
        else if (action == kRulesActDeleteSets) enable(doc && setCount >= 1);
        else if (action == kRulesActRemoveFromSets) enable(doc && !selection.fRulesInSets.empty());
        else if (action == kRulesActApplySet) enable(canApplySet && setCount == 1);
        else if (action == kRulesActDetachSet) enable(canDetachSet);
        else if (action == kRulesActRenameSet) enable(setCount == 1);
        else if (action == kRulesActInspect) enable(canInspect);
        else if (action == kRulesActDetachRule) enable(canDetachRule);
        else if (action == kRulesActPutBack) enable(canPutBack);
        else if (action == kRulesActUpdate || action == kRulesActUpdateToo) enable(hasRules);
        else if (action == kRulesActSort) enable(rulesInDocument);
        else if (action == kRulesActImportFolder) enable(hasFolders);
        else if (action == kRulesActLabels) {
            enable(doc && settings);
            // The entry names what a click would do, not the present state: a display value other
            // than 0 offers to show the labels, 0 offers to hide them.
            if (settings)
                states->SetNthActionName(i, PMString(settings->GetAdornmentDisplay() != 0
                                                         ? "0x53500kTBFormattingRuleShowLabelsKey"
                                                         : "0x53500kTBFormattingRuleHideLabelsKey"));
        } else if (action == kRulesActLock) {
            enable(canUnlock || canLock);
            // If the selection allows both, unlocking is offered. DoAction tests in the same
            // order, and the two must agree or the click would do the opposite of the name.
            if (canUnlock) states->SetNthActionName(i, PMString("0x53500kTBFormattingRulesUnlockKey"));
            else if (canLock) states->SetNthActionName(i, PMString("0x53500kTBFormattingRulesLockKey"));
        } else if (action == kRulesActPopulateOnDrop) {
            // kSelectedAction adds the check mark to an enabled entry, so the setting can be read
            // from the menu.
            state = !doc || !sets ? 0 : sets->ShouldPopulateOnDrop() ? kEnabledAction | kSelectedAction : kEnabledAction;
        } else if (action == kRulesActToggle) {
            state = !doc ? 0 : sToggle ? kEnabledAction | kSelectedAction : kEnabledAction;
        }
        if (state >= 0) states->SetNthActionState(i, state);
    }
}

// Collects the selection and the interfaces afresh rather than relying on an earlier
// UpdateActionStates, since either may have changed in between. The suite's conditions are
// therefore asked again before its actions. The document can be nil: the helpers that receive it
// then find no manager and return.
void TBUIFormattingRulesActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&,
                                                  IPMUnknown* widget)
{
    InterfacePtr<IDocument> document(QueryFrontDocument());
    const TBUIRulesPanelSelection selection = TBUIRulesPanelSelection::Of(widget);
    InterfacePtr<ITBRulesSuite> suite(RulesActQuerySuite());
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    Utils<ITBUIDialogs> dialogs;

    if (action == kRulesActDeleteFolder) {
        RulesActDeleteFolder(document);
    } else if (action == kRulesActCreateFolder) {
        RulesActCreateFolder(widget);
    } else if (action == kRulesActNewRule) {
        if (suite && suite->CanCreateNewRuleFromSelection()) suite->CreateNewRuleFromSelection();
    } else if (action == kRulesActNewSet) {
        if (dialogs && document) dialogs->ShowRuleSetDialog(PMString(), 0);
    } else if (action == kRulesActDuplicateRule) {
        DuplicateRules(document, selection.fRulesIncluded);
    } else if (action == kRulesActDuplicateSet || action == kRulesActRenameSet) {
        // Duplicating and renaming share a dialog and differ only in its last argument, 1 for a
        // duplicate and 0 for a rename. A new set also passes 0, but with an empty name.
        if (dialogs && selection.fRuleSets.size() == 1)
            dialogs->ShowRuleSetDialog(TBUIUntranslated(PMString(selection.fRuleSets[0])),
                                       action == kRulesActDuplicateSet ? 1 : 0);
    } else if (action == kRulesActEditRule) {
        EditRule(document, selection.fRulesIncluded);
    } else if (action == kRulesActDeleteRules) {
        // A rule selected inside a set is only taken out of that set. Deleted are the rules
        // selected in the rules table itself, which is why fRules is passed here and not
        // fRulesIncluded.
        if (!selection.fRulesInSets.empty()) RemoveRulesFromSets(document, selection);
        DeleteRules(document, selection.fRules);
    } else if (action == kRulesActDeleteSets) {
        DeleteRuleSets(document, selection.fRuleSets);
    } else if (action == kRulesActRemoveFromSets) {
        RemoveRulesFromSets(document, selection);
    } else if (action == kRulesActApplySet) {
        if (suite && selection.fRuleSets.size() == 1 && suite->CanApplyRuleSet())
            suite->ApplyRuleSet(selection.fRuleSets[0]);
    } else if (action == kRulesActDetachSet) {
        if (suite && suite->CanDetachRuleSet()) suite->DetachRuleSet();
    } else if (action == kRulesActOpenAnyFile) {
        // Offered for finding a file; nothing is done with the choice.
        SDKFileOpenChooser chooser;
        chooser.AddAllFiles();
        chooser.ShowDialog();
    } else if (action == kRulesActPlace) {
        PlaceRules(document, selection.fRulesIncluded);
    } else if (action == kRulesActInspect) {
        if (dialogs) dialogs->ShowFormattingRulesDialog();
    } else if (action == kRulesActDetachRule) {
        if (suite && suite->CanDetachRule()) suite->DetachRule();
    } else if (action == kRulesActLabels) {
        InterfacePtr<ITBFormattingRulesDocData> settings(document, IID_ITBFORMATTINGRULESDOCDATA);
        // Switches between two values: 0 goes to hidden, anything else to shown, matching the name
        // given to the entry. The change is made by a command of the document's settings.
        if (settings)
            settings->ProcessSetAdornmentDisplayCmd(settings->GetAdornmentDisplay() == 0
                                                        ? ITBFormattingRulesDocData::kRuleLabelsHidden
                                                        : ITBFormattingRulesDocData::kRuleLabelsShown);
    } else if (action == kRulesActPutBack) {
        if (suite && suite->CanPutRulesBack()) suite->PutRulesBack();
    } else if (action == kRulesActUpdate || action == kRulesActUpdateToo) {
        // A rule in text that could not be placed again was told of by its story; the others
        // are told here.
        PMString untold;
        // An alert needs both a failure and a text, so a failure already reported elsewhere isn't
        // announced a second time.
        if (rules && rules->UpdateNamedRules(selection.fRulesIncluded, untold) != kSuccess && !untold.IsEmpty())
            CAlert::ErrorAlert(untold);
    } else if (action == kRulesActLock) {
        if (suite && suite->CanUnlockRules()) suite->UnlockRules();
        else if (suite && suite->CanLockRules()) suite->LockRules();
    } else if (action == kRulesActNewScriptRule) {
        RulesActNewScriptRule(document);
    } else if (action == kRulesActSort) {
        if (rules) rules->ProcessSortByNameCmd();
    } else if (action == kRulesActPopulateOnDrop) {
        // The new value is the opposite of the one read now, and it is set through the document's
        // set manager.
        if (sets) sets->ProcessSetPopulateOnDragNDropCmd(sets->ShouldPopulateOnDrop() ? kFalse : kTrue);
    } else if (action == kRulesActToggle) {
        sToggle = sToggle ? kFalse : kTrue;
    } else if (action == kRulesActImportFolder) {
        RulesActImportFromFolder(document);
    } else if (action == kRulesActImportLibrary) {
        PMString message;
        // The document is tested here because the import takes its reference without a check of
        // its own. False with an empty message means the user cancelled or there is nothing to
        // tell.
        if (document && !RulesActImportFromLibrary(document, message) && !message.empty()) CAlert::ErrorAlert(message);
    } else if (action == kRulesActImportDocument) {
        RulesActImportFromDocument(document);
    }
}
