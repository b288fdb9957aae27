// Status filters: which records each bit set lets through, when the options restrict at
// all, and their XML form.

#include "ViewPartsFixture.h"

#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "TBDSVAdvancedFilterOptions.h"

#include <functional>
#include <string>

namespace {

class AdvancedFilterOptionsTest : public ViewPartsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ViewPartsFixture::SetUp());
        fOptions = NewPart<ITBDSVAdvancedFilterOptions>(kTBDSVSetAdvancedFilterOptionsCmdBoss);
        ASSERT_TRUE(fOptions);
        // 0: unchanged, nothing placed; 1: updated, with an asset, placed once and
        // differing; 2: inserted, placed twice; 3: a status outside 0 to 3.
        AddRecord(ITBRecord::kUnchanged, false, 0, false);
        AddRecord(ITBRecord::kUpdated, true, 1, true);
        AddRecord(ITBRecord::kInserted, false, 2, false);
        AddRecord(static_cast<ITBRecord::eSynchroniseStatus>(5), false, 0, false);
    }
    void TearDown() override
    {
        fOptions = InterfacePtr<ITBDSVAdvancedFilterOptions>();
        ViewPartsFixture::TearDown();
    }

    void AddRecord(ITBRecord::eSynchroniseStatus status, bool asset, int32 placed, bool differs)
    {
        ITBRecord* record = fRecords.Record("k", {{"Name", "x"}});
        fRecordsHeld.Append(record);
        record->SetSynchroniseStatus(status);
        record->SetHasGeometry(asset ? 1 : 0);
        ITBField* field = record->GetFieldByName("Name");
        field->SetPlacedCount(placed);
        if (differs) field->SetDocState(ITBField::kDocStateContentDiffers);
    }

    // The indexes of the records that pass, as digits.
    std::string Passing() const
    {
        std::string out;
        for (int32 i = 0; i < fRecordsHeld.Length(); ++i)
            if (fOptions->Matches(fRecordsHeld.GetAt(static_cast<uint32>(i)))) out += std::to_string(i);
        return out;
    }

    InterfacePtr<ITBDSVAdvancedFilterOptions> fOptions;
    TBRefCountedList<ITBRecord> fRecordsHeld;
};

TEST_F(AdvancedFilterOptionsTest, EachBitSetPassesItsRecords)
{
    using Setter = void (ITBDSVAdvancedFilterOptions::*)(int16);
    struct Case {
        const char* fWhat;
        Setter fSet;
        int16 fBits;
        const char* fPassing;
        bool fFunctional;
    } cases[] = {
        {"all bits", &ITBDSVAdvancedFilterOptions::SetSynchroniseFilter, -1, "0123", false},
        {"updated only", &ITBDSVAdvancedFilterOptions::SetSynchroniseFilter, 2, "13", true},
        {"unchanged or inserted", &ITBDSVAdvancedFilterOptions::SetSynchroniseFilter, 5, "023", true},
        {"placed more than once", &ITBDSVAdvancedFilterOptions::SetPlacedFilter, 0, "2", true},
        {"placed", &ITBDSVAdvancedFilterOptions::SetPlacedFilter, 2, "12", true},
        {"not placed", &ITBDSVAdvancedFilterOptions::SetPlacedFilter, 4, "03", true},
        {"placed or not", &ITBDSVAdvancedFilterOptions::SetPlacedFilter, 6, "0123", false},
        {"library: neither bit", &ITBDSVAdvancedFilterOptions::SetLibraryFilter, 0, "0123", true},
        {"with an asset", &ITBDSVAdvancedFilterOptions::SetLibraryFilter, 2, "1", true},
        {"without an asset", &ITBDSVAdvancedFilterOptions::SetLibraryFilter, 4, "023", true},
        {"field status: neither bit", &ITBDSVAdvancedFilterOptions::SetFieldStatusFilter, 0, "", true},
        {"differing", &ITBDSVAdvancedFilterOptions::SetFieldStatusFilter, 2, "1", true},
        {"not differing", &ITBDSVAdvancedFilterOptions::SetFieldStatusFilter, 4, "023", true},
    };
    for (const Case& c : cases) {
        auto fresh = NewPart<ITBDSVAdvancedFilterOptions>(kTBDSVSetAdvancedFilterOptionsCmdBoss);
        fOptions->Clone(fresh);
        (fOptions.get()->*c.fSet)(c.fBits);
        EXPECT_EQ(Passing(), c.fPassing) << c.fWhat;
        EXPECT_EQ(fOptions->IsFunctional() != kFalse, c.fFunctional) << c.fWhat;
    }
}

TEST_F(AdvancedFilterOptionsTest, FunctionalTellsWhichFilterRestricts)
{
    fOptions->SetFieldStatusFilter(2);
    EXPECT_FALSE(fOptions->IsSynchroniseFilterFunctional());
    EXPECT_TRUE(fOptions->IsFieldStatusFilterFunctional());
    EXPECT_TRUE(fOptions->IsFunctional());
}

TEST_F(AdvancedFilterOptionsTest, XMLHasFourMandatoryAttributes)
{
    EXPECT_EQ(WriteXML(fOptions.get(), "advancedfilter"),
              "<advancedfilter synchronisestatus=-1 libraryassetstatus=-1 placedstatus=-1 fieldstatus=-1>"
              "</advancedfilter>");
    ASSERT_TRUE(
        ReadXML(fOptions.get(), "advancedfilter",
                R"(<advancedfilter synchronisestatus="2" libraryassetstatus="4" placedstatus="6" fieldstatus="0"/>)"));
    EXPECT_EQ(fOptions->GetSynchroniseFilter(), 2);
    EXPECT_EQ(fOptions->GetLibraryFilter(), 4);
    EXPECT_EQ(fOptions->GetPlacedFilter(), 6);
    EXPECT_EQ(fOptions->GetFieldStatusFilter(), 0);
    EXPECT_FALSE(ReadXML(fOptions.get(), "advancedfilter",
                         R"(<advancedfilter synchronisestatus="2" libraryassetstatus="4" fieldstatus="0"/>)"));

    auto copy = NewPart<ITBDSVAdvancedFilterOptions>(kTBDSVSetAdvancedFilterOptionsCmdBoss);
    StreamInto(static_cast<TBDSVAdvancedFilterOptions*>(fOptions.get()),
               static_cast<TBDSVAdvancedFilterOptions*>(copy.get()), kTBDSVAdvancedFilterOptionsImpl);
    EXPECT_TRUE(copy->Compare(fOptions));
}

}  // namespace
