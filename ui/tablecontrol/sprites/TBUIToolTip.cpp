/*
 * Finds the tip text for a pointer position in the table and, as a side effect, puts up or takes
 * down the image preview sprite. GetTipText fills a TipContext step by step, returning an empty
 * string if a part is missing, then lets the header, component, group or record method answer.
 * Those methods use the context's pointers without testing them, so they may run only once it is
 * complete. An empty answer means no text, not that nothing happened: a preview may have just been
 * added to the model's sprites in place of a tip.
 */
#include "TBUIToolTip.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPanelUtils.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBTableRowUtils.h"
#include "ITBTabularData.h"
#include "ITBUITableController.h"
#include "TBComponentRow.h"
#include "TBGroupRow.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUIFieldReference.h"
#include "TBUIID.h"
#include "TBUITestSprite.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialogMgr.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIToolTip, kTBUIToolTipImpl)

namespace {

// Bits of the preferences' tool tip flags, tested with &. Both may be set; with neither bit,
// header, group and table size tips still appear as long as the flags are not zero.
constexpr int16 kContentTips = 1;
constexpr int16 kImagePreviews = 2;

// Works on its own copy, so the caller's string keeps its setting. Tips are made of user data,
// which must not be looked up as a translation key.
PMString Untranslated(PMString text)
{
    text.SetTranslatable(kFalse);
    return text;
}

// What one question works with; complete only when every part was found.
struct TipContext {
    int16 fFlags = 0;
    InterfacePtr<IDialogMgr> fDialogs;
    InterfacePtr<ITBUITableController> fController;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBPanelUtils> fPanel;
    UIDRef fView;
    InterfacePtr<ITBDSVFieldViewList> fColumns;
    InterfacePtr<ITBProject> fProject;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
    PMPoint fWindow;  // the pointer as the host gives it
    PMPoint fLocal;   // ... from the control's top left

    // Needs only fController, which is why GetTipText may call it before the rest of the context
    // is filled. It redraws only if a sprite was really removed, so moving the pointer over text
    // cells does not repaint the table each time.
    void HidePreviews() const
    {
        if (fController->RemoveImageSprites()) fController->ForceRedraw(nullptr, kTrue);
    }

    // Replaces whatever preview is up with one for `field`, and returns an empty string so that no
    // text tip competes with the balloon. The redraw comes last and is unconditional: it has to
    // erase the old sprite even when a modal dialog prevents a new one.
    PMString ShowPreview(const ITBProjectProductField& field) const
    {
        fController->RemoveImageSprites();
        // A modal dialog in front: its user is busy there.
        if (!fDialogs->GetFrontModalDialog())
            fModel->AddSprite(new TBUITestSprite(fModel, fController, field, fWindow));
        fController->ForceRedraw(nullptr, kTrue);
        return PMString();
    }

    // The preview goes away even when content tips are switched off, since the pointer has moved
    // on to a cell that is shown as text.
    PMString ContentText(const PMString& text) const
    {
        HidePreviews();
        return (fFlags & kContentTips) ? Untranslated(TBUIToolTip::LimitTipText(text)) : PMString();
    }

    // `column` is the header column that the hit test reported. The notes come from the column
    // found at the pointer's x, while the fallback is the name of `column` itself.
    PMString HeaderTip(int32 column) const;
    bool ComponentTip(TBComponentRow* row, PMString& tip) const;
    PMString RecordTip(TBTableRow* row, const ITBFieldDefinition* definition) const;
    PMString GroupTip(TBTableRow* row) const;
};

bool IsTrailingBlank(textchar c)
{
    return c == 13 || c == 10 || c == 9 || c == 32;
}

PMString TipContext::HeaderTip(int32 column) const
{
    const ITBDSVFieldView* shown = fColumns->GetNthVisible(column);
    if (!shown) return PMString();
    HidePreviews();
    // Stays -1 unless the lookup finds a column; the range test below then leaves `definition`
    // null and the column name is used.
    int32 at = -1;
    int32 left = 0;
    fController->ColumnInfoFromXPosition(static_cast<int32>(std::trunc(fLocal.X().GetValue())), &at, &left);
    const ITBDSVFieldView* under = at >= 0 && at < fColumns->CountVisible() ? fColumns->GetNthVisible(at) : nullptr;
    const ITBFieldDefinition* definition = under ? fDefinitions->GetByName(under->GetName()) : nullptr;
    if (definition && !definition->GetNotes().IsEmpty()) {
        PMString notes = definition->GetNotes();
        notes.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
        // Counts back over trailing returns, line feeds, tabs and spaces. Notes made only of these
        // end at 0 and fall through to the column name instead of giving a blank tip.
        int32 keep = notes.CharCount();
        while (keep > 0 && IsTrailingBlank(notes[keep - 1])) --keep;
        if (keep > 0) return Untranslated(TBUIToolTip::LimitTipText(notes.Substring(0, keep)));
    }
    return Untranslated(shown->GetName());
}

// Returns true when the question is settled, even with an empty `tip`, and false when the caller
// should go on. The first component that has its own tip text or a cell under the pointer decides,
// except for an image cell while previews are off, which lets the search continue.
bool TipContext::ComponentTip(TBComponentRow* row, PMString& tip) const
{
    const int32 x = static_cast<int32>(std::trunc(fLocal.X().GetValue()));
    // Components keep their rectangles with the control's x and the window's y.
    const int32 y = static_cast<int32>(std::trunc(fWindow.Y().GetValue()));
    // A rectangle of one pixel, because the components are asked with an area, not a point.
    const PMRect point(x, y, x + 1, y + 1);
    for (const TBComponentCell* cell : row->GetCells()) {
        ITBTableComponent* component = cell ? cell->GetComponent() : nullptr;
        if (!component) continue;
        PMString text;
        if (component->GetToolTipText(fModel, point, text)) {
            HidePreviews();
            tip = Untranslated(text);
            return true;
        }
        K2Vector<ITBTabularData::ICell*> cells;
        if (!component->RangeSelection(fModel, point, &cells) || cells.empty()) continue;
        // The point covers a single pixel, so the first cell of the selection is taken as the one
        // under the pointer.
        ITBTabularData::ICell* first = cells[0];
        if (!first->HasState(ITBTabularData::kCellImage)) {
            tip = Untranslated(first->GetContent());
            return true;
        }
        ITBTabularData* data = component->GetTabularData();
        ITBRecord* record = component->GetRecord();
        ITBField* field = component->GetField();
        if (!data || !record || !field) {
            tip = PMString();
            return true;
        }
        const TBUIFieldReference image(fProject, record, field, data->GetComputedFieldCommand(first));
        // The preview for this image is already up. Leaving it alone keeps the page the user has
        // turned to; a new sprite would start at page 1 again.
        if (fController->HasImageSpriteFor(image)) {
            tip = PMString();
            return true;
        }
        if (fFlags & kImagePreviews) {
            tip = ShowPreview(image);
            return true;
        }
    }
    return false;
}

// Gives the display field's name, followed by the grouping field in brackets when the two differ:
// grouping by "CatID" with display field "Category" gives "Category (CatID)". The cast relies on
// the caller having checked for a twistable row.
PMString TipContext::GroupTip(TBTableRow* row) const
{
    InterfacePtr<ITBDSVGroupOptions> groups(fView, IID_ITBDSVGROUPOPTIONS);
    if (!groups) {
        HidePreviews();
        return PMString();
    }
    const PMString& group = static_cast<TBGroupRow*>(row)->GetGroupFieldName();
    PMString display;
    groups->GetGroupsDisplayField(group, display);
    PMString tip = display;
    if (group != display) {
        tip.Append(PMString(" (", PMString::kDontTranslateDuringCall));
        tip.Append(group);
        tip.Append(PMString(")", PMString::kDontTranslateDuringCall));
    }
    return Untranslated(tip);
}

// The order of the tests matters: table data first, then fields open below the record, then
// erroneous fields, and only then images. An erroneous image field therefore shows its content as
// text and gets no preview.
PMString TipContext::RecordTip(TBTableRow* row, const ITBFieldDefinition* definition) const
{
    ITBRecord* record = row->GetRowRecord();
    ITBField* field = record ? record->GetFieldByIndex(definition->GetLogicalPosition()) : nullptr;
    if (!field) {
        HidePreviews();
        return PMString();
    }
    // A table is described by its size, columns first: 3 columns and 12 rows give "3 x 12". With
    // status 1 or no data, the message filled in by the query is the tip instead.
    if (definition->GetType() == ITBFieldDefinition::kTabular) {
        PMString message;
        int32 status = 0;
        TBRefCountedPtr<ITBTabularData> data(field->QueryTabularData(fProject, record, status, message, 0), kFalse);
        if (status == 1 || !data.get()) return Untranslated(message);
        PMString size;
        size.AppendNumber(data->ColCount());
        size.Append(PMString(" x ", PMString::kDontTranslateDuringCall));
        size.AppendNumber(data->RowCount());
        return Untranslated(size);
    }
    // A field with rows of its own under the record shows there.
    Utils<ITBTableRowUtils> rows;
    if (rows && rows->IsFieldOpen(row, field->GetName())) return PMString();
    if (field->IsErroneous()) return ContentText(field->GetContent());
    const TBUIFieldReference reference(fProject, record, field, PMString());
    const PMString& content = field->GetContent();
    // An image column can also hold markup. Content containing "<xml" or "<table" is treated as
    // text, so no preview is tried for it.
    const bool image = definition->GetDisplayType() == ITBFieldDefinition::kDisplayImage &&
                       !content.Contains(PMString("<xml", PMString::kDontTranslateDuringCall)) &&
                       !content.Contains(PMString("<table", PMString::kDontTranslateDuringCall));
    // Tested before the preview flag, so a preview that is already showing stays with its current
    // page. With previews off and none showing, an image field falls through to its formatted
    // content.
    if (image && fController->HasImageSpriteFor(reference)) return PMString();
    if (image && (fFlags & kImagePreviews)) return ShowPreview(reference);
    return ContentText(field->GetFormattedContent());
}

}  // namespace

// The dots are added after the cut, so a shortened tip is three characters longer than
// kLongestTip.
PMString TBUIToolTip::LimitTipText(const PMString& text)
{
    if (text.CharCount() < kLongestTip) return text;
    PMString cut = text.Substring(0, kLongestTip);
    cut.Append(PMString("...", PMString::kDontTranslateDuringCall));
    return cut;
}

PMString TBUIToolTip::GetTipText(const PMPoint& where)
{
    TipContext tip;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    tip.fDialogs = InterfacePtr<IDialogMgr>(application, IID_IDIALOGMGR);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!tip.fDialogs || !preferences) return PMString();
    tip.fFlags = preferences->GetToolTipFlags();
    if (tip.fFlags == 0) return PMString();
    tip.fController = InterfacePtr<ITBUITableController>(this, IID_ITBUITABLECONTROLLER);
    if (!tip.fController) return PMString();
    // Suppression also takes down a preview that is already showing, rather than just preventing
    // new ones.
    if (tip.fController->IsImagePreviewSuppressed()) {
        tip.HidePreviews();
        return PMString();
    }
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    tip.fModel = InterfacePtr<ITBTableController>(access ? access->QueryTableController() : nullptr);
    tip.fPanel = InterfacePtr<ITBPanelUtils>(this, IID_ITBPANELUTILS);
    if (!tip.fModel || !tip.fPanel) return PMString();
    tip.fView = tip.fPanel->GetDSVUIDRef();
    if (tip.fView.GetUID() == kInvalidUID) return PMString();
    tip.fColumns = InterfacePtr<ITBDSVFieldViewList>(tip.fView, IID_ITBDSVFIELDVIEWLIST);
    tip.fProject = InterfacePtr<ITBProject>(tip.fPanel->QueryProject());
    tip.fDefinitions = InterfacePtr<ITBFieldDefinitionList>(tip.fProject, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    // The definitions are obtained from the project, so testing them covers a missing project as
    // well.
    if (!tip.fColumns || !tip.fDefinitions || !view) return PMString();
    tip.fWindow = where;
    const PMRect box = view->GetBBox();
    // Both forms are kept: the sprites and the hit tests take window coordinates, while column and
    // row lookup count from the control's top left.
    tip.fLocal = PMPoint(where.X() - box.Left(), where.Y() - box.Top());

    int32 column = -1;
    if (tip.fController->HitTest(where, ITBUITableController::kTBUIHitHeaderColumn, &column))
        return tip.HeaderTip(column);

    // The model's own row height finds the row, whatever height the rows have.
    const int32 rowHeight = std::max<int32>(1, tip.fModel->GetCellHeight());
    const double below = tip.fLocal.Y().GetValue() - tip.fModel->GetHeaderHeight();
    if (below < 0) return PMString();
    // With a header of 30, rows of 20 and a local y of 75, `below` is 45 and 45 / 20 truncates to
    // 2; if the top row in view is 10, this asks for row 12. Negative values were turned away
    // above, so truncation rounds down.
    TBTableRow* row = tip.fModel->GetRow(static_cast<int32>(below / rowHeight) + tip.fModel->GetViewTopRow());
    if (!row) return PMString();
    int32 left = 0;
    tip.fController->ColumnInfoFromXPosition(static_cast<int32>(std::trunc(tip.fLocal.X().GetValue())), &column, &left);
    if (column < 0 || column >= tip.fColumns->CountVisible()) return PMString();
    // The pointer is on the balloon itself, which may cover other cells. Returning here keeps it
    // up; going on would answer for the cell beneath and could remove or replace the preview while
    // the user is reaching for it.
    if (tip.fController->HitTestImageSprites(static_cast<int32>(std::trunc(where.X().GetValue())),
                                             static_cast<int32>(std::trunc(where.Y().GetValue()))))
        return PMString();

    // A component row that gives no answer goes on to the switch, where it matches no case and
    // ends by hiding the previews.
    if (row->GetRowType() == TBTableRow::kUncountedRow) {
        PMString text;
        if (tip.ComponentTip(static_cast<TBComponentRow*>(row), text)) return text;
    }
    const ITBDSVFieldView* shown = tip.fColumns->GetNthVisible(column);
    const ITBFieldDefinition* definition = shown ? tip.fDefinitions->GetByName(shown->GetName()) : nullptr;
    if (!definition) return PMString();
    switch (row->GetRowType()) {
        case TBTableRow::kTwistableRow:
            // Among the rows shown, twistable rows are group rows.
            return tip.GroupTip(row);
        case TBTableRow::kPlainRow:
            return tip.RecordTip(row, definition);
        default:
            break;
    }
    tip.HidePreviews();
    return PMString();
}
