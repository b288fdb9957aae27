#pragma once
// One frame of a placed rule as the rule arranger works on it: where it stands (as read from
// the document or as a layout placed it), which page item it is, the name it goes by and the
// visual row it was found in.

#include "base/BaseTypes.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"

class FormattingRuleSplineItem {
public:
    FormattingRuleSplineItem() = default;
    FormattingRuleSplineItem(const UIDRef& item, const PMString& label) : fItem(item), fLabel(label) {}
    FormattingRuleSplineItem(const PMRect& bounds, const UIDRef& item, const PMString& label)
        : fBounds(bounds), fItem(item), fLabel(label)
    {
    }

    // A working copy: the document changes only when positions are committed.
    PMRect fBounds;
    // May be nil; every access to the document skips such a record.
    UIDRef fItem;
    PMString fLabel;
    // 1-based; 0 while row detection has not given it one.
    int32 fRow = 0;
};
