#pragma once
// Panels follow the workspace's list of data source views: a view made with its open-panel
// flag gets a floating panel, and a view about to be deleted loses its panel.

#include "session/IObserver.h"

class TBUIPanelDataBossListObserver : public CObserver {
public:
    explicit TBUIPanelDataBossListObserver(IPMUnknown* boss);

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
