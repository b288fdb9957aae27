#pragma once
// Steps through the runs of one attribute class over a range of a story's character
// strand: each run is a stretch whose attribute of that class is the same (or absent)
// throughout, cut to the range. Runs of other classes do not split it. The iterator reads
// the strand as it is at each step; it does not follow edits.

#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"
#include "text/AttributeBossList.h"

class IAttributeStrand;
class IDataBase;
class ITextModel;

class TextAttributeRunIterator {
public:
    // Over [start, end) of `story`'s character strand, for attributes of class `cls`.
    TextAttributeRunIterator(const ITextModel* story, int32 start, int32 end, ClassID cls);
    ~TextAttributeRunIterator();
    TextAttributeRunIterator(const TextAttributeRunIterator&) = delete;
    TextAttributeRunIterator& operator=(const TextAttributeRunIterator&) = delete;

    // A run remains.
    bool IsValid() const { return fRunLength > 0; }
    int32 GetRunStart() const { return fRunStart; }
    int32 GetRunLength() const { return fRunLength; }
    // The run's attribute of the class, alone in the list; empty when the run has none.
    const AttributeBossList& operator*() const { return fAttributes; }
    const AttributeBossList* operator->() const { return &fAttributes; }

    TextAttributeRunIterator& operator++();

private:
    void ReadRun(int32 from);
    // The class's attribute at `position` alone in a list sharing the strand's object
    // (empty when none); through `runEnd` where the strand's run ends.
    AttributeBossList AttributesAt(int32 position, int32& runEnd) const;

    IAttributeStrand* fStrand = nullptr;
    IDataBase* fDataBase = nullptr;
    int32 fEnd;
    ClassID fClass;
    int32 fRunStart = 0;
    int32 fRunLength = 0;
    AttributeBossList fAttributes;
};
