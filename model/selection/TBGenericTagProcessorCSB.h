#pragma once
// What the four concrete tag-processor suites share: each ready-made operation is one
// abortable, named undo step around a walk of the suite's own target, and the lock tests
// count the target's fields without changing anything. A suite adds its target test and
// its walk.

#include "ITBGenericTagProcessorSuite.h"
#include "TBRemoveFieldMarkersTagProcessor.h"

#include "objectmodel/CPMUnknown.h"

#include <functional>

class TBGenericTagProcessorCSB : public CPMUnknown<ITBGenericTagProcessorSuite> {
public:
    explicit TBGenericTagProcessorCSB(IPMUnknown* boss) : CPMUnknown<ITBGenericTagProcessorSuite>(boss) {}

    bool16 CanRemoveFieldMarkers() const override { return HasTarget(); }
    bool16 CanRemoveFieldMarkersFromDocumentSelection() const override { return CanRemoveFieldMarkers(); }
    ErrorCode RemoveFieldMarkers() const override;
    bool16 CanConvertToFieldSpecifiers() const override { return HasTarget(); }
    ErrorCode ConvertToFieldSpecifiers() const override;
    bool16 CanAdoptSelection() const override { return HasTarget(); }
    ErrorCode AdoptSelection(const PMString& dataSourceName, const PMString& key) const override;
    bool16 CanReplaceFields() const override { return HasTarget(); }
    ErrorCode ReplaceFields(const TBReplaceFieldParams& params) const override;
    bool16 CanLockFields() const override;
    bool16 CanUnLockFields() const override;
    ErrorCode LockUnlockFields(bool16 lock) override;
    bool16 HasSelection() const override { return CanReplaceFields(); }
    ErrorCode ReplaceLinks(const PMString& dataSourceName, TBRefCountedList<ITBRecord>& records,
                           IDFile* customRelink) override;

protected:
    // The suite has something to walk.
    virtual bool16 HasTarget() const = 0;
    // What a removal over this suite's target counts as.
    virtual TBRemoveFieldMarkersTagProcessor::eRemoveFieldMarkersContext RemovalContext() const
    {
        return TBRemoveFieldMarkersTagProcessor::kSelection;
    }

private:
    // One undo step named `name` (none when empty): the walk with clean-up, then `after`
    // when the walk succeeded. A failed walk, or one that raised an error, rolls back.
    ErrorCode RunOperation(TBTagProcessor& processor, const PMString& name,
                           const std::function<void()>& after = {}) const;
    // Locked and unlocked fields of the target, counted without clean-up.
    void CountFields(int32& locked, int32& unlocked) const;
};
