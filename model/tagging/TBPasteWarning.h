#pragma once
// ITBPasteWarning on the utility boss, over the paste warning's idle process and its
// process-wide state (TBPasteWarningIdler).

#include "ITBPasteWarning.h"
#include "objectmodel/CPMUnknown.h"

class TBPasteWarning : public CPMUnknown<ITBPasteWarning> {
public:
    explicit TBPasteWarning(IPMUnknown* boss);

    bool16 Setup() const override;
    void QueueAfterPaste() const override;
};
