#pragma once
// ITBDSVRecordOrganizer on the view boss: sorts the table controller's rows in place and
// builds the group rows. It keeps nothing between calls: every operation resolves its
// criteria, languages and collators for itself, so two views can never share sort state.

#include "ITBDSVRecordOrganizer.h"
#include "objectmodel/CPMUnknown.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <utility>
#include <vector>

class ITBDSVGroupOptions;
class ITBTableController;

class TBDSVRecordOrganizer : public CPMUnknown<ITBDSVRecordOrganizer> {
public:
    // Lower-case group path → expansion state, of the groups that were expanded.
    using ExpansionStates = K2Vector<std::pair<PMString, int32>>;

    explicit TBDSVRecordOrganizer(IPMUnknown* boss) : CPMUnknown<ITBDSVRecordOrganizer>(boss) {}

    void Sort() override;
    void PartialSort() override;
    bool16 Group(bool16 expandAll) override;
    void GroupOrSort(bool16 expandAll) override;

    // Leaves every record row in the table once and no group or component rows; the
    // records of collapsed groups go to the end. Answers whether component rows existed.
    bool16 PurgeGroups(ExpansionStates* states);
    // Dissolves every group whose only child is a group with an empty label.
    void PurgeSingletonGroups();

private:
    // Keeps only the records that meet the match values of the leading matched levels and
    // stores each level's match name by command; answers the number of those levels.
    // `starts` holds the first level at which each row begins a group; it is kept in step.
    int32 PurgeUnwanted(ITBDSVGroupOptions* options, ITBTableController* table, std::vector<int32>& starts);
    void InsertComponents(ITBTableController* table);
};
