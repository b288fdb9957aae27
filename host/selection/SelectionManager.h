#pragma once
// ISelectionManager on the abstract selection boss. What was selected is kept as it was
// given (the page items, the story and range, the grid IDs of the cells); what the
// selection shows now is worked out from that and the document as it is: page items that
// are gone, and cells whose rows or columns are gone, drop out, and come back when undo
// brings them back. Only a text range has to follow every edit as it happens.

#include "base/GridArea.h"
#include "base/RangeData.h"
#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "selection/ISelectionManager.h"

#include <vector>

class IDataBase;

class SelectionManager : public CPMUnknown<ISelectionManager> {
public:
    explicit SelectionManager(IPMUnknown* boss);

    // Made by the selection's owner: the document's database, or null for the application.
    void Initialise(IDataBase* db);

    IDataBase* GetDataBase() const override { return fDataBase; }
    eSelectionKind GetSelectionKind() const override { return Current().fKind; }
    UIDList GetSelectedItems() const override;
    UIDRef GetStory() const override;
    RangeData GetTextRange() const override { return Current().fRange; }
    UIDRef GetTable() const override;
    GridArea GetCells() const override { return Current().fCells; }

    bool16 SelectItems(const UIDList& items) override;
    bool16 SelectText(const UIDRef& story, const RangeData& range) override;
    bool16 SelectCells(const UIDRef& table, const GridArea& cells) override;
    void Deselect() override;

    // The concrete bosses of the selection as it is now, in the integrator's order, their
    // targets brought up to date.
    std::vector<IPMUnknown*> GetConcreteBosses() const;

    // Edits, as they happen (nothing of the document may be read): the story's characters
    // [at, at + removed) gave way to `inserted` ones; an object left the database or came back.
    void StoryEdited(UID story, int32 at, int32 removed, int32 inserted);
    void ObjectPresenceChanged(UID uid);
    // The edit is done: the selection tells its change, if it changed.
    void EditDone();

private:
    // What the selection shows now.
    struct Shown {
        eSelectionKind fKind = kNothingSelected;
        std::vector<UID> fItems;
        UID fStory;
        RangeData fRange;
        UID fTable;
        GridArea fCells;
        bool operator==(const Shown&) const = default;
    };

    Shown Current() const;
    void Change(eSelectionKind kind);
    void EditTouched();
    void Tell(bool16 causedByEdit);

    IDataBase* fDataBase = nullptr;
    // What was selected.
    eSelectionKind fKind = kNothingSelected;
    std::vector<UID> fItems;
    UID fStory;
    RangeData fRange;
    UID fTable;
    UID fTableStory;
    std::vector<int32> fCellIDs;
    // What was told last.
    Shown fTold;
    bool fCheckQueued = false;
    InterfacePtr<IPMUnknown> fLayoutBoss;
    InterfacePtr<IPMUnknown> fTextBoss;
    InterfacePtr<IPMUnknown> fTableBoss;
    InterfacePtr<IPMUnknown> fDefaultBoss;
};
