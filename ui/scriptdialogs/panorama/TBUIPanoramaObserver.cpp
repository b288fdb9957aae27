/*
 * Keeps the Panorama view in step with its two scroll bars. AutoAttach and AutoDetach share
 * AttachBars, which joins or leaves the bars' counter data. A value change then reaches Update,
 * which compares the bars with the data's vertical offset and the remembered horizontal value,
 * corrects the vertical thumb where needed and invalidates the view.
 */
#include "TBUIPanoramaObserver.h"

#include "ITBEPanoramaData.h"
#include "TBUIID.h"
#include "TBUIPanoramaShared.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/ICounterControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"

#include <cstdlib>

REGISTER_IMPLEMENTATION(TBUIPanoramaObserver, kTBUIPanoramaObserverImpl)

void TBUIPanoramaObserver::AttachBars(bool attach)
{
    InterfacePtr<IPanelControlData> panel(TBUIPanoramaShared::QueryPanel(this));
    if (!panel) return;
    for (const WidgetID& id : {TBUIPanoramaShared::kVerticalBarID, TBUIPanoramaShared::kHorizontalBarID}) {
        InterfacePtr<ISubject> subject(panel->FindWidget(id, 9999), IID_ISUBJECT);
        if (!subject) continue;
        // Asking first keeps a repeated call from attaching twice or detaching what was not
        // attached.
        const bool attached = subject->IsAttached(this, IID_ICOUNTERCONTROLDATA, GetAttachIID());
        if (attach && !attached) subject->AttachObserver(this, IID_ICOUNTERCONTROLDATA, GetAttachIID());
        if (!attach && attached) subject->DetachObserver(this, IID_ICOUNTERCONTROLDATA, GetAttachIID());
    }
}

void TBUIPanoramaObserver::AutoAttach()
{
    AttachBars(true);
}

void TBUIPanoramaObserver::AutoDetach()
{
    AttachBars(false);
}

void TBUIPanoramaObserver::Update(MessageID change, ISubject*, PMIID, void*)
{
    if (change != kValueChangedMessage) return;
    InterfacePtr<ITBEPanoramaData> data(TBUIPanoramaShared::QueryData(this));
    InterfacePtr<IPanelControlData> panel(TBUIPanoramaShared::QueryPanel(this));
    if (!data || !panel) return;
    InterfacePtr<ICounterControlData> vertical(TBUIPanoramaShared::QueryBar(panel, TBUIPanoramaShared::kVerticalBarID));
    InterfacePtr<ICounterControlData> horizontal(
        TBUIPanoramaShared::QueryBar(panel, TBUIPanoramaShared::kHorizontalBarID));
    int32 v = vertical ? vertical->GetValue() : 0;
    const int32 h = horizontal ? horizontal->GetValue() : 0;
    const int32 previous = data->GetVerticalOffset();
    fLastVertical = previous;
    if (v == previous && h == fLastHorizontal) return;
    if (v != previous && vertical) {
        const int32 delta = v - previous;
        const int32 step = vertical->GetSmallIncrement();
        if (step > 1) {
            // The furthest offset is the bar's maximum less the view's height: 1000 and 300 give
            // 700. Positions at 0 or at the limit skip the snapping, so both ends stay reachable.
            const int32 limit = vertical->GetMaximum() - static_cast<int32>(ToDouble(data->GetViewSize().Y()));
            // The remainder has the sign of the move, which tells up from down below. Far from
            // both ends, with step 20 and previous 40, a thumb at 75 leaves 15 and lands on 60;
            // one at 50 leaves 10 and returns to 40.
            const int32 rem = delta % step;
            if (0 < v && v < limit) {
                bool snapped = true;
                if (rem < 0 && v < step)
                    v = 0;
                else if (rem > 0 && limit - v < step)
                    v = limit;
                else if (rem != 0 && std::abs(delta) > step)
                    v = v - rem;
                else if (rem != 0) {
                    // Less than a step that is no whole step: the thumb goes back, nothing moves.
                    vertical->SetValue(previous, kFalse, kFalse);
                    return;
                } else {
                    snapped = false;
                }
                if (snapped) vertical->SetValue(v, kFalse, kFalse);
            }
        }
        if (v == previous) return;
    }
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (view) view->Invalidate();
    fLastVertical = v;
    fLastHorizontal = h;
}
