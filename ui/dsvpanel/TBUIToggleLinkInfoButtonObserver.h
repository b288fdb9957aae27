#pragma once
// The button of a panel's link-info area: each click collapses the area and shortens the
// panel (or its docked palette) by the area's lower part, or expands it and gives the
// height back, and the button's icon shows which way the next click goes. The height taken
// away is kept in the button's integer data, so that expanding restores it.

#include "base/BaseTypes.h"
#include "session/IObserver.h"

class IControlView;
class ICollapsibleAreaData;
class IPanelMgr;

class TBUIToggleLinkInfoButtonObserver : public CObserver {
public:
    explicit TBUIToggleLinkInfoButtonObserver(IPMUnknown* boss);
    ~TBUIToggleLinkInfoButtonObserver() override;

    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;

private:
    // The panel, its area and its button, found through the panel manager; false when any
    // is missing.
    struct Pieces {
        IPanelMgr* fPanels = nullptr;
        IControlView* fPanel = nullptr;
        IControlView* fArea = nullptr;
        IControlView* fButton = nullptr;
    };
    bool FindPieces(IPanelMgr* panels, Pieces& pieces) const;
    void SetIcon(const Pieces& pieces) const;
    void Collapse(const Pieces& pieces);
    void Expand(const Pieces& pieces);
    void Toggle();
};
