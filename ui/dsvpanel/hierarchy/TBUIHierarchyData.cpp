/*
 * Holds the browser's columns, its selection and its scroll positions. Columns run from the root
 * in fLevels, which keeps one reference to each, and the selection is a flag on the members that
 * FindSelection searches for. Selection moves end in SelectMember: it drops the columns to the
 * right, has the adaptor fill a child column, scrolls, redraws and tells the adaptor. Scroll
 * offsets are zero or negative, while the scroll bar gets the horizontal one with its sign
 * reversed. Column widths live outside the object, in a table shared by all browsers.
 */
#include "TBUIHierarchyData.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/ICounterControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIHierarchyData, kTBUIHierarchyDataImpl)

namespace {

// Widths by column position, shared by every browser of the process and never saved.
K2Vector<int32>& HierarchyColumnWidths()
{
    static K2Vector<int32> widths;
    return widths;
}

// Fills only the missing entries: a table of size 1 asked for index 3 gains entries 1, 2 and 3,
// and entry 0 keeps its width.
void HierarchyGrowWidths(int32 index, int32 width)
{
    K2Vector<int32>& widths = HierarchyColumnWidths();
    while (static_cast<int32>(widths.size()) < index + 1) widths.push_back(width);
}

constexpr double kHierarchyTolerance = 1e-8;

int32 HierarchyInt(PMReal value) { return static_cast<int32>(ToDouble(value)); }

}  // namespace

TBUIHierarchyData::~TBUIHierarchyData() { RemoveAllLevels(); }

// Appends the path from the root to the selection. For a selection in column 2 that is the current
// member of column 0, that of column 1, then the selected member. Each pointer is given its own
// reference, which the caller must release. With nothing selected, the path is left as it was.
void TBUIHierarchyData::GetSelectedPath(K2Vector<LevelMember*>& path) const
{
    int32 s = -1, j = -1;
    if (!FindSelection(s, j)) return;
    for (int32 k = 0; k < s; ++k) {
        LevelMember* member = fLevels[k]->GetMember(fLevels[k]->GetCurrentMemberIndex());
        if (!member) continue;
        member->AddRef();
        path.push_back(member);
    }
    LevelMember* selected = fLevels[s]->GetMember(j);
    selected->AddRef();
    path.push_back(selected);
}

bool TBUIHierarchyData::FindSelection(int32& level, int32& index) const
{
    for (int32 l = 0; l < GetLevelCount(); ++l) {
        for (int32 m = 0; m < fLevels[l]->GetMemberCount(); ++m) {
            if (!fLevels[l]->GetMember(m)->IsSelected()) continue;
            level = l;
            index = m;
            return true;
        }
    }
    return false;
}

// Unlike GetSelectedPath, this adds no reference. levelIndex is set only when a member is
// selected.
ITBUIHierarchyData::LevelMember* TBUIHierarchyData::GetSelectedMember(int32& levelIndex) const
{
    int32 l = -1, m = -1;
    if (!FindSelection(l, m)) return nullptr;
    levelIndex = l;
    return fLevels[l]->GetMember(m);
}

// Returns null outside the range, which lets callers ask for the neighbour of the first or last
// column without a check. No reference is added.
ITBUIHierarchyData::Level* TBUIHierarchyData::GetLevel(int32 index) const
{
    return index >= 0 && index < GetLevelCount() ? fLevels[index] : nullptr;
}

ITBUIHierarchyData::Level* TBUIHierarchyData::AddLevelFromAdaptor(Level* parentLevel, LevelMember* parentMember,
                                                                   int32& error, PMString& errorText)
{
    InterfacePtr<ITBUIHierarchyDataAdaptor> adaptor(this, IID_ITBUIHIERARCHYDATAADAPTOR);
    if (!adaptor) return nullptr;
    Level* level = new Level;
    level->AddRef();
    error = adaptor->FillLevel(parentMember, level, errorText);
    // A failed fill gives up the only reference taken here and leaves the columns and the parent's
    // current member unchanged.
    if (error != 0) {
        level->Release();
        return nullptr;
    }
    // Recording which member the new column belongs to is what later lets GetSelectedPath and
    // SelectParentMember follow the way back.
    if (parentLevel) parentLevel->SetCurrentMemberIndex(parentLevel->IndexOfMember(parentMember));
    fLevels.push_back(level);
    return fLevels.back();
}

void TBUIHierarchyData::ResetFrames()
{
    const PMRect empty(0, 0, 0, 0);
    for (Level* level : fLevels) {
        level->SetFrame(empty);
        for (int32 m = 0; m < level->GetMemberCount(); ++m) level->GetMember(m)->SetFrame(empty);
    }
}

// Clears the flag on the other members as it goes, so one member at most stays selected. A member
// found in no column clears the selection but keeps the columns.
void TBUIHierarchyData::SelectMember(LevelMember* member)
{
    int32 found = -1;
    for (int32 l = 0; l < GetLevelCount(); ++l) {
        for (int32 m = 0; m < fLevels[l]->GetMemberCount(); ++m) {
            LevelMember* each = fLevels[l]->GetMember(m);
            each->SetSelected(each == member);
            if (each == member) found = l;
        }
    }
    if (found >= 0) {
        // Columns to the right belong to the former selection. The member's own column stays.
        while (GetLevelCount() > found + 1) {
            fLevels.back()->Release();
            fLevels.pop_back();
        }
        if (member->HasChildren()) {
            int32 error = 0;
            PMString errorText;
            // If the fill fails, the member stays selected without a child column.
            AddLevelFromAdaptor(fLevels[found], member, error, errorText);
        }
    }
    // Runs after the child column is added, so that the limits applied next count its width in the
    // total.
    ScrollSelectionIntoView();
    ScrollHorizontally(0, kFalse);
    Redraw(0);
    InterfacePtr<ITBUIHierarchyDataAdaptor> adaptor(this, IID_ITBUIHIERARCHYDATAADAPTOR);
    if (adaptor) adaptor->MemberSelected(member);
}

int32 TBUIHierarchyData::GetSelectedLevelIndex() const
{
    int32 l = -1, m = -1;
    return FindSelection(l, m) ? l : -1;
}

// Offset 0 shows the top, and negative values move the rows up. With 100 visible of a content
// height of 300, a delta of -250 from 0 stops at -200, where the last row meets the bottom.
void TBUIHierarchyData::ScrollLevel(Level* level, int32 delta)
{
    if (!level) return;
    int32 offset = level->GetScrollOffset() + delta;
    if (offset > 0) offset = 0;
    const int32 visible = HierarchyInt(level->GetFrame().Height());
    const int32 content = kRowHeight * level->GetMemberCount();
    if (visible < content && offset + content < ToDouble(level->GetFrame().Height()))
        offset = visible - content;
    if (content < visible) offset = 0;
    level->SetScrollOffset(offset);
    Redraw(0);
}

// Also called with a delta of 0 to apply the limits after widths or columns change. With a total
// of 500 in a width of 300, an offset of -250 becomes -200. When update is kFalse, redrawing is
// left to the caller.
void TBUIHierarchyData::ScrollHorizontally(int32 delta, bool16 update)
{
    const int32 total = GetTotalWidth();
    fHorizontalOffset += delta;
    if (fHorizontalOffset > 0) fHorizontalOffset = 0;
    const int32 width = HierarchyInt(fBounds.Width());
    if (width < total && fHorizontalOffset + total < width) fHorizontalOffset = width - total;
    if (total < width) fHorizontalOffset = 0;
    if (update) {
        Redraw(0);
        UpdateScrollBarValue();
    }
}

void TBUIHierarchyData::Redraw(int32)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (view) view->ForceRedraw(nullptr, kTrue);
}

// Returns a pointer with a reference, which the callers' InterfacePtr releases. Null comes back
// when the adaptor, the parent panel or the bar itself can't be found.
ICounterControlData* TBUIHierarchyData::QueryScrollBar() const
{
    InterfacePtr<ITBUIHierarchyDataAdaptor> adaptor(this, IID_ITBUIHIERARCHYDATAADAPTOR);
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> panel(
        parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    IControlView* bar = adaptor && panel ? panel->FindWidget(adaptor->GetScrollBarWidgetID()) : nullptr;
    return bar ? static_cast<ICounterControlData*>(bar->QueryInterface(IID_ICOUNTERCONTROLDATA)) : nullptr;
}

void TBUIHierarchyData::UpdateScrollBarValue()
{
    InterfacePtr<ICounterControlData> bar(QueryScrollBar());
    // An offset of -120 shows as 120 on the bar.
    if (bar) bar->SetValue(-fHorizontalOffset, kTrue, kFalse);
}

void TBUIHierarchyData::UpdateScrollBarRange()
{
    InterfacePtr<ICounterControlData> bar(QueryScrollBar());
    if (!bar) return;
    bar->SetLimits(0, GetTotalWidth(), kFalse);
    bar->SetVisibleSpan(HierarchyInt(fBounds.Width()));
}

int32 TBUIHierarchyData::GetTotalWidth() const
{
    int32 total = 0;
    for (int32 i = 0; i < GetLevelCount(); ++i) total += GetColumnWidth(i);
    return total;
}

void TBUIHierarchyData::SetColumnWidth(int32 index, int32 width)
{
    if (index < 0) return;
    HierarchyGrowWidths(index, fDefaultColumnWidth);
    HierarchyColumnWidths()[index] = width;
}

// Reading can also grow the shared table, although the method is const. The first browser to ask
// for a position thus sets its width there for the others too.
int32 TBUIHierarchyData::GetColumnWidth(int32 index) const
{
    if (index < 0) return fDefaultColumnWidth;
    HierarchyGrowWidths(index, fDefaultColumnWidth);
    return HierarchyColumnWidths()[index];
}

// Returns true whenever nothing was selected, even if there was no member to select. The arrow
// methods then stop, so the first arrow key selects the first member and moves no further.
bool TBUIHierarchyData::SelectFirstWhenNone()
{
    int32 l = -1, m = -1;
    if (FindSelection(l, m)) return false;
    Level* first = GetLevel(0);
    if (first && first->GetMemberCount() > 0) SelectMember(first->GetMember(0));
    return true;
}

void TBUIHierarchyData::SelectPreviousMember()
{
    int32 i = -1, j = -1;
    if (SelectFirstWhenNone() || !FindSelection(i, j)) return;
    if (j - 1 >= 0) SelectMember(fLevels[i]->GetMember(j - 1));
}

void TBUIHierarchyData::SelectNextMember()
{
    int32 i = -1, j = -1;
    if (SelectFirstWhenNone() || !FindSelection(i, j)) return;
    if (j + 1 < fLevels[i]->GetMemberCount()) SelectMember(fLevels[i]->GetMember(j + 1));
}

void TBUIHierarchyData::SelectParentMember()
{
    int32 i = -1, j = -1;
    if (SelectFirstWhenNone() || !FindSelection(i, j)) return;
    Level* parent = GetLevel(i - 1);
    if (parent && parent->GetMemberCount() > 0) {
        // The member whose child column this is, not simply the first one. Selecting it drops that
        // column and has the adaptor fill it anew.
        LevelMember* onPath = parent->GetMember(parent->GetCurrentMemberIndex());
        if (onPath) SelectMember(onPath);
    }
}

void TBUIHierarchyData::SelectFirstChildMember()
{
    int32 i = -1, j = -1;
    if (SelectFirstWhenNone() || !FindSelection(i, j)) return;
    // The child column, if the selected member has one, was already added when that member was
    // selected.
    Level* child = GetLevel(i + 1);
    if (child && child->GetMemberCount() > 0) SelectMember(child->GetMember(0));
}

void TBUIHierarchyData::ScrollSelectionIntoView()
{
    int32 i = -1, j = -1;
    if (!FindSelection(i, j)) return;
    Level* level = fLevels[i];
    const PMRect row = level->GetMember(j)->GetFrame();
    // A row top at 80 with the bounds at 100 adds 20 to the offset, moving the rows down; a row
    // bottom 20 past the lower bound subtracts 20.
    if (ToDouble(row.Top()) < ToDouble(fBounds.Top()) - kHierarchyTolerance)
        level->SetScrollOffset(level->GetScrollOffset() - HierarchyInt(row.Top() - fBounds.Top()));
    if (ToDouble(row.Bottom()) > ToDouble(fBounds.Bottom()) + kHierarchyTolerance)
        level->SetScrollOffset(level->GetScrollOffset() - HierarchyInt(row.Bottom() - fBounds.Bottom()));
    // One default column width is kept free to the right of the selection for its children.
    // SelectMember limits any excess afterwards.
    const PMReal right = level->GetFrame().Right() + fDefaultColumnWidth;
    if (ToDouble(right) > ToDouble(fBounds.Right()) + kHierarchyTolerance)
        fHorizontalOffset -= HierarchyInt(right - fBounds.Right());
}

// Moves by whole pages, forward for positive rows. Unlike the arrow keys, it does nothing when no
// member is selected.
void TBUIHierarchyData::PageBy(int32 rows)
{
    int32 i = -1, j = -1;
    if (!FindSelection(i, j)) return;
    Level* level = fLevels[i];
    const int32 page = HierarchyInt(fBounds.Height()) / kRowHeight;
    if (level->GetMemberCount() < 1 || page < 1) return;
    // With 30 members and 10 rows to a page, paging down from 25 gives 35, cut to 29; paging up
    // from 4 gives -6, raised to 0.
    int32 target = j + rows * page;
    if (target > level->GetMemberCount() - 1) target = level->GetMemberCount() - 1;
    if (target < 0) target = 0;
    SelectMember(level->GetMember(target));
}

void TBUIHierarchyData::PageDown() { PageBy(1); }

void TBUIHierarchyData::PageUp() { PageBy(-1); }

// Adds a column without asking the adaptor, so the caller fills it through the returned pointer.
// The reference stays with fLevels.
ITBUIHierarchyData::Level* TBUIHierarchyData::AddEmptyLevel(Level* parentLevel, LevelMember* parentMember)
{
    Level* level = new Level;
    if (parentLevel) parentLevel->SetCurrentMemberIndex(parentLevel->IndexOfMember(parentMember));
    level->AddRef();
    fLevels.push_back(level);
    return fLevels.back();
}

void TBUIHierarchyData::RemoveAllLevels()
{
    for (Level* level : fLevels) level->Release();
    fLevels.clear();
}

int32 TBUIHierarchyData::PopulateRoot(PMString& errorText)
{
    InterfacePtr<ITBUIHierarchyDataAdaptor> adaptor(this, IID_ITBUIHIERARCHYDATAADAPTOR);
    // Without an adaptor this reports 1, a failure like the other nonzero results, and leaves
    // errorText unchanged.
    return adaptor ? adaptor->PopulateRoot(errorText) : 1;
}
