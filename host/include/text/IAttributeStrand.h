#pragma once
// A strand of attribute runs over a story's text. Every character lies in exactly one
// run; adjacent runs never hold equal attributes (they are merged), so stepping from run
// to run finds every change of attributes.

#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

class AttributeBossList;

class IAttributeStrand : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IATTRIBUTESTRAND;

    // The characters the strand covers (the story's total length).
    virtual int32 GetLength() const = 0;
    virtual int32 GetRunCount() const = 0;
    // The local overrides of the run holding `position` (a copy the caller may change),
    // or null when the run holds none or `position` lies outside the strand. Through
    // `runLength` the characters from `position` to the end of the run; through
    // `runStart` where the run begins.
    virtual boost::shared_ptr<AttributeBossList> GetLocalOverrides(int32 position, int32* runLength = nullptr,
                                                                  int32* runStart = nullptr) const = 0;
    // The local overrides of the run holding `position` for reading in place: the strand's
    // own list (empty for a run without overrides), null outside the strand. It and the
    // attributes it holds stay valid only until the strand next changes, and are never to
    // be changed through: asking costs no copy, for callers that only look. `runLength`
    // and `runStart` as for GetLocalOverrides.
    virtual const AttributeBossList* PeekLocalOverrides(int32 position, int32* runLength = nullptr,
                                                        int32* runStart = nullptr) const = 0;
    // Characters from `position` to the end of its run; 0 outside the strand.
    virtual int32 GetRunLength(int32 position) const = 0;
    // Start of the run holding `position`; -1 outside the strand.
    virtual int32 GetRunStart(int32 position) const = 0;
    // The attribute of class `cls` at `start` (interface `iid`, one reference), or null.
    // Through `sameOverRange`: whether every character of [start, start + length) carries
    // an equal attribute of that class (or every one none).
    virtual IPMUnknown* QueryAttributeByClass(int32 start, int32 length, ClassID cls, PMIID iid,
                                              bool16* sameOverRange = nullptr) const = 0;
};
