/*
 * Paints the name tag of a formatting rule below a page item, with a lock sign and a coloured
 * status box. GetLabelBounds is the one source of the tag's geometry: DrawAdornment paints inside
 * it, and GetPaintedAdornmentBounds reports it, slightly enlarged, in view coordinates. The name
 * and lock state are read from the shape on each call, and the status is computed anew at each
 * drawing. Fonts, text measuring and the frame box come from the base class.
 */
#include "TBUIFormattingRulesPageItemAdornment.h"

#include "ITBFormattingRulesDocData.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "TBID.h"
#include "TBUIID.h"
#include "database/IDataBase.h"
#include "drawing/GraphicsData.h"
#include "drawing/IGraphicsPort.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRulesPageItemAdornment, kTBUIFormattingRulesPageItemAdornmentImpl)

namespace {

// The rule's name (empty without rule data) and whether it is locked.
PMString RuleItemLabelText(IPMUnknown* shape, bool& locked)
{
    // Set before the early return, so the caller gets a defined value even when there is no name.
    locked = false;
    InterfacePtr<ITBRulePersistData> rule(shape, IID_ITBRULEPERSISTDATA);
    if (!rule || rule->GetRuleName().Length() == 0) return PMString();
    locked = rule->IsLocked();
    return PMString(rule->GetRuleName());
}

constexpr PMReal kRuleItemStatusWidth = 10;
constexpr PMReal kRuleItemPadding = 4;
constexpr PMReal kRuleItemLockWidth = 6;

}  // namespace

TBUIFormattingRulesPageItemAdornment::StatusColour TBUIFormattingRulesPageItemAdornment::GetStatusColour(
    bool hasRecordSets, int32 status)
{
    // Missing record sets outrank the status, whatever its value. After that 0 is green, and each
    // value other than 0 and kRuleStatusNotComputed is red.
    if (!hasRecordSets) return {1, 1, 0};
    if (status == ITBRuleFacade::kRuleStatusNotComputed) return {1, 0.5, 0};
    if (status == 0) return {0, 1, 0};
    return {1, 0, 0};
}

PMRect TBUIFormattingRulesPageItemAdornment::GetLabelBounds(IPMUnknown* shape)
{
    bool locked = false;
    const PMString text = RuleItemLabelText(shape, locked);
    InterfaceFontInfo font;
    PMRect box;
    if (!GetFont(InterfaceFontName(), font) || !GetFrameBox(shape, box)) return PMRect(0, 0, 0, 0);
    const Measure measure = MeasureText(font, text);
    // A locked rule with a name 50 wide gives 50 + 10 + 4 + 6 = 70. With the frame's right edge at
    // 200 and bottom at 300, the tag runs from 130 to 200 and starts at 300, so it hangs below the
    // frame. An empty name still yields a box here; DrawAdornment is what declines to draw it.
    const PMReal width = measure.fWidth + kRuleItemStatusWidth + kRuleItemPadding + (locked ? kRuleItemLockWidth : 0);
    return PMRect(box.Right() - width, box.Bottom(), box.Right(), box.Bottom() + measure.Height());
}

PMRect TBUIFormattingRulesPageItemAdornment::GetPaintedAdornmentBounds(IPMUnknown* shape, int32, const PMRect&,
                                                                       const PMMatrix& innerToView)
{
    PMRect label = GetLabelBounds(shape);
    // A negative inset enlarges: 2 units on each side, added in inner coordinates, so they scale
    // with the view.
    label.Inset(-2, -2);
    return innerToView.Transform(label);
}

void TBUIFormattingRulesPageItemAdornment::DrawAdornment(IPMUnknown* shape, int32, GraphicsData* graphics,
                                                         int32 drawFlags)
{
    if (!(drawFlags & kDrawScreenExtras) || (drawFlags & (kDrawForPrint | kDrawProxy)) || !shape || !graphics) return;
    bool locked = false;
    const PMString text = RuleItemLabelText(shape, locked);
    if (text.empty()) return;
    IDataBase* db = ::GetDataBase(shape);
    // The display setting belongs to the document, so it is read from the database's root object
    // and not from the shape.
    InterfacePtr<ITBFormattingRulesDocData> rules(db, db ? db->GetRootUID() : kInvalidUID,
                                                  IID_ITBFORMATTINGRULESDOCDATA);
    if (!rules || rules->GetAdornmentDisplay() != ITBFormattingRulesDocData::kRuleLabelsShown) return;
    InterfaceFontInfo font;
    IGraphicsPort* port = graphics->GetGraphicsPort();
    if (!GetFont(InterfaceFontName(), font) || !port) return;

    // No return may be added between here and grestore, or the port would keep this drawing's
    // state.
    port->gsave();
    int32 mode = 3;
    // Paired with the second call further down. `mode` is handed to both and must not be changed
    // in between.
    ExchangeLabelMode(graphics, mode);
    port->selectfont(font.fName, font.fSize);
    const PMRect label = GetLabelBounds(shape);
    const Measure measure = MeasureText(font, text);
    SetColour(port, 0.85, 0.85, 0.85);
    port->newpath();
    port->rectpath(label.Left(), label.Top(), label.Width(), label.Height());
    port->fill();
    SetColour(port, 0, 0, 0);
    // Text is placed by its baseline, hence the ascent below the top edge.
    port->show(label.Left() + 2, label.Top() + measure.fAscent, text);
    if (locked) {
        // With the right edge at 200 the lock's body spans 185 to 189, just clear of the status
        // area, which begins at 190.
        const PMPoint at(label.Right() - 15, label.Top() + 2);
        port->setlinewidth(1);
        SetColour(port, 0, 0, 0);
        port->newpath();
        port->rectpath(at.X(), at.Y() + 2, 4, 4);
        port->fill();
        port->newpath();
        // The shackle starts and ends one unit inside the body, which begins at y + 2, so the two
        // join without a gap.
        port->moveto(at.X() + 1, at.Y() + 3);
        port->quadto(at.X(), at.Y(), at.X() + 2, at.Y());
        port->quadto(at.X() + 4, at.Y(), at.X() + 3, at.Y() + 3);
        port->stroke();
    }
    ExchangeLabelMode(graphics, mode);

    PMRect status(label.Right() - kRuleItemStatusWidth, label.Top(), label.Right(), label.Bottom());
    // Leaves a box 4 wide from the 10 reserved: 190 to 200 becomes 193 to 197.
    status.Inset(3, 3);
    InterfacePtr<ITBRecordSetsPersistData> sets(shape, IID_ITBRECORDSETSPERSISTDATA);
    const bool hasSets = sets && sets->HasRecordSetsData();
    int32 flags = 0;
    if (hasSets) {
        // Record sets without a rule to judge them by: the state is not known.
        InterfacePtr<ITBRuleFacade> facade(shape, IID_ITBRULEFACADE);
        if (facade) {
            // The status has to be computed before it is read. Without record sets this is
            // skipped, and the 0 left in `flags` has no effect because the colour is then yellow.
            facade->ComputeStatus(nullptr);
            flags = facade->GetStatus();
        } else {
            flags = ITBRuleFacade::kRuleStatusNotComputed;
        }
    }
    const StatusColour colour = GetStatusColour(hasSets, flags);
    port->setlinewidth(PMReal(0.1));
    port->newpath();
    port->rectpath(status.Left(), status.Top(), status.Width(), status.Height());
    SetColour(port, colour.fRed, colour.fGreen, colour.fBlue);
    port->fill();
    SetColour(port, 0, 0, 0);
    // Filling uses up the path, so the same rectangle is built again for its outline.
    port->newpath();
    port->rectpath(status.Left(), status.Top(), status.Width(), status.Height());
    port->stroke();
    SetColour(port, 0, 0, 0);
    port->newpath();
    // The border comes last so that the grey background does not cover it.
    port->rectpath(label.Left(), label.Top(), label.Width(), label.Height());
    port->stroke();
    port->grestore();
}
