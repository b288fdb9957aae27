#pragma once
// The character attribute strand: runs of local overrides over the story's text. The
// text model keeps it in step with the text; the apply command changes its attributes.
// Every change keeps adjacent runs unequal (equal neighbours are merged).

#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"

#include "objectmodel/CPMUnknown.h"

#include <vector>

class AttributeStrand : public CPMUnknown<IAttributeStrand> {
public:
    explicit AttributeStrand(IPMUnknown* boss);

    int32 GetLength() const override;
    int32 GetRunCount() const override;
    boost::shared_ptr<AttributeBossList> GetLocalOverrides(int32 position, int32* runLength,
                                                          int32* runStart) const override;
    int32 GetRunLength(int32 position) const override;
    int32 GetRunStart(int32 position) const override;
    IPMUnknown* QueryAttributeByClass(int32 start, int32 length, ClassID cls, PMIID iid,
                                      bool16* sameOverRange) const override;

    // For the text model and the text commands (journaled through PreDirty).
    // One run of `length` characters without overrides.
    void Reset(int32 length);
    // `count` characters inserted at `at` take the attributes of the character before.
    void Inserted(int32 at, int32 count);
    void Deleted(int32 at, int32 count);
    // Each attribute of `list` replaces the override of its class over [start, start + length).
    void Apply(int32 start, int32 length, const AttributeBossList& list);

    void ReadWrite(IPMStream* stream, ImplementationID impl);

private:
    struct Run {
        int32 fLength = 0;
        AttributeBossList fAttributes;
    };

    // Index of the run holding `position` and that run's start; -1 outside.
    int32 FindRun(int32 position, int32* runStart = nullptr) const;
    // Makes a run boundary at `position` (inside the strand); answers the index of the run
    // starting there.
    int32 SplitAt(int32 position);
    void MergeEqualNeighbours();

    std::vector<Run> fRuns;
};
