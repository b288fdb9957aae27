#pragma once
// ITBDSVConfigurationViewCache on the view boss, and the panel state it holds.

#include "ITBDSVConfigurationViewCache.h"
#include "ITBRecord.h"
#include "TBGroupStateSaver.h"
#include "TBRefCountedList.h"
#include "TBTableColumnSelection.h"
#include "TBTableSelection.h"
#include "TTBRefCountedObject.h"
#include "objectmodel/CPMUnknown.h"

class ITBDSVUtils;

class TBDSVSavedState : public TTBRefCountedObject<ITBDSVSavedState> {
public:
    // 0, or 2 when the view has no table.
    int32 SaveState(ITBDSVUtils* utils);
    // Groups, scroll position and top row, then the selection of `state` (this one when nil);
    // 0, or 2 when a part of the view is missing.
    int32 RestoreState(ITBDSVConfigurationViewCache* cache, ITBDSVUtils* utils, TBDSVSavedState* state);

private:
    TBGroupStateSaver fGroups;
    TBTableSelection fRows;
    TBTableColumnSelection fColumns{nullptr};
    int32 fTopRow = 0;
    int32 fScrollPosition = 0;
    int32 fLeft = 0;
};

class TBDSVConfigurationViewCache : public CPMUnknown<ITBDSVConfigurationViewCache> {
public:
    explicit TBDSVConfigurationViewCache(IPMUnknown* boss);

    void ReadWriteXML(ITBXMLClassMapper*) override {}
    void Clone(ITBDSVConfigurationViewCache*) override {}
    ITBDSVSavedState* SaveState() override;
    void RestoreState(ITBDSVSavedState* state) override;
    int32 GetViewLeftPosition() const override { return fLeft; }
    int32 GetViewTopRow() const override { return fTopRow; }
    void SetViewLeft(int32 left) override { fLeft = left; }
    void SetViewTopRow(int32 row) override { fTopRow = row; }

private:
    // Never more than one.
    TBRefCountedList<TBDSVSavedState> fStates;
    int32 fLeft = 0;
    int32 fTopRow = 0;
};
