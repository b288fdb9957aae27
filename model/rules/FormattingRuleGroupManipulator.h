#pragma once
// The frame list of a placed formatting rule: the rule's frames collected by a walk of the
// rule item (its group members at any depth and the objects anchored in its text), filtered
// by name, sorted, and the rows that the layouts fill. Lives for one scripting call.

#include "FormattingRuleFrameRow.h"
#include "FormattingRuleSplineItem.h"
#include "ITBLayoutUtils.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class FormattingRuleGroupManipulator : public ITBLayoutUtils::ITBLayoutManipulator {
public:
    FormattingRuleGroupManipulator() = default;
    ~FormattingRuleGroupManipulator() override;
    FormattingRuleGroupManipulator(const FormattingRuleGroupManipulator&) = delete;
    FormattingRuleGroupManipulator& operator=(const FormattingRuleGroupManipulator&) = delete;

    // Appends the item to the frame list when it is a group, or a frame whose kind or label
    // passes the filter; always 1, so that the walk goes on into the item.
    int32 ManipulateItem(IHierarchy* item) override;

    // Appends empty rows until there are index + 1; the row at index.
    FormattingRuleFrameRow* GetOrCreateRow(int index);

    // Frame kinds as the host reports them: 1 to 3 a picture frame, 4 (or 5) a text frame;
    // an item without a kind (a group) is neither.
    static bool16 IsPictureSplineItem(const UIDRef& item);
    static bool16 IsTextSplineItem(const UIDRef& item);

    // By label, not case-sensitive; records with equal labels come in no particular order.
    void Sort();
    // Visually: two frames whose tops differ by less than half the sum of their heights
    // count as one line and go by their left edges; otherwise by their tops.
    void SortByTopLeft();

    // The filter emptied, every record and row deleted.
    void Clean();

    // The manipulator owns what is appended.
    void AddFrame(FormattingRuleSplineItem* frame) { fFrames.push_back(frame); }
    int32 GetFrameCount() const { return static_cast<int32>(fFrames.size()); }
    FormattingRuleSplineItem* GetFrame(int32 index) const { return fFrames[index]; }
    int32 GetRowCount() const { return static_cast<int32>(fRows.size()); }
    FormattingRuleFrameRow* GetRow(int32 index) const { return fRows[index]; }

protected:
    bool16 PassesFilter(const UIDRef& item, const PMString& label) const;

    PMString fFilter;
    K2Vector<FormattingRuleSplineItem*> fFrames;
    K2Vector<FormattingRuleFrameRow*> fRows;
};
