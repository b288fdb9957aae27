#pragma once
// Walks the runs of one of the other vendor's text attributes over a story or a range of
// it: neighbouring runs whose data compare equal make one tag. A walk over the whole story
// also takes in the text of its table cells, a cell at a time. Walks go backward, so a
// change at the tag just reported moves none still to come.

#include "base/GridAddress.h"
#include "base/UID.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IAttributeStrand.h"

#include <vector>

class ITextModel;

class AttributeIterator {
public:
    enum IterDirection : int32 { kBackward = 0, kForward = 1 };

    virtual ~AttributeIterator() = default;

    // `restrictToRange` 0 keeps to the range only when it lies in the primary thread; a walk
    // over the whole story (up to its total length) takes in the table cells too.
    void Init(ClassID attrClass, PMIID attrIID, ITextModel* story, IterDirection direction, int32 rangeStart,
              int32 rangeEnd, const int16& restrictToRange);
    void First();
    void Next();
    void Previous();
    void Last();
    bool16 IsDone() const;

    // Whether two runs' data belong to one tag.
    virtual bool16 CompareTags(IPMUnknown* first, IPMUnknown* second) = 0;
    // Whether a page item carries the data.
    virtual bool16 ItemHasDataTag(const UIDRef& item) = 0;

protected:
    struct Segment {
        int32 fStart = 0;  // the text walked, [fStart, fEnd)
        int32 fEnd = 0;
        int32 fLow = 0;  // how far a tag begun there may grow
        int32 fHigh = 0;
        GridAddress fCell{-1, -1};
        UIDRef fTable;
    };

    void Move(IterDirection direction);
    // The data of the run holding `at`, with its bounds.
    InterfacePtr<IPMUnknown> DataAt(int32 at, int32* runStart, int32* runEnd) const;

    ClassID fAttrClass = kInvalidClass;
    PMIID fAttrIID = kInvalidInterfaceID;
    UIDRef fStory;
    InterfacePtr<IPMUnknown> fCurrentTag;
    IterDirection fDirection = kBackward;
    int32 fTagStart = 0;
    int32 fTagLength = 0;
    GridAddress fCell{-1, -1};
    UIDRef fTable;

private:
    InterfacePtr<IAttributeStrand> fStrand;
    std::vector<Segment> fSegments;  // in text order
    int32 fSegment = 0;              // the one walked
    int32 fPosition = 0;
};
