/*
 * Declares the model behind a column browser: a list of levels, plus the offset, bounds and focus
 * that go with it. A further column is added under a parent level and the member that opens it.
 * The selection has no field of its own; FindSelection reports it as a column and a row. The
 * inline setters store their value and draw nothing, so showing the change takes a separate call.
 */
#pragma once
// The state of one hierarchy browser (see ITBUIHierarchyData): its columns, the selection,
// the scroll state and the focus flag. Column widths are shared by every browser.

#include "ITBUIHierarchyData.h"
#include "objectmodel/CPMUnknown.h"

class TBUIHierarchyData : public CPMUnknown<ITBUIHierarchyData> {
public:
    explicit TBUIHierarchyData(IPMUnknown* boss) : CPMUnknown<ITBUIHierarchyData>(boss) {}
    ~TBUIHierarchyData() override;

    void GetSelectedPath(K2Vector<LevelMember*>& path) const override;
    int32 GetLevelCount() const override { return static_cast<int32>(fLevels.size()); }
    LevelMember* GetSelectedMember(int32& levelIndex) const override;
    Level* GetLevel(int32 index) const override;
    // Both parents are null for the first column; the folder adaptor's PopulateRoot calls it that
    // way and returns the error set here.
    Level* AddLevelFromAdaptor(Level* parentLevel, LevelMember* parentMember, int32& error,
                               PMString& errorText) override;
    void ResetFrames() override;
    void SelectMember(LevelMember* member) override;
    int32 GetSelectedLevelIndex() const override;
    void ScrollLevel(Level* level, int32 delta) override;
    void ScrollHorizontally(int32 delta, bool16 update) override;
    int32 GetHorizontalOffset() const override { return fHorizontalOffset; }
    void SetBounds(const PMRect& bounds) override { fBounds = bounds; }
    const PMRect& GetBounds() const override { return fBounds; }
    void Redraw(int32 unused = 0) override;
    void UpdateScrollBarValue() override;
    void UpdateScrollBarRange() override;
    int32 GetTotalWidth() const override;
    void SetHorizontalOffset(int32 offset) override { fHorizontalOffset = offset; }
    void SetColumnWidth(int32 index, int32 width) override;
    int32 GetColumnWidth(int32 index) const override;
    void SelectPreviousMember() override;
    void SelectNextMember() override;
    void SelectParentMember() override;
    void SelectFirstChildMember() override;
    void SetHasFocus(bool16 focus) override { fHasFocus = focus; }
    bool16 HasFocus() const override { return fHasFocus; }
    void ScrollSelectionIntoView() override;
    void PageDown() override;
    void PageUp() override;
    Level* AddEmptyLevel(Level* parentLevel, LevelMember* parentMember) override;
    // Has to come before a refill from the root, because the folder adaptor's PopulateRoot does
    // nothing while a level exists.
    void RemoveAllLevels() override;
    int32 PopulateRoot(PMString& errorText) override;

private:
    // The selected member's column and row, or false.
    bool FindSelection(int32& level, int32& index) const;
    // With nothing selected, an arrow key selects the first member of the first column.
    bool SelectFirstWhenNone();
    void PageBy(int32 rows);
    class ICounterControlData* QueryScrollBar() const;

    // Raw pointers: clearing the vector does not by itself delete a Level.
    K2Vector<Level*> fLevels;
    int32 fHorizontalOffset = 0;
    PMRect fBounds;
    bool16 fHasFocus = kFalse;
    int32 fDefaultColumnWidth = kDefaultColumnWidth;
};
