/*
 * Implements the two test attribute classes from three small parts: stored data, a comparer and a
 * reporter. The comparer and reporter keep no state; they ask for ITestAttrData on the object they
 * belong to, so one reporter serves both classes. GammaResources ties class IDs to implementation
 * IDs, and the registrations near the end tie those IDs to the C++ classes. GammaPlugIn hands the
 * result to the host, which must have it loaded before MakeTestAttr can create an attribute.
 */
#include "TextTestPlugIn.h"

#include "base/IPMStream.h"
#include "compose/IDrawingStyle.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "text/IAttrCompare.h"
#include "text/IAttrReport.h"

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

constexpr ImplementationID kTestAttrDataImpl{0x7E01};
constexpr ImplementationID kTestAttrCompareImpl{0x7E02};
constexpr ImplementationID kTestAttrReportImpl{0x7E03};

class TestAttrData : public CPMUnknown<ITestAttrData> {
public:
    explicit TestAttrData(IPMUnknown* boss) : CPMUnknown<ITestAttrData>(boss) {}
    int32 GetValue() const override { return fValue; }
    void SetValue(int32 value) override
    {
        // PreDirty comes before the assignment, while the object still holds its old value;
        // SetNote keeps the same order.
        PreDirty();
        fValue = value;
    }
    PMString GetNote() const override { return fNote; }
    void SetNote(const PMString& note) override
    {
        PreDirty();
        fNote = note;
    }
    // One routine serves both directions, so the order here, value and then note, is the stored
    // layout. A new field has to be transferred at the same place for reading and writing.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferInt32(fValue);
        fNote.ReadWrite(stream);
    }

private:
    int32 fValue = 0;
    PMString fNote;
};

class TestAttrCompare : public CPMUnknown<IAttrCompare> {
public:
    explicit TestAttrCompare(IPMUnknown* boss) : CPMUnknown<IAttrCompare>(boss) {}
    // Equality is defined by MemCmp, so the two answers cannot disagree.
    bool16 Compare(IDataBase* db, const IPMUnknown* other) const override { return MemCmp(db, other) == 0; }
    int16 MemCmp(IDataBase*, const IPMUnknown* other) const override
    {
        InterfacePtr<ITestAttrData> mine(this, IID_ITESTATTRDATA);
        InterfacePtr<ITestAttrData> theirs(other, IID_ITESTATTRDATA);
        // An attribute without this data counts as different, never as equal: 1 is returned and
        // Compare answers false.
        if (!mine || !theirs) return 1;
        return static_cast<int16>(mine->GetValue() - theirs->GetValue());
    }
};

class TestAttrReport : public CPMUnknown<IAttrReport> {
public:
    explicit TestAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}
    bool16 IsParagraphAttribute() const override { return kFalse; }
    bool16 LastsThroughStyleChange() const override { return kTrue; }
    bool16 AutomaticContinuation() const override { return kFalse; }
    bool16 CanBeInStyle() const override { return kFalse; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    void TellComposition(ICompositionStyle*, IDrawingStyle* drawing) const override
    {
        InterfacePtr<ITestAttrData> data(this, IID_ITESTATTRDATA);
        // Only a value above 0 adds the adornment, so a new attribute, whose value is 0, draws
        // nothing extra. The class passed is that of the attribute itself, which differs between
        // the two bosses sharing this code.
        if (drawing && data && data->GetValue() > 0)
            drawing->AddTextAdornment(::GetClass(this), kTestAdornmentBoss, nullptr, nullptr, nullptr);
    }
    void AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const override
    {
        // Value 3 with note "x" appends "value 3 note x". The text is added to what the
        // description already holds, and an empty note leaves the trailing space after "note".
        InterfacePtr<ITestAttrData> data(this, IID_ITESTATTRDATA);
        if (!description || !data) return;
        description->Append("value ");
        description->AppendNumber(data->GetValue());
        description->Append(" note ");
        description->Append(data->GetNote());
    }
};

const PlugInResources& GammaResources()
{
    // Static because a reference is returned and must outlive the call. The second class leaves
    // out the IAttrCompare entry and is otherwise built from the same implementations.
    static const PlugInResources resources{
        kGammaPluginID,
        "gamma",
        {{kTestAttrBoss,
          kInvalidClass,
          {{IID_ITESTATTRDATA, kTestAttrDataImpl},
           {IID_IATTRCOMPARE, kTestAttrCompareImpl},
           {IID_IATTRREPORT, kTestAttrReportImpl}}},
         {kPlainTestAttrBoss,
          kInvalidClass,
          {{IID_ITESTATTRDATA, kTestAttrDataImpl}, {IID_IATTRREPORT, kTestAttrReportImpl}}}},
        {},
        {},
        {},
    };
    return resources;
}

}  // namespace

// Only the data class is registered as persistent, as it alone has fields and a ReadWrite.
REGISTER_PERSISTENT_IMPLEMENTATION(TestAttrData, kTestAttrDataImpl)
REGISTER_IMPLEMENTATION(TestAttrCompare, kTestAttrCompareImpl)
REGISTER_IMPLEMENTATION(TestAttrReport, kTestAttrReportImpl)

PlugIn* GammaPlugIn()
{
    // Built on the first call and shared by later ones, so every test that starts the host gets
    // the same object and must not delete it.
    static PlugIn plugIn(&GammaResources, &PlugInFactoryList);
    return &plugIn;
}

InterfacePtr<IPMUnknown> MakeTestAttr(ClassID cls, int32 value, const char* note)
{
    InterfacePtr<ITestAttrData> data(static_cast<ITestAttrData*>(CreateObject(cls, IID_ITESTATTRDATA)));
    // A class that cannot be created with this data gives an empty pointer, and neither setter is
    // reached.
    if (!data) return {};
    data->SetValue(value);
    data->SetNote(PMString(note, PMString::kDontTranslateDuringCall));
    // Handed back through IID_IBOSS, so callers hold the attribute as a plain IPMUnknown, the type
    // that the fixture's Apply takes in its list.
    return InterfacePtr<IPMUnknown>(data, IID_IBOSS);
}
