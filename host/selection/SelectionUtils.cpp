// The selection utilities on the utility boss, and the text that describes a selection.

#include "DocumentSelection.h"
#include "SelectionManager.h"

#include "selection/ISelectionUtils.h"

#include "base/MemoryStream.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "libraries/ILibraryAsset.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "snippets/ISnippetImport.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/HeadlessUser.h"

#include <boost/make_shared.hpp>

#include <sstream>

namespace {

// The selection holder of an open document's root, or of the session for none.
InterfacePtr<IDocumentSelection> QuerySelectionHolder(IDataBase* db)
{
    // Null stands for the application here, so a caller that needs a document must test its
    // database before coming this way.
    if (!db) return InterfacePtr<IDocumentSelection>(GetExecutionContextSession(), IID_IDOCUMENTSELECTION);
    // A closed document gives an empty pointer before its root is touched; callers have to test
    // the holder.
    if (!DocumentManager::Get().IsOpen(db)) return InterfacePtr<IDocumentSelection>();
    return InterfacePtr<IDocumentSelection>(db, db->GetRootUID(), IID_IDOCUMENTSELECTION);
}

// Passes true, so a selection is made where the holder has none yet. The result is empty only if
// there is no holder or the holder gives none.
InterfacePtr<ISelectionManager> QueryViewSelection(IDataBase* db)
{
    InterfacePtr<IDocumentSelection> holder(QuerySelectionHolder(db));
    return InterfacePtr<ISelectionManager>(holder ? holder->QuerySelection(true) : nullptr);
}

// Steps go to the session's record whichever document is in front, so their order across documents
// is kept. Without a session holder the step is dropped.
void RecordViewStep(const std::string& step)
{
    InterfacePtr<IDocumentSelection> session(QuerySelectionHolder(nullptr));
    if (session) session->GetViewRecord().push_back(step);
}

// The selecting methods share one pattern: find the selection of the target's own document, let it
// accept or refuse, and bring that document to the front only on success. The methods without a
// target work on the front document's selection. The User methods also record what the user did.
class SelectionUtils : public CPMUnknown<ISelectionUtils> {
public:
    explicit SelectionUtils(IPMUnknown* boss) : CPMUnknown<ISelectionUtils>(boss) {}

    // When the front document has no database this becomes the session's selection, through the
    // null case of QuerySelectionHolder.
    ISelectionManager* QueryActiveSelection() const override
    {
        const UIDRef front = DocumentManager::Get().GetFrontDocument();
        return QueryViewSelection(front.GetDataBase()).forget();
    }

    // Unlike QueryActiveSelection this never falls back to the session: a null database, or a UID
    // that is not the document's root, gives null. With `make` false the holder is asked not to
    // create a selection.
    ISelectionManager* QuerySelection(const UIDRef& document, bool16 make) const override
    {
        IDataBase* db = document.GetDataBase();
        if (!db || document.GetUID() != db->GetRootUID()) return nullptr;
        InterfacePtr<IDocumentSelection> holder(QuerySelectionHolder(db));
        return holder ? holder->QuerySelection(make != kFalse) : nullptr;
    }

    // Asks the abstract selection boss, so it reaches the interfaces aggregated there, such as
    // IID_ITEXTSELECTIONSUITE. The caller owns the reference.
    IPMUnknown* QueryActiveSuite(PMIID iid) const override
    {
        InterfacePtr<ISelectionManager> selection(QueryActiveSelection());
        return selection ? selection->QueryInterface(iid) : nullptr;
    }

    // Turns a length into an end index: start 5 and length 3 select [5, 8).
    bool16 SelectText(const UIDRef& story, int32 start, int32 length) override
    {
        return SelectTextBetweenIndices(story, start, start + length);
    }

    bool16 SelectTextBetweenIndices(const UIDRef& story, int32 first, int32 second) override
    {
        InterfacePtr<ISelectionManager> selection(QueryViewSelection(story.GetDataBase()));
        // The database test matters although a selection was found: for a null database
        // QueryViewSelection returns the session's selection, which must not take the text.
        if (!story.GetDataBase() || !selection || !selection->SelectText(story, RangeData(first, second)))
            return kFalse;
        // Comes after the selection has accepted, so a refused range leaves the front document as
        // it was.
        BringToFront(story.GetDataBase());
        return kTrue;
    }

    bool16 SelectItems(const UIDList& items) override
    {
        InterfacePtr<ISelectionManager> selection(QueryViewSelection(items.GetDataBase()));
        // A list without a database is refused here for the same reason as in
        // SelectTextBetweenIndices; whether an empty list is accepted is left to the selection
        // manager.
        if (!items.GetDataBase() || !selection || !selection->SelectItems(items)) return kFalse;
        BringToFront(items.GetDataBase());
        return kTrue;
    }

    bool16 SelectCells(const UIDRef& table, const GridArea& cells) override
    {
        InterfacePtr<ISelectionManager> selection(QueryViewSelection(table.GetDataBase()));
        if (!table.GetDataBase() || !selection || !selection->SelectCells(table, cells)) return kFalse;
        BringToFront(table.GetDataBase());
        return kTrue;
    }

    // Clears the front document's selection only; those of other open documents stay.
    void DeselectAll() override
    {
        InterfacePtr<ISelectionManager> selection(QueryActiveSelection());
        if (selection) selection->Deselect();
    }

    // Reads the text and records the event before selecting, so the record holds the attempt even
    // when SelectText then refuses it. Story 12, start 3 and length 4 are recorded as "story 12
    // [3, 7)".
    bool16 UserSelectsText(const UIDRef& story, int32 start, int32 length) override
    {
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        UserEvent event;
        event.fKind = UserEventKind::kSelection;
        event.fAction = "text";
        // A story that does not answer is recorded with empty text rather than skipped.
        event.fText = text ? PMString(text->GetText(start, length)) : PMString();
        std::ostringstream where;
        where << "story " << story.GetUID().Get() << " [" << start << ", " << start + length << ")";
        event.fDetail = where.str();
        HeadlessUser::Get().Record(std::move(event));
        return SelectText(story, start, length);
    }

    // Replaces the selected range with `text` and leaves a caret behind it. With [5, 8) selected,
    // typing "ab" replaces three characters and puts the caret at 7; an empty range makes it a
    // plain insertion.
    ErrorCode UserTypes(const PMString& text) override
    {
        InterfacePtr<ISelectionManager> selection(QueryActiveSelection());
        if (!selection || selection->GetSelectionKind() != ISelectionManager::kTextSelection) return kFailure;
        // Story and range are taken before the command runs, because the edit moves the
        // selection's own range; the caret below is counted from this old start.
        const UIDRef story = selection->GetStory();
        const RangeData range = selection->GetTextRange();
        UserEvent event;
        event.fKind = UserEventKind::kSelection;
        event.fAction = "typed";
        event.fText = text;
        std::ostringstream where;
        where << "story " << story.GetUID().Get() << " [" << range.Start() << ", " << range.End() << ")";
        event.fDetail = where.str();
        // Recorded ahead of the command, so typing that fails later is in the record too.
        HeadlessUser::Get().Record(std::move(event));
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        if (!commands) return kFailure;
        InterfacePtr<ICommand> replace(
            commands->ReplaceCmd(range.Start(), range.Length(), boost::make_shared<WideString>(WideString(text))));
        if (!replace) return kFailure;
        replace->SetName(PMString("Typing", PMString::kDontTranslateDuringCall));
        const ErrorCode result = CmdUtils::ProcessCommand(replace);
        if (result != kSuccess) return result;
        // Counted in the units of the WideString, the form in which the text was inserted, not in
        // those of the PMString.
        const int32 caret = range.Start() + static_cast<int32>(WideString(text).Length());
        selection->SelectText(story, RangeData(caret, caret));
        return kSuccess;
    }

    // Imports the asset's snippet under `parent` at `where` and selects what arrived. `dropped`
    // may be null and is written only on success.
    ErrorCode DropLibraryAsset(ILibraryAsset* asset, const UIDRef& parent, const PMPoint& where,
                               UIDList* dropped) override
    {
        Utils<ISnippetImport> import;
        if (!asset || !import || !parent.GetDataBase()) return kFailure;
        MemoryStream stream(asset->GetData());
        // Made on the parent's database, which SelectItems later uses to find the selection.
        UIDList items(parent.GetDataBase());
        const ErrorCode result =
            import->ImportFromStream(&stream, parent, kSnippetImportPolicy, nullptr, &where, &items);
        if (result != kSuccess) return result;
        // The answer is ignored on purpose of the return value: the items are in the document by
        // now, so the import counts as a success even if they cannot be selected.
        SelectItems(items);
        if (dropped) *dropped = items;
        return kSuccess;
    }

    // No tool changes here; the request is only noted in the view record.
    bool16 SetTextToolMode() override
    {
        RecordViewStep("text tool");
        return kTrue;
    }

    // Leaves a step such as "center text story 12 [3, 7)". With no selection the null pointer goes
    // through and gives "center nothing".
    void CenterTextSelectionInView() override
    {
        InterfacePtr<ISelectionManager> selection(QueryActiveSelection());
        RecordViewStep("center " + DescribeSelection(selection.get()));
    }

    // Returns a copy, so steps recorded later do not show in it.
    std::vector<std::string> GetViewRecord() const override
    {
        InterfacePtr<IDocumentSelection> session(QuerySelectionHolder(nullptr));
        return session ? session->GetViewRecord() : std::vector<std::string>();
    }

private:
    // Dereferences `db`, so callers test it for null first.
    static void BringToFront(IDataBase* db) { DocumentManager::Get().SetFrontDocument(UIDRef(db, db->GetRootUID())); }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SelectionUtils, kSelectionUtilsImpl)

std::string DescribeSelection(const ISelectionManager* selection)
{
    // Ranges are written half-open, as they are stored. A null selection and an empty one both
    // read "nothing".
    std::ostringstream out;
    if (!selection) return "nothing";
    switch (selection->GetSelectionKind()) {
        case ISelectionManager::kNothingSelected:
            out << "nothing";
            break;
        case ISelectionManager::kLayoutSelection: {
            out << "items";
            // Items appear in the selection's order, for example "items 12 15".
            const UIDList items = selection->GetSelectedItems();
            for (int32 i = 0; i < items.Length(); ++i) out << " " << items[i].Get();
            break;
        }
        case ISelectionManager::kTextSelection: {
            const RangeData range = selection->GetTextRange();
            out << "text story " << selection->GetStory().GetUID().Get() << " [" << range.Start() << ", " << range.End()
                << ")";
            const UIDRef table = selection->GetTable();
            // A table beside a text selection means the text lies in a cell. Only the top left of
            // the area is written, as in "text story 12 [3, 7) in table 20 cell (0, 1)".
            if (table.GetDataBase()) {
                const GridArea cell = selection->GetCells();
                out << " in table " << table.GetUID().Get() << " cell (" << cell.Top() << ", " << cell.Left() << ")";
            }
            break;
        }
        case ISelectionManager::kTableSelection: {
            // Two rows from the first and two columns from the second give "cells table 20 rows
            // [0, 2) columns [1, 3)".
            const GridArea cells = selection->GetCells();
            out << "cells table " << selection->GetTable().GetUID().Get() << " rows [" << cells.Top() << ", "
                << cells.Bottom() << ") columns [" << cells.Left() << ", " << cells.Right() << ")";
            break;
        }
    }
    return out.str();
}
