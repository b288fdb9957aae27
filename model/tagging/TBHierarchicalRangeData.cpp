#include "TBHierarchicalRangeData.h"

#include "ITBDebugUtils.h"

#include "objectmodel/Utils.h"

#include <algorithm>

void TBHierarchicalRangeData::InsertRange(const TBHierarchicalRangeData& range, int32 position)
{
    if (!Contains(position)) return;
    for (auto child = fChildren.begin(); child != fChildren.end(); ++child) {
        if (child->Contains(position)) {
            child->InsertRange(range, position);
            return;
        }
        if (child->fStart > position) {
            fChildren.insert(child, range);
            return;
        }
    }
    fChildren.push_back(range);
}

void TBHierarchicalRangeData::RemoveRange(const TBHierarchicalRangeData& range)
{
    auto found = std::find(fChildren.begin(), fChildren.end(), range);
    if (found != fChildren.end()) fChildren.erase(found);
}

void TBHierarchicalRangeData::SlideForward(int32 amount)
{
    fStart += amount;
    fEnd += amount;
    for (TBHierarchicalRangeData& child : fChildren) child.SlideForward(amount);
}

void TBHierarchicalRangeData::InsertedOrDeleted(int32 position, int32 amount)
{
    if (fStart <= position && position < fEnd) fEnd += amount;
    if (position < fStart) {
        SlideForward(amount);
        return;
    }
    for (TBHierarchicalRangeData& child : fChildren) child.InsertedOrDeleted(position, amount);
}

bool16 TBHierarchicalRangeData::operator==(const TBHierarchicalRangeData& other) const
{
    if (fStart != other.fStart || fEnd != other.fEnd || fChildren.size() != other.fChildren.size()) return kFalse;
    return std::equal(fChildren.begin(), fChildren.end(), other.fChildren.begin(),
                      [](const TBHierarchicalRangeData& a, const TBHierarchicalRangeData& b) { return a == b; })
               ? kTrue
               : kFalse;
}

void TBHierarchicalRangeData::Trace() const
{
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging())
        debug->SuperLog(ITBDebugUtils::kLogNormal, "{%ld, %ld ", static_cast<long>(fStart), static_cast<long>(fEnd));
    for (const TBHierarchicalRangeData& child : fChildren) child.Trace();
    if (debug && debug->IsLogging()) debug->SuperLog(ITBDebugUtils::kLogNormal, "}");
}
