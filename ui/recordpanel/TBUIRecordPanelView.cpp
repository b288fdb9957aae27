/*
 * Keeps the panel's size within fixed limits and announces each resize. ConstrainDimensions clamps
 * a proposed size, then lets the table's model adjust the height left for the table. Resize
 * applies a size and afterwards sends a message through the workspace's subject, which observers
 * of the panel update protocol receive.
 */
#include "TBUIRecordPanelView.h"

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIPanelSize.h"
#include "TBUIRecordPanelLayout.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"


REGISTER_IMPLEMENTATION(TBUIRecordPanelView, kTBUIRecordPanelViewImpl)

namespace {

constexpr double kRecordPanelMinWidth = 300;
constexpr double kRecordPanelMaxWidth = 1000;
constexpr double kRecordPanelMinHeight = 250;
constexpr double kRecordPanelMaxHeight = 2500;

}  // namespace

void TBUIRecordPanelView::Resize(const PMPoint& dimensions, bool16)
{
    // The base class resizes first, so observers of the message below meet the new dimensions. The
    // caller's invalidate flag is ignored and kFalse passed on.
    PalettePanelView::Resize(dimensions, kFalse);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (subject) subject->Change(kTBUIRecordPanelResizedMessage, IID_ITBPANELUPDATEPROTOCOL, nullptr);
}

PMPoint TBUIRecordPanelView::ConstrainDimensions(const PMPoint& dimensions) const
{
    PMPoint size = TBUIPanelSize::Clamp(dimensions, PMPoint(kRecordPanelMinWidth, kRecordPanelMinHeight),
                                        PMPoint(kRecordPanelMaxWidth, kRecordPanelMaxHeight));
    InterfacePtr<IPanelControlData> widgets(this, IID_IPANELCONTROLDATA);
    IControlView* table = widgets ? widgets->FindWidget(kTBUIRecordPanelTableWidgetID) : nullptr;
    InterfacePtr<IWidgetParent> parent(table, IID_IWIDGETPARENT);
    InterfacePtr<IControlView> holder(parent ? static_cast<IControlView*>(parent->QueryParentFor(IID_ICONTROLVIEW))
                                             : nullptr);
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    // Without the table, its parent view or its model there are no rows to fit, and the clamped
    // size stands.
    if (!table || !holder || !model) return size;
    // The part of the panel above the table keeps its height; the table's own shows whole rows.
    const PMReal offset = holder->GetFrame().Top() + table->GetFrame().Top();
    // Only the table's share goes to the model: with an offset of 40, a height of 500 is passed as
    // 460, and the 40 is added to the model's answer.
    size.Y() -= offset;
    // Both heights must be set before the model constrains the size, since it works with its own
    // values. This changes the model although the method is const.
    model->SetCellHeight(TBUIRecordPanelLayout::kRowHeight);
    model->SetHeaderHeight(0);
    size = model->ConstrainDimensions(size);
    size.Y() += offset;
    return size;
}
