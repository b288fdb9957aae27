/*
 * Listens to a document's commands and to changes on its workspace, and adds the adornments that
 * newly tagged or ruled items need. AutoAttach subscribes to both subjects and AutoDetach undoes
 * it. Update filters each message by protocol, change, command state and class, then hands the
 * command to one handler. The handlers read the command's item list, go from frames to stories and
 * back where needed, and end in EnsureAdornment, which adds nothing twice.
 */
#include "TBUIDocObserver.h"

#include "ITBAppliedRuleSet.h"
#include "ITBCommands.h"
#include "TBID.h"
#include "TBUIFrameTagAdornment.h"
#include "TBUIID.h"
#include "commands/CommandsIDs.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IDocument.h"
#include "layout/IFrameList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemAdornmentList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "text/ITextModel.h"

REGISTER_IMPLEMENTATION(TBUIDocObserver, kTBUIDocObserverImpl)

namespace {

// The host's command that threads two text frames announces them with this change.
constexpr MessageID kDocObserverFramesLinkedChange{0x213};

// The list still belongs to the command, so it may be used only while the command is alive.
const UIDList* DocObserverItems(ICommand* command)
{
    return command ? command->GetItemList() : nullptr;
}

// The story a text frame (its graphic frame or its multi-column item) shows.
UIDRef DocObserverStoryOf(const UIDRef& item)
{
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    // An item with no graphic frame data, or with no text content, is tried as the multi-column
    // item itself. If that fails too, the result is an empty reference.
    const UIDRef columns =
        frame && frame->GetTextContentUID().IsValid() ? UIDRef(item.GetDataBase(), frame->GetTextContentUID()) : item;
    InterfacePtr<IMultiColumnTextFrame> text(columns, IID_IMULTICOLUMNTEXTFRAME);
    return text ? text->GetTextModelRef() : UIDRef();
}

// The graphic frame that holds a story's text frame (its multi-column item).
UIDRef DocObserverFrameHolding(const UIDRef& columns)
{
    // Looks at the direct parent only. When that is not a graphic frame the result has no
    // database, which callers test for.
    InterfacePtr<IHierarchy> hierarchy(columns, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
    InterfacePtr<IGraphicFrameData> frame(parent, IID_IGRAPHICFRAMEDATA);
    return frame ? ::GetUIDRef(parent) : UIDRef();
}

// An interface with an empty name counts as no rule set, so having the interface alone is not
// enough.
bool DocObserverHasRuleSet(const UIDRef& story)
{
    InterfacePtr<ITBAppliedRuleSet> ruleSet(story, IID_ITBAPPLIEDRULESET);
    return ruleSet && ruleSet->GetRuleSetName().Length() > 0;
}

}  // namespace

TBUIDocObserver::TBUIDocObserver(IPMUnknown* boss) : CObserver(boss, IID_ITBUIDOCOBSERVER) {}

void TBUIDocObserver::AutoAttach()
{
    CObserver::AutoAttach();
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    // Attaching a second time would deliver each message twice, so an observer that is already
    // attached leaves here.
    if (!subject || subject->IsAttached(this, IID_ICOMMANDMGR, GetAttachIID())) return;
    // Commands done on the document, with the command; and the rule changes the model
    // announces on the document's workspace, where a rule set's application is told.
    subject->AttachObserver(this, IID_ICOMMANDMGR, GetAttachIID());
    InterfacePtr<IDocument> document(this, IID_IDOCUMENT);
    InterfacePtr<ISubject> workspace(document ? document->GetDocWorkSpace() : UIDRef(), IID_ISUBJECT);
    // The same attach ID is used on both subjects, and AutoDetach must name the same protocol and
    // ID to undo this.
    if (workspace) workspace->AttachObserver(this, IID_IPAGEITEMCHANGE_PROTOCOL, GetAttachIID());
}

void TBUIDocObserver::AutoDetach()
{
    CObserver::AutoDetach();
    // Done before the early return below, so the kept labels of this database are dropped even
    // when the observer was not attached.
    TBUIFrameTagAdornment::ForgetLabels(::GetDataBase(this));
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (!subject || !subject->IsAttached(this, IID_ICOMMANDMGR, GetAttachIID())) return;
    subject->DetachObserver(this, IID_ICOMMANDMGR, GetAttachIID());
    InterfacePtr<IDocument> document(this, IID_IDOCUMENT);
    InterfacePtr<ISubject> workspace(document ? document->GetDocWorkSpace() : UIDRef(), IID_ISUBJECT);
    if (workspace) workspace->DetachObserver(this, IID_IPAGEITEMCHANGE_PROTOCOL, GetAttachIID());
}

void TBUIDocObserver::Update(MessageID change, ISubject*, PMIID protocol, void* changedBy)
{
    // The cast checks nothing, and on the page-item protocol the pointer need not be a command. It
    // must therefore not be used until the protocol and change tests have passed.
    auto* command = static_cast<ICommand*>(changedBy);
    if (!command) return;
    if (protocol == IID_ICOMMANDMGR) {
        // Only the message sent after a command is done counts; the other command messages add no
        // adornments.
        if (change != kAfterDoMessage) return;
        // A command that did not complete has set nothing to show.
        if (command->GetCommandState() != ICommand::kDone) return;
        const ClassID cls = ::GetClass(command);
        if (cls == kTBSetPageItemDataCmdBoss)
            OnPageItemDataSet(command);
        else if (cls == kTBSetRulePageItemDataCmdBoss)
            OnRuleDataSet(command);
        else if (cls == kThreadTextFrameCmdBoss)
            OnFrameThreaded(command);
        return;
    }
    // Other page-item changes come from other senders (a rules manager telling that a folder's
    // rule changed): only these two are told by a command.
    if (change != kTBRuleContentSetMsg && change != kDocObserverFramesLinkedChange) return;
    if (command->GetCommandState() != ICommand::kDone) return;
    // The model tells a rule set's application as a rule content change: its command's
    // class tells it from the others.
    if (change == kTBRuleContentSetMsg && ::GetClass(command) == kTBFormattingRulesSetAppliedRuleSetCmdBoss)
        OnAppliedRuleSetSet(command);
    else if (change == kDocObserverFramesLinkedChange)
        OnFramesLinked(command);
}

// Acts only on commands with exactly one item; an empty or longer list is ignored.
void TBUIDocObserver::OnPageItemDataSet(ICommand* command)
{
    const UIDList* items = DocObserverItems(command);
    if (items && items->Length() == 1) EnsureFrameTagAdornment(items->GetRef(0));
}

void TBUIDocObserver::OnRuleDataSet(ICommand* command)
{
    const UIDList* items = DocObserverItems(command);
    if (items && items->Length() == 1) EnsurePageItemRuleAdornment(items->GetRef(0));
}

// The single item here is the story, not a frame, so the label has to be spread over the story's
// frames.
void TBUIDocObserver::OnAppliedRuleSetSet(ICommand* command)
{
    const UIDList* items = DocObserverItems(command);
    if (items && items->Length() == 1) AddStoryRuleAdornmentToFrames(items->GetRef(0));
}

void TBUIDocObserver::OnFramesLinked(ICommand* command)
{
    const UIDList* items = DocObserverItems(command);
    // Linking names two frames, and any other count is ignored.
    if (!items || items->Length() != 2) return;
    const UIDRef first = DocObserverStoryOf(items->GetRef(0));
    const UIDRef second = DocObserverStoryOf(items->GetRef(1));
    // Both frames must lead to a story, but only the first one's rule set is tested, and the
    // labels are then spread through that story's frame list.
    if (!first.GetDataBase() || !second.GetDataBase() || !DocObserverHasRuleSet(first)) return;
    AddStoryRuleAdornmentToFrames(first);
}

void TBUIDocObserver::OnFrameThreaded(ICommand* command)
{
    // A frame that joins a story with a rule set shows its label, as the story's other
    // frames do; a story without one gives it nothing to show.
    const UIDList* items = DocObserverItems(command);
    // Unlike linking, this command is expected to name one frame, whose story is looked up after
    // the threading is done.
    if (!items || items->Length() != 1) return;
    const UIDRef story = DocObserverStoryOf(items->GetRef(0));
    if (DocObserverHasRuleSet(story)) AddStoryRuleAdornmentToFrames(story);
}

// Safe to repeat for a story whose frames partly have the label: only those without it get one.
void TBUIDocObserver::AddStoryRuleAdornmentToFrames(const UIDRef& story)
{
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    InterfacePtr<IFrameList> frames(model ? model->QueryFrameList() : nullptr);
    if (!frames) return;
    IDataBase* db = story.GetDataBase();
    for (int32 i = 0; i < frames->GetFrameCount(); ++i) {
        // The frame list holds multi-column items, whereas the adornment belongs on the graphic
        // frame around each. Items without such a parent are skipped.
        const UIDRef frame = DocObserverFrameHolding(UIDRef(db, frames->GetNthFrameUID(i)));
        if (frame.GetDataBase()) EnsureStoryRuleAdornment(frame);
    }
}

bool16 TBUIDocObserver::EnsureFrameTagAdornment(const UIDRef& item)
{
    return EnsureAdornment(item, kTBUIFrameTagAdornmentBoss);
}

bool16 TBUIDocObserver::EnsureStoryRuleAdornment(const UIDRef& item)
{
    return EnsureAdornment(item, kTBUIFormattingRulesStoryAdornmentBoss);
}

bool16 TBUIDocObserver::EnsurePageItemRuleAdornment(const UIDRef& item)
{
    return EnsureAdornment(item, kTBUIFormattingRulesPageItemAdornmentBoss);
}

// An item without an adornment list answers false, so EnsureAdornment still tries to add one.
bool16 TBUIDocObserver::HasAdornmentOfClass(const UIDRef& item, ClassID adornment)
{
    InterfacePtr<IPageItemAdornmentList> list(item, IID_IPAGEITEMADORNMENTLIST);
    return list && list->HasAdornment(adornment);
}

bool16 TBUIDocObserver::EnsureAdornment(const UIDRef& item, ClassID adornment)
{
    // Already having the adornment counts as success, and no further command is run.
    if (HasAdornmentOfClass(item, adornment)) return kTrue;
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> add(commands ? commands->QueryAddPageItemAdornmentCmd(item, adornment) : nullptr);
    // Reached with null when the command utility is missing or gives no command; the item is left
    // as it was.
    if (!add) return kFalse;
    return commands->ProcessCommand(add, 0, nullptr) == kSuccess;
}
