/*
 * Holds a table reference and the grid area chosen in it, for commands or callers that need both
 * together. SetTarget replaces the two as a pair, and QueryModel looks the table up anew on each
 * call. Nothing here is persistent.
 */
#include "tables/ITableModel.h"
#include "tables/ITableTarget.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TableTarget : public CPMUnknown<ITableTarget> {
public:
    explicit TableTarget(IPMUnknown* boss) : CPMUnknown<ITableTarget>(boss) {}

    GridArea GetRange() const override { return fSelected; }
    UIDRef GetModel() const override { return fTable; }

    ITableModel* QueryModel() const override
    {
        InterfacePtr<ITableModel> table(fTable, IID_ITABLEMODEL);
        // The caller receives the reference and must release it.
        return table.forget();
    }

    void SetTarget(const UIDRef& table, const GridArea& selected) override
    {
        fTable = table;
        fSelected = selected;
    }

private:
    UIDRef fTable;
    GridArea fSelected;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TableTarget, kTableTargetImpl)
