#pragma once
// ITBDSVUtils on the view boss. So far: the view's project, found by the name the view
// holds among the workspace's open projects, and the start of the view (rows and columns
// are built by the panel table model once it is part of the plug-in).

#include "ITBDSVUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBDSVUtils : public CPMUnknown<ITBDSVUtils> {
public:
    explicit TBDSVUtils(IPMUnknown* boss);

    ITBProject* QueryProject() const override;
    void StartupPanel(bool16 keepSelection, bool16 draw, bool16 synchroniseWithDocument) override;
    bool16 IsStarted() const override { return fStarted; }

private:
    bool16 fStarted = kFalse;
};
