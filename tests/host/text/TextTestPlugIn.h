#pragma once
// The "gamma" test plug-in: two attribute classes of its own, both holding ITestAttrData
// (a value and a note) and reporting "value <v> note <n>". kTestAttrBoss compares
// through its IAttrCompare, which looks at the value only (the note is like a marker's
// error flag: data that does not make two attributes different); kPlainTestAttrBoss has
// no comparer, so the host compares all its data.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

class PlugIn;

PlugIn* GammaPlugIn();

constexpr PluginID kGammaPluginID{0x7E00};
constexpr ClassID kTestAttrBoss{0x7E01};
constexpr ClassID kPlainTestAttrBoss{0x7E02};
constexpr ClassID kTestAdornmentBoss{0x7E03};
constexpr PMIID IID_ITESTATTRDATA{0x7E01};

class ITestAttrData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITESTATTRDATA;
    virtual int32 GetValue() const = 0;
    virtual void SetValue(int32 value) = 0;
    virtual PMString GetNote() const = 0;
    virtual void SetNote(const PMString& note) = 0;
};

// A new attribute of `cls` with its data set.
InterfacePtr<IPMUnknown> MakeTestAttr(ClassID cls, int32 value, const char* note = "");
