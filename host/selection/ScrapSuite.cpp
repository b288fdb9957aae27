// The scrap suite of a selection (IScrapSuite): copy, paste and clear by the kind of what
// is selected, through the session's clipboard and the document's own commands.

#include "selection/IClipboardController.h"
#include "selection/IScrapSuite.h"
#include "selection/ISelectionManager.h"

#include "commands/CmdUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

namespace {

InterfacePtr<IClipboardController> QueryClipboard()
{
    return InterfacePtr<IClipboardController>(GetExecutionContextSession(), IID_ICLIPBOARDCONTROLLER);
}

class ScrapSuite : public CPMUnknown<IScrapSuite> {
public:
    explicit ScrapSuite(IPMUnknown* boss) : CPMUnknown<IScrapSuite>(boss) {}

    // A caret has no text to copy, so a text selection needs a non-empty range. A table selection
    // always qualifies, since it exists only while at least one of its cells does.
    bool16 CanCopy() const override
    {
        InterfacePtr<ISelectionManager> selection(this, IID_ISELECTIONMANAGER);
        if (!selection || !QueryClipboard()) return kFalse;
        const auto kind = selection->GetSelectionKind();
        return (kind == ISelectionManager::kTextSelection && !selection->GetTextRange().IsEmpty()) ||
               kind == ISelectionManager::kTableSelection;
    }

    ErrorCode Copy() override
    {
        // Besides the kind, this establishes that the selection and the clipboard exist, so
        // neither is checked again below.
        if (!CanCopy()) return kFailure;
        InterfacePtr<ISelectionManager> selection(this, IID_ISELECTIONMANAGER);
        auto clipboard = QueryClipboard();
        if (selection->GetSelectionKind() == ISelectionManager::kTableSelection)
            return clipboard->CopyTable(selection->GetTable(), selection->GetCells());
        const RangeData range = selection->GetTextRange();
        return clipboard->CopyText(selection->GetStory(), range.Start(), range.Length());
    }

    // Unlike copying, a caret is enough here: an empty range is simply an insertion point.
    bool16 CanPaste() const override
    {
        InterfacePtr<ISelectionManager> selection(this, IID_ISELECTIONMANAGER);
        auto clipboard = QueryClipboard();
        InterfacePtr<IClipboardScrapHandler> held(clipboard ? clipboard->QueryActiveScrapHandler() : nullptr);
        return selection && held && !held->IsEmpty() &&
               selection->GetSelectionKind() == ISelectionManager::kTextSelection;
    }

    ErrorCode Paste() override
    {
        if (!CanPaste()) return kFailure;
        InterfacePtr<ISelectionManager> selection(this, IID_ISELECTIONMANAGER);
        // Story and range are copied before anything is edited, because the selection moves its
        // own range as the text changes.
        const UIDRef story = selection->GetStory();
        const RangeData range = selection->GetTextRange();
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        // Checked before the sequence begins, so this early return leaves none open.
        if (!text) return kFailure;
        // One step; a paste that fails gives the replaced text back.
        IAbortableCmdSeq* step = CmdUtils::BeginAbortableCmdSeq();
        if (step) step->SetName(PMString("Paste", PMString::kDontTranslateDuringCall));
        // The length the primary thread will have once the selected text is gone and nothing is
        // pasted yet.
        const int32 before = text->GetPrimaryStoryThreadSpan() - range.Length();
        // A caret skips the deletion, and a failed deletion skips the paste. The start of the
        // range is still the right place afterwards, since the deletion begins there.
        if ((!range.IsEmpty() && DeleteText(story, range) != kSuccess) ||
            QueryClipboard()->PasteText(story, range.Start()) != kSuccess) {
            CmdUtils::AbortCommandSequence(step);
            return kFailure;
        }
        CmdUtils::EndCommandSequence(step);
        // The growth since then is the pasted length. With a span of 20 and the range 5 to 8,
        // before is 17; pasting 4 characters makes the span 21, so the caret lands at 5 + 21 - 17
        // = 9, just after them.
        const int32 caret = range.Start() + text->GetPrimaryStoryThreadSpan() - before;
        selection->SelectText(story, RangeData(caret, caret));
        return kSuccess;
    }

    // Takes text ranges and page items. Table cells can be copied but not cleared, so Clear
    // returns kFailure for them.
    bool16 CanClear() const override
    {
        InterfacePtr<ISelectionManager> selection(this, IID_ISELECTIONMANAGER);
        if (!selection) return kFalse;
        const auto kind = selection->GetSelectionKind();
        return (kind == ISelectionManager::kTextSelection && !selection->GetTextRange().IsEmpty()) ||
               (kind == ISelectionManager::kLayoutSelection && !selection->GetSelectedItems().IsEmpty());
    }

    ErrorCode Clear() override
    {
        if (!CanClear()) return kFailure;
        InterfacePtr<ISelectionManager> selection(this, IID_ISELECTIONMANAGER);
        // CanClear lets two kinds through, so whatever isn't text here is a non-empty list of page
        // items.
        if (selection->GetSelectionKind() == ISelectionManager::kTextSelection)
            return DeleteText(selection->GetStory(), selection->GetTextRange());
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(selection->GetSelectedItems()));
        return remove ? CmdUtils::ProcessCommand(remove) : kFailure;
    }

private:
    // Deletes through a command of the story, so inside Paste it falls within the open sequence.
    // Reports kFailure when the story has no command interface or gives no command.
    static ErrorCode DeleteText(const UIDRef& story, const RangeData& range)
    {
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> remove(commands ? commands->DeleteCmd(range.Start(), range.Length()) : nullptr);
        return remove ? CmdUtils::ProcessCommand(remove) : kFailure;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ScrapSuite, kScrapSuiteImpl)
