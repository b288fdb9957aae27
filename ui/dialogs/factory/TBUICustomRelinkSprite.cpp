/*
 * Paints the strip above the relink table's columns and the legend strip below its rows, and turns
 * a click on a legend chip into a change of the visible-parts mask. Draw and Click meet in the
 * shared dialog state: Draw records where each chip ended, and Click looks x up in that record, so
 * a click is judged by the latest drawing. Click itself draws nothing; it has the dialog observer
 * refill the table, which also puts a new sprite in place of this one.
 */
#include "TBUICustomRelinkSprite.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "TBUICustomRelinkRowRender.h"
#include "TBUIDrawing.h"
#include "TBUIFactoryDialogObserver.h"
#include "TBUIFactoryDialogState.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IObserver.h"
#include "ui/IControlView.h"
#include "ui/IDialogController.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

namespace {

using SpriteState = TBUIFactoryDialogState;

struct RelinkLegendChip {
    int32 fPart;
    const char* fText;
};
// Draw, the recorded edges and Click share this order by index. The two ID entries have to stay
// last, since RelinkLegendChipCount leaves them out by stopping at 3.
constexpr RelinkLegendChip kRelinkLegendChips[] = {{SpriteState::kDataSource, "datasource"},
                                                   {SpriteState::kKey, "key"},
                                                   {SpriteState::kFieldName, "fieldname"},
                                                   {SpriteState::kRecordID, "recordID"},
                                                   {SpriteState::kFieldID, "fieldID"}};

void RelinkSpriteColour(IGraphicsPort* port, int32 entry)
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    // Without a palette the port keeps the colour it had, and drawing goes on.
    if (palette) TBUIDrawing::SetColour(port, palette->GetColor(entry));
}

int32 RelinkLegendChipCount()
{
    return SpriteState::Get().GetHasIDs() ? 5 : 3;
}

}  // namespace

TBUICustomRelinkSprite::TBUICustomRelinkSprite(IControlView* table, const PMRect& frame, ITBTableController* model)
    : fTable(table), fFrame(frame), fModel(model)
{
}

RectRegion* TBUICustomRelinkSprite::QueryUpdateRegion() const
{
    return fTable ? new RectRegion(fTable->GetBBox()) : new RectRegion();
}

void TBUICustomRelinkSprite::Draw(IGraphicsPort* port, IGraphicsContext* context)
{
    if (!port || !fTable || !fModel) return;
    // Drawn where the table is now; the legend's chip edges count from its left.
    const PMRect box = fTable->GetBBox();
    const int32 L = TBUIDrawing::Whole(box.Left());
    const int32 T = TBUIDrawing::Whole(box.Top());
    const int32 B = TBUIDrawing::Whole(box.Bottom());
    const int32 W = TBUIDrawing::Whole(box.Width());
    SpriteState& state = SpriteState::Get();

    RelinkSpriteColour(port, 10);
    port->fillrect(L + 1, B - kStripHeight, W, kStripHeight);
    RelinkSpriteColour(port, 2);
    port->setlinewidth(1);
    port->newpath();
    port->rectpath(L, B - kStripHeight, W, kStripHeight);
    port->stroke();
    TBUIDrawing::Line(port, L, B - kStripHeight, L + W, B - kStripHeight);
    K2Vector<int32>& edges = state.GetLegendChipEdges();
    // The edges are recorded afresh on each drawing, as a moved table or a changed chip count
    // makes the old ones useless to Click.
    edges.clear();
    int32 chipStart = L;
    int32 remaining = W - 8;
    for (int32 i = 0; i < RelinkLegendChipCount(); ++i) {
        const RelinkLegendChip& chip = kRelinkLegendChips[i];
        TBUICustomRelinkRowRender::DrawChip(port, context, PMString(chip.fText), chip.fPart,
                                            (state.GetVisibleParts() & chip.fPart) != 0, chipStart, remaining,
                                            B - kStripHeight);
        // DrawChip has moved chipStart to the end of this chip. Taking L off gives an offset from
        // the table's left, which is how Click measures x: with L at 30 and a chip ending at 95,
        // 65 is stored.
        edges.push_back(chipStart - L);
    }

    RelinkSpriteColour(port, 10);
    port->fillrect(L + 1, T, W - 2, kStripHeight);
    // The divider follows the horizontal scroll: a first column 200 wide, scrolled by 50, puts it
    // at 150, and the second icon starts 5 beyond it.
    const int32 d = fModel->GetColumnWidth(0) - fModel->GetHScrollPosition();
    RelinkSpriteColour(port, 2);
    TBUIDrawing::Line(port, L, T + 0.5, L + W, T + 0.5);
    TBUIDrawing::Line(port, L + d - 0.5, T, L + d - 0.5, T + kStripHeight);
    TBUIDrawing::Line(port, L, T + kStripHeight, L + W, T + kStripHeight);
    TBUIDrawing::Line(port, L, B - 0.5, L + W, B - 0.5);
    IViewPort* viewPort = context ? context->GetViewPort() : nullptr;
    PNGIcon current;
    if (current.LoadIcon(PluginID(0x22401), RsrcID(140)))
        current.Draw(viewPort, PMRect(L + 5, T + 1, L + 21, T + 17));
    PNGIcon made;
    if (made.LoadIcon(PluginID(0x22401), RsrcID(134)))
        made.Draw(viewPort, PMRect(L + d + 5, T + 1, L + d + 21, T + 17));
}

bool16 TBUICustomRelinkSprite::HitTest(int32, int32 y) const
{
    if (!fTable) return kFalse;
    const int32 height = TBUIDrawing::Whole(fTable->GetFrame().Height());
    // Only y counts here: in a frame 300 high, 280 to 299 is on the strip. Click turns down an x
    // past the last chip.
    return y >= height - kStripHeight && y < height ? kTrue : kFalse;
}

bool16 TBUICustomRelinkSprite::Click(IEvent*, int32 x, int32)
{
    SpriteState& state = SpriteState::Get();
    const K2Vector<int32>& edges = state.GetLegendChipEdges();
    int32 hit = -1;
    int32 start = 0;
    // A chip owns its left edge but not its right: with edges 60, 95 and 160, x = 60 gives the
    // second chip. The chip count also bounds the loop, so that edges left from a longer legend
    // can't pick a part that is no longer offered.
    for (int32 i = 0; i < static_cast<int32>(edges.size()) && i < RelinkLegendChipCount(); ++i) {
        if (x >= start && x < edges[static_cast<size_t>(i)]) {
            hit = i;
            break;
        }
        start = edges[static_cast<size_t>(i)];
    }
    if (hit < 0) return kFalse;
    const int32 previous = state.GetVisibleParts();
    // Flips this chip's bit alone; the result is 0 only when it was the one part still shown.
    const int32 mask = previous ^ kRelinkLegendChips[hit].fPart;
    // One part always stays in sight.
    state.SetVisibleParts(mask == 0 ? previous : mask);
    if (!fTable) return kTrue;
    // The rebuild replaces this sprite in the model's list: keep it until the click is done.
    AddRef();
    InterfacePtr<IWidgetParent> parent(fTable, IID_IWIDGETPARENT);
    InterfacePtr<IDialogController> controller(
        parent ? static_cast<IDialogController*>(parent->QueryParentFor(IID_IDIALOGCONTROLLER)) : nullptr);
    InterfacePtr<IObserver> observer(controller, IID_IOBSERVER);
    if (auto* dialog = dynamic_cast<TBUIFactoryDialogObserver*>(observer.get())) dialog->FillLinkTable(kFalse);
    // Touch no member after this: the rebuild may have dropped the model's reference, which leaves
    // this one as the last.
    Release();
    return kTrue;
}
