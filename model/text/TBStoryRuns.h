#pragma once
// The character runs of a story, as the field walks of the text utilities read them.

#include "base/BaseTypes.h"

class IAttributeStrand;
class ITBTagBoundsAttrData;
class ITextModel;

// The story's character attribute strand, one reference.
IAttributeStrand* QueryCharStrand(ITextModel* story);

// The field-marker data among the local overrides of the run at `position`, with the
// characters from there to the run's end and, when asked, the run's start. Runs without
// overrides count as runs without a marker.
ITBTagBoundsAttrData* QueryRunMarker(IAttributeStrand* strand, int32 position, int32& runCount,
                                     int32* runStart = nullptr);

// A new marker attribute (one reference) with the data, additional data and tabular IDs
// of `marker`: what the host's copy of the attribute holds, without going through its
// stored form.
ITBTagBoundsAttrData* CopyMarker(const ITBTagBoundsAttrData* marker);
