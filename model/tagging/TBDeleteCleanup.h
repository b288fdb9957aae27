#pragma once
// The clean-up of a tagged page item being deleted: before the deletion, the placed count
// of the field its tag names goes down by one, in the deletion's own undo step.

#include "layout/IDeleteCleanup.h"
#include "objectmodel/CPMUnknown.h"

class TBDeleteCleanup : public CPMUnknown<IDeleteCleanup> {
public:
    explicit TBDeleteCleanup(IPMUnknown* boss) : CPMUnknown<IDeleteCleanup>(boss) {}

    // Null when the item's tag is incomplete or names no data source, record or field.
    ICommand* GetPreDeleteCommand(ICommand* deleteCmd, IScrapItem* scrapItem) override;
    ICommand* GetPostDeleteCommand(ICommand*) override { return nullptr; }
};
