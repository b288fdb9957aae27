// The session's record of the table drag under way; the scopes of ITBUIDragState.h are
// its only writers.

#include "ITBUIDragState.h"
#include "TBUIID.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

// Plain storage with no logic: a getter returns whatever was set last, and the initial values mean
// that no drag is under way.
class TBUIDragState : public CPMUnknown<ITBUIDragState> {
public:
    explicit TBUIDragState(IPMUnknown* boss) : CPMUnknown<ITBUIDragState>(boss) {}

    int32 GetCurrentDragSource() const override { return fDragSource; }
    int32 IsTableRowDragInProgress() const override { return fRowDrag; }
    TBUIDraggedField* GetCurrentDraggedField() const override { return fDraggedField; }

private:
    void SetCurrentDragSource(int32 code) override { fDragSource = code; }
    void SetTableRowDragInProgress(int32 flag) override { fRowDrag = flag; }
    void SetCurrentDraggedField(TBUIDraggedField* field) override { fDraggedField = field; }

    int32 fDragSource = kNoDragSource;
    int32 fRowDrag = 0;
    // Only the pointer is stored, with no reference added or released here, so whoever sets it
    // must clear it before the field goes away.
    TBUIDraggedField* fDraggedField = nullptr;
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUIDragState, kTBUIDragStateImpl)
