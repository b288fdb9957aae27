#pragma once
// Equality of the plug-in's table option attributes, for the host's run merging: an option
// applied again over an equal one changes nothing.

#include "objectmodel/CPMUnknown.h"
#include "text/IAttrCompare.h"

// The flag of the allow-single-instance row option; the same object counts as equal.
class TBAllowSingleInstanceAttribCompare : public CPMUnknown<IAttrCompare> {
public:
    explicit TBAllowSingleInstanceAttribCompare(IPMUnknown* boss) : CPMUnknown<IAttrCompare>(boss) {}
    bool16 Compare(IDataBase* db, const IPMUnknown* other) const override { return MemCmp(db, other) == 0; }
    int16 MemCmp(IDataBase* db, const IPMUnknown* other) const override;
};

// An option's integer, or else its real number within the host's tolerance. The same
// object counts as different.
class TBIntDataAttrCompare : public CPMUnknown<IAttrCompare> {
public:
    explicit TBIntDataAttrCompare(IPMUnknown* boss) : CPMUnknown<IAttrCompare>(boss) {}
    bool16 Compare(IDataBase* db, const IPMUnknown* other) const override { return MemCmp(db, other) == 0; }
    int16 MemCmp(IDataBase* db, const IPMUnknown* other) const override;
};

// An option's string, letter case included. The same object counts as different.
class TBStringDataAttrCompare : public CPMUnknown<IAttrCompare> {
public:
    explicit TBStringDataAttrCompare(IPMUnknown* boss) : CPMUnknown<IAttrCompare>(boss) {}
    bool16 Compare(IDataBase* db, const IPMUnknown* other) const override { return MemCmp(db, other) == 0; }
    int16 MemCmp(IDataBase* db, const IPMUnknown* other) const override;
};
