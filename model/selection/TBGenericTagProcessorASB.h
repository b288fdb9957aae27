#pragma once
// ITBGenericTagProcessorSuite on the host's abstract selection boss: every operation goes
// to the concrete suites of the selection through the host's forwarding templates (actions
// through Process, tests through AnyCSBSupports). The caller's strings, parameters and
// record list are copied once, so every suite sees them as the caller passed them.

#include "ITBGenericTagProcessorSuite.h"

#include "objectmodel/CPMUnknown.h"

class TBGenericTagProcessorASB : public CPMUnknown<ITBGenericTagProcessorSuite> {
public:
    explicit TBGenericTagProcessorASB(IPMUnknown* boss) : CPMUnknown<ITBGenericTagProcessorSuite>(boss) {}

    bool16 CanRemoveFieldMarkers() const override;
    bool16 CanRemoveFieldMarkersFromDocumentSelection() const override;
    ErrorCode RemoveFieldMarkers() const override;
    bool16 CanConvertToFieldSpecifiers() const override;
    ErrorCode ConvertToFieldSpecifiers() const override;
    bool16 CanAdoptSelection() const override;
    ErrorCode AdoptSelection(const PMString& dataSourceName, const PMString& key) const override;
    bool16 CanReplaceFields() const override;
    ErrorCode ReplaceFields(const TBReplaceFieldParams& params) const override;
    bool16 CanLockFields() const override;
    bool16 CanUnLockFields() const override;
    ErrorCode LockUnlockFields(bool16 lock) override;
    bool16 HasSelection() const override;
    ErrorCode ReplaceLinks(const PMString& dataSourceName, TBRefCountedList<ITBRecord>& records,
                           IDFile* customRelink) override;
    ErrorCode DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const override;
};
