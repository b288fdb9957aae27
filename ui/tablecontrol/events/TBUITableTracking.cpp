// What the modal loops of the table's event handler share: draining the events that wait
// while a loop follows the mouse, the scopes that put back what a loop raised, and the
// search for the widget that makes the table one of a data source panel.

#include "ITBPanelUtils.h"
#include "ITBTableSprite.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUITableController.h"
#include "TBUITableCellEventHandler.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/PendingEvents.h"

int32 TBUITableCellEventHandler::fClickInProgress = 0;
int16 TBUITableCellEventHandler::fFlushingEvents = 0;

namespace {

// The flag stays down on every way out, an exception included.
class FlushingScope {
public:
    FlushingScope() { TBUITableCellEventHandler::fFlushingEvents = 1; }
    ~FlushingScope() { TBUITableCellEventHandler::fFlushingEvents = 0; }
};

}  // namespace

void TBUITableCellEventHandler::FlushPendingEvents()
{
    const FlushingScope flushing;
    // Only the moves go: the loop follows the mouse itself. A key typed or a button
    // pressed meanwhile waits for the end of the loop.
    PendingEvents::DiscardMouseMoves();
}

IControlView* TBUITableCellEventHandler::FindPanelWidget() const
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    if (!parent) return nullptr;
    InterfacePtr<IPanelControlData> panel(
        static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)));
    InterfacePtr<IControlView> panelView(panel, IID_ICONTROLVIEW);
    Utils<ITBUIPanelUtilities> utilities;
    if (!panelView || !utilities) return nullptr;
    // The widget that answers for a data source panel's view carries its panel utilities.
    return utilities->FindWidgetWithInterface(panelView, IID_ITBPANELUTILS);
}

ClickInProgressScope::ClickInProgressScope(int32 value) : fSaved(TBUITableCellEventHandler::fClickInProgress)
{
    TBUITableCellEventHandler::fClickInProgress = value;
}

ClickInProgressScope::~ClickInProgressScope()
{
    TBUITableCellEventHandler::fClickInProgress = fSaved;
}

TBUISpriteRef::TBUISpriteRef(ITBTableSprite* sprite) : fSprite(sprite)
{
    fSprite->AddRef();
}

TBUISpriteRef::~TBUISpriteRef()
{
    fSprite->Release();
}

TransientSpriteShownScope::TransientSpriteShownScope(ITBUITableController* controller) : fController(controller)
{
    if (fController) fController->SetImagePreviewSuppressed(1);
}

TransientSpriteShownScope::~TransientSpriteShownScope()
{
    if (fController) fController->SetImagePreviewSuppressed(0);
}

TrackingLoopScope::~TrackingLoopScope()
{
    PendingEvents::DispatchAll();
}
