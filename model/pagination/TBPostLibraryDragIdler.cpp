/*
 * Fills dropped page items with data from a selection tree, in a single run whose outcome is left
 * in fMessage. Both Process overloads end in Run, which keeps the items that still exist, picks
 * the boxes and the tree node to use, fetches images, and hands each box to ProcessBox inside one
 * command sequence. The wrapper and project are held by counted references from construction to
 * destruction, because the run may come long after the drop. Refusals return early with a message,
 * while a TBError thrown on the way is turned into one by Process.
 */
#include "TBPostLibraryDragIdler.h"

#include "ITBImageURLCaching.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBRuleFacade.h"
#include "ITBRuleSetFacade.h"
#include "ITBRuleSetUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"
#include "user/TaskProgressBar.h"

#include <vector>

namespace {

constexpr PMIID kGraphicFrameDataIID{0x16CD};

// The text is translated here and then marked untranslatable, so that showing it later does not
// look it up as a key again.
PMString Translated(const char* key)
{
    PMString text(key);
    text.Translate();
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

TBPostLibraryDragIdler::TBPostLibraryDragIdler(const UIDList& items, ITBProductGroupWrapper* wrapper,
                                               const UIDRef& target)
    : fItems(items), fWrapper(wrapper)
{
    if (fWrapper) fWrapper->AddRef();
    InterfacePtr<ITBProject> project(target, IID_ITBPROJECT);
    // forget() hands over the reference the query obtained, so the destructor's Release balances
    // it. The fallback pointer below is only borrowed from the wrapper and needs its own AddRef
    // for the same reason.
    fProject = project.forget();
    // A target that is no data source: the selection's own data source stands in.
    if (!fProject && fWrapper && fWrapper->GetRootProject()) {
        fProject = fWrapper->GetRootProject();
        fProject->AddRef();
    }
}

TBPostLibraryDragIdler::~TBPostLibraryDragIdler()
{
    if (fWrapper) fWrapper->Release();
    if (fProject) fProject->Release();
}

bool16 TBPostLibraryDragIdler::Process(PMString& messages)
{
    // While fReported is set, Run and the catch block leave their message in fMessage instead of
    // raising an alert. It is cleared again afterwards, so a later plain Process() alerts as
    // usual.
    fReported = true;
    fMessage.Clear();
    const bool16 result = Process();
    messages = fMessage;
    fReported = false;
    return result;
}

bool16 TBPostLibraryDragIdler::Process()
{
    try {
        Run();
    } catch (const TBError& error) {
        fMessage = error.GetErrorText();
        fMessage.SetTranslatable(kFalse);
        if (!fReported) CAlert::ErrorAlert(fMessage);
    }
    // Also reached after a caught error: the answer means the work is finished, not that it
    // succeeded, so a failing drop is not run again.
    return kTrue;
}

// Climbs the hierarchy from the item and remembers the last frame or group met, so the outermost
// one wins. For a frame inside a group inside another group, the outer group is returned. An item
// with no such ancestor, and none itself, comes back unchanged.
UIDRef TBPostLibraryDragIdler::FindDropTarget(const UIDRef& item)
{
    UIDRef target = item;
    UIDRef current = item;
    for (;;) {
        if (InterfacePtr<IPMUnknown>(current, kGraphicFrameDataIID) || IsGroupBox(current)) target = current;
        InterfacePtr<IHierarchy> hierarchy(current, IID_IHIERARCHY);
        if (!hierarchy) break;
        const UIDRef parent(current.GetDataBase(), hierarchy->GetParentUID());
        if (parent == UIDRef::gNull || !parent.GetUID().IsValid()) break;
        // A parent without a hierarchy cannot be climbed through, so the walk stops before
        // stepping onto it.
        if (!InterfacePtr<IHierarchy>(parent, IID_IHIERARCHY)) break;
        current = parent;
    }
    return target;
}

bool16 TBPostLibraryDragIdler::IsGroupBox(const UIDRef& item)
{
    Utils<IPageItemTypeUtils> types;
    return types && types->IsGroup(item) ? kTrue : kFalse;
}

// Returns the lowest node covering the selected descendants, or null when none is selected; the
// selection of the node passed in is not looked at. If groups A and B each hold one selected child
// of type 0, the recursion yields A and B, and their parent is returned because two branches
// matched. If only A's child is selected, A is returned.
ITBProductGroupWrapper* TBPostLibraryDragIdler::FindStartPointInProductGroupWrapper(ITBProductGroupWrapper* wrapper)
{
    if (!wrapper) return nullptr;
    ITBProductGroupWrapper* found = nullptr;
    for (int32 i = 0; i < wrapper->Length(); ++i) {
        ITBProductGroupWrapper* child = wrapper->GetByIndex(static_cast<uint32>(i));
        if (!child) continue;
        if (child->GetSelected() == 1) {
            // A second hit means no single child covers the selection, so this node is the answer
            // and the remaining children need no visit.
            if (found) return wrapper;
            const int32 type = child->GetType();
            // A selected child of type 0 or 3 is represented by its parent; a child of another
            // type can be the start itself.
            found = type == 0 || type == 3 ? wrapper : child;
        }
        if (ITBProductGroupWrapper* start = FindStartPointInProductGroupWrapper(child)) {
            if (found) return wrapper;
            found = start;
        }
    }
    return found;
}

bool16 TBPostLibraryDragIdler::IsRelationalDataSource() const
{
    InterfacePtr<ITBProjectHighLevel> highLevel(fProject, IID_ITBPROJECTHIGHLEVEL);
    return highLevel && highLevel->CountSubProjects() > 0 ? kTrue : kFalse;
}

// One box with a rule set or a rule is enough for a yes. Just the listed boxes are asked, not the
// items nested in them.
bool16 TBPostLibraryDragIdler::HasRuleOrRuleSetBoxes(const UIDList& boxes)
{
    Utils<ITBRuleSetUtils> ruleSets;
    for (int32 i = 0; i < boxes.Length(); ++i) {
        const UIDRef box = boxes.GetRef(i);
        if (ruleSets && !ruleSets->GetRuleSetAppliedToSpline(box).empty()) return kTrue;
        InterfacePtr<ITBRuleFacade> rule(box, IID_ITBRULEFACADE);
        if (rule && !rule->GetAppliedRule().empty()) return kTrue;
    }
    return kFalse;
}

void TBPostLibraryDragIdler::ProcessBox(const UIDRef& box, ITBProductGroupWrapper* wrapper)
{
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!style || !wrapper) return;
    style->Initialise(UIDList(box), wrapper, ITBProductStyle::eUsageContext(0), ITBProductStyle::eProcessFlags(47),
                      kFalse, ITBProductStyle::eMergeType(0));
    PMString message;
    // A failure returned here does not throw, so the remaining boxes are still processed. Each
    // failure with a text replaces fMessage, leaving the last one for GetMessage.
    if (style->PopulateAndApplyPaginationRules(&message) != kSuccess && !message.IsEmpty()) {
        fMessage = message;
        fMessage.SetTranslatable(kFalse);
        CAlert::ErrorAlert(fMessage);
    }
}

bool16 TBPostLibraryDragIdler::Run()
{
    IDataBase* db = fItems.GetDataBase();
    // The document may have closed since the drop, its database with it: asked first, as
    // the host asks, and the drop's work dropped with a word to the user.
    if (!DBUtils::IsValidDataBase(db)) {
        fMessage = Translated("0x53500kTBLibraryDropDocumentClosedKey");
        if (!fReported) CAlert::WarningAlert(fMessage);
        return kTrue;
    }
    // The items may have gone since the drop.
    UIDList boxes(db);
    // The surviving items go into a separate list, and fItems stays as dropped. Later tests on
    // fItems.Length() therefore ask how many items were dropped, not how many are left.
    for (int32 i = 0; db && i < fItems.Length(); ++i)
        if (db->IsValidUID(fItems[i])) boxes.Append(fItems[i]);
    if (boxes.IsEmpty() || !fWrapper || !fProject) return kTrue;
    // Climbing is for a lone drop. If two items were dropped and one has since gone, the survivor
    // is populated as it stands.
    if (fItems.Length() == 1) boxes = UIDList(FindDropTarget(boxes.GetRef(0)));

    if (IsRelationalDataSource() && HasRuleOrRuleSetBoxes(boxes)) {
        fMessage = Translated("0x53500kTBFormattingRulesDoNotSupportRelational");
        // Queued, nobody else would tell the user why nothing was populated.
        if (!fReported) CAlert::ErrorAlert(fMessage);
        return kTrue;
    }
    ITBProductGroupWrapper* start = FindStartPointInProductGroupWrapper(fWrapper);
    // Nothing below the top is marked as selected, so the whole tree is used.
    if (!start) start = fWrapper;

    Utils<ITBImageURLCaching> images;
    if (images) {
        images->BeginSession();
        // Images are collected from the start node, not the whole wrapper, and fetched before the
        // command sequence opens, so they are at hand when the boxes are populated.
        images->BuildListOfUniqueImageURLs(start, fProject);
        images->DownloadImages(images->ShouldDownloadURLBasedImageContent(fProject));
        images->EndSession(kFalse, kTrue);
    }
    InterfacePtr<ITBProjectHighLevel> highLevel(fProject, IID_ITBPROJECTHIGHLEVEL);
    // Taken before population so that a changed value afterwards shows that records were modified
    // and the project needs saving.
    const uint32 before = highLevel ? highLevel->GetMaximumTimeStamp() : 0;

    TaskProgressBar progress(PMString("0x53500kTBPopulatingKey"), 1);
    progress.DoTask(PMString("0x53500kTBPopulatingKey"));
    {
        // A throw on the way takes back what the drop's population did so far.
        TBAbortableCmdSequenceContext sequence(1);
        sequence.SetName(PMString("0x53500kTBPopulateLibraryKey"));
        // Distribution needs a lone dropped item that resolved to a group and a start node with at
        // least two children to share out.
        const bool distribute = IsShiftKeyPressed() && start->Length() > 1 && fItems.Length() == 1 &&
                                IsGroupBox(boxes.GetRef(0));
        if (distribute) {
            // Each group of the dropped group takes the next part of the selection; the
            // other items of the group take all of it.
            std::vector<UIDRef> children;
            InterfacePtr<IHierarchy> group(boxes.GetRef(0), IID_IHIERARCHY);
            // The child UIDs are copied first, so that populating one child cannot disturb the
            // walk over the group.
            for (int32 i = 0; group && i < group->GetChildCount(); ++i)
                children.emplace_back(db, group->GetChildUID(i));
            int32 next = 0;
            for (const UIDRef& child : children) {
                if (!IsGroupBox(child)) {
                    ProcessBox(child, start);
                } else if (next < start->Length()) {
                    // Only nested groups advance next. With three parts and the children group,
                    // text frame, group, group, group, the groups take parts 0, 1 and 2, the text
                    // frame gets the whole start node, and the fourth group is left as it was.
                    ProcessBox(child, start->GetByIndex(static_cast<uint32>(next++)));
                }
            }
            sequence.SetState(0);
            return kTrue;
        }
        for (int32 i = 0; i < boxes.Length(); ++i) ProcessBox(boxes.GetRef(i), start);
        // Reached only when no box threw. The sequence closes with this block, before the save and
        // the script events.
        sequence.SetState(0);
    }
    if (highLevel && highLevel->GetMaximumTimeStamp() != before) {
        PMString saved;
        fProject->Save(1, saved, 0);
    }
    InterfacePtr<IDocument> document(db, db->GetRootUID(), IID_IDOCUMENT);
    UIDRef root(db, db->GetRootUID());
    fProject->ExecuteScriptEvent(PMString("PostDropOnDocument"), nullptr, nullptr, &root, document.get(), nullptr,
                                 nullptr);
    // Comes after the document-wide event, so scripts see one event for the drop and then one for
    // each item with a rule set.
    ActionDropOnRuleScriptEvent();
    return kTrue;
}

void TBPostLibraryDragIdler::ActionDropOnRuleScriptEvent() const
{
    IDataBase* db = fItems.GetDataBase();
    if (!db) return;
    InterfacePtr<IDocument> document(db, db->GetRootUID(), IID_IDOCUMENT);
    if (!document) return;
    Utils<ITBRuleSetUtils> ruleSets;
    for (int32 i = 0; i < fItems.Length(); ++i) {
        // Checked again because population or the script run just before may have deleted items.
        // The same holds between turns of this loop, since each event can run a script.
        if (!db->IsValidUID(fItems[i])) continue;
        UIDRef item = fItems.GetRef(i);
        // The rule set is applied to a frame's story, not to the dropped frame itself.
        InterfacePtr<ITBRuleSetFacade> rules(item, IID_ITBRULESETFACADE);
        // When the item offers the facade, its answer is final; the lookup through the utilities
        // is used only without one.
        const bool applied = rules ? !rules->GetAppliedRuleSet().empty()
                                   : ruleSets && !ruleSets->GetRuleSetAppliedToSpline(item).empty();
        if (!applied) continue;
        fProject->ExecuteScriptEvent(PMString("PostDropOnRuleSet"), nullptr, nullptr, &item, document.get(), fWrapper,
                                     nullptr);
    }
}
