#include "TBUIToggleLinkInfoButtonObserver.h"

#include "TBUIID.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/LocaleSetting.h"
#include "ui/ICollapsibleAreaController.h"
#include "ui/ICollapsibleAreaData.h"
#include "ui/IControlView.h"
#include "ui/IPaletteContentUpdate.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/PaletteRefUtils.h"
#include "ui/UIIDs.h"

#include <algorithm>
#include <cmath>

REGISTER_IMPLEMENTATION(TBUIToggleLinkInfoButtonObserver, kTBUIToggleLinkInfoButtonObserverImpl)

namespace {

IPanelMgr* LinkInfoQueryPanelManager()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return application ? static_cast<IPanelMgr*>(application->QueryInterface(IID_IPANELMGR)) : nullptr;
}

int32 LinkInfoWhole(const PMReal& value)
{
    return static_cast<int32>(std::trunc(ToDouble(value)));
}

// The collapsed icon has its own drawing for two interface languages.
RsrcID LinkInfoCollapsedIcon()
{
    int16 language = LocaleSetting::GetLocale().GetUserInterfaceId();
    if (language == 39 || language == 40) language = 1;
    return language == 31 || language == 32 ? kTBUILinkInfoCollapsedAltIconRsrcID : kTBUILinkInfoCollapsedIconRsrcID;
}

}  // namespace

TBUIToggleLinkInfoButtonObserver::TBUIToggleLinkInfoButtonObserver(IPMUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}

TBUIToggleLinkInfoButtonObserver::~TBUIToggleLinkInfoButtonObserver() = default;

bool TBUIToggleLinkInfoButtonObserver::FindPieces(IPanelMgr* panels, Pieces& pieces) const
{
    if (!panels) return false;
    pieces.fPanels = panels;
    pieces.fPanel = panels->GetPanelFromWidgetID(kTBUILinkInfoPanelWidgetID);
    InterfacePtr<IPanelControlData> widgets(pieces.fPanel, IID_IPANELCONTROLDATA);
    if (!widgets) return false;
    pieces.fArea = widgets->FindWidget(kTBUILinkInfoAreaWidgetID);
    pieces.fButton = widgets->FindWidget(kTBUILinkInfoButtonWidgetID);
    InterfacePtr<ICollapsibleAreaData> area(pieces.fArea, IID_ICOLLAPSIBLEAREADATA);
    InterfacePtr<ICollapsibleAreaController> layout(pieces.fArea, IID_ICOLLAPSIBLEAREACONTROLLER);
    return pieces.fButton && area && layout;
}

void TBUIToggleLinkInfoButtonObserver::SetIcon(const Pieces& pieces) const
{
    InterfacePtr<ICollapsibleAreaData> area(pieces.fArea, IID_ICOLLAPSIBLEAREADATA);
    pieces.fButton->SetRsrcID(area->IsCollapsed() ? LinkInfoCollapsedIcon() : kTBUILinkInfoExpandedIconRsrcID);
    pieces.fButton->Invalidate();
}

void TBUIToggleLinkInfoButtonObserver::Collapse(const Pieces& pieces)
{
    InterfacePtr<ICollapsibleAreaData> area(pieces.fArea, IID_ICOLLAPSIBLEAREADATA);
    const PMRect frame = pieces.fPanel->GetFrame();
    const int32 amount = LinkInfoWhole(pieces.fArea->GetFrame().Height() - area->GetSplitPosition());
    const PMPoint size(frame.Width(), frame.Height() - amount);
    area->SetCollapsed(kTrue);
    if (pieces.fPanels->IsPanelFloating(kTBUILinkInfoPanelWidgetID)) {
        pieces.fPanel->Resize(size, kTrue);
    } else {
        InterfacePtr<IWidgetParent> parent(pieces.fPanel, IID_IWIDGETPARENT);
        InterfacePtr<IPaletteContentUpdate> holder(
            parent ? static_cast<IPaletteContentUpdate*>(parent->QueryParentFor(IID_IPALETTECONTENTUPDATE)) : nullptr);
        if (holder) holder->Update();
        const PaletteRef palette = pieces.fPanels->GetContainerOfPanel(kTBUILinkInfoPanelWidgetID);
        const PMRect bounds = PaletteRefUtils::GetPaletteBounds(palette);
        PaletteRefUtils::ResizePalette(palette, PMPoint(bounds.Width(), LinkInfoWhole(bounds.Height() - amount)));
    }
    if (InterfacePtr<IIntData> stored(this, IID_IINTDATA); stored) stored->Set(amount);
}

void TBUIToggleLinkInfoButtonObserver::Expand(const Pieces& pieces)
{
    InterfacePtr<ICollapsibleAreaData> area(pieces.fArea, IID_ICOLLAPSIBLEAREADATA);
    InterfacePtr<ICollapsibleAreaController> layout(pieces.fArea, IID_ICOLLAPSIBLEAREACONTROLLER);
    InterfacePtr<IIntData> stored(this, IID_IINTDATA);
    // Never collapsed (or by less than the lower part needs): the lower part's smallest height.
    const int32 amount = std::max(stored ? stored->Get() : 0, area->GetMinimumCollapsibleHeight());
    const PMRect frame = pieces.fPanel->GetFrame();
    const PMReal height = frame.Height();
    area->SetCollapsed(kFalse);
    if (pieces.fPanels->IsPanelFloating(kTBUILinkInfoPanelWidgetID)) {
        pieces.fPanel->Resize(PMPoint(frame.Width(), height + amount), kTrue);
        const int32 split = LinkInfoWhole(pieces.fPanel->GetFrame().Height() - amount);
        if (split != area->GetSplitPosition()) layout->SetSplitPosition(split);
        return;
    }
    const PaletteRef palette = pieces.fPanels->GetContainerOfPanel(kTBUILinkInfoPanelWidgetID);
    const PMRect bounds = PaletteRefUtils::GetPaletteBounds(palette);
    const PMPoint target(bounds.Width(), LinkInfoWhole(height + amount));
    if (target.Y() == bounds.Height()) return;
    layout->SetSplitPosition(LinkInfoWhole(height));
    PaletteRefUtils::ResizePalette(palette, target);
}

void TBUIToggleLinkInfoButtonObserver::Toggle()
{
    InterfacePtr<IPanelMgr> panels(LinkInfoQueryPanelManager());
    Pieces pieces;
    if (!FindPieces(panels.get(), pieces)) return;
    InterfacePtr<ICollapsibleAreaData> area(pieces.fArea, IID_ICOLLAPSIBLEAREADATA);
    if (area->IsCollapsed())
        Expand(pieces);
    else
        Collapse(pieces);
    InterfacePtr<ICollapsibleAreaController> layout(pieces.fArea, IID_ICOLLAPSIBLEAREACONTROLLER);
    layout->Update(kTrue, kFalse);
    SetIcon(pieces);
}

void TBUIToggleLinkInfoButtonObserver::Update(MessageID change, ISubject*, PMIID, void*)
{
    if (change == kTrueStateMessage) Toggle();
}

void TBUIToggleLinkInfoButtonObserver::AutoAttach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject && !subject->IsAttached(this, IID_ITRISTATECONTROLDATA, GetAttachIID()))
        subject->AttachObserver(this, IID_ITRISTATECONTROLDATA, GetAttachIID());
    InterfacePtr<IPanelMgr> panels(LinkInfoQueryPanelManager());
    Pieces pieces;
    if (FindPieces(panels.get(), pieces)) SetIcon(pieces);
}

void TBUIToggleLinkInfoButtonObserver::AutoDetach()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject && subject->IsAttached(this, IID_ITRISTATECONTROLDATA, GetAttachIID()))
        subject->DetachObserver(this, IID_ITRISTATECONTROLDATA, GetAttachIID());
}
