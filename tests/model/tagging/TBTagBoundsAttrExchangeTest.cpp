// The field-marker attribute as the host sees it: equal markers for run merging, and the
// marker as a tag of tagged text.

#include "PlacedFieldFixture.h"
#include "text/MarkerData.h"

#include "text/IAttrCompare.h"
#include "text/ITextAttrString.h"
#include "text/TaggedTextReader.h"
#include "text/TaggedTextWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TBTagBoundsAttrExchangeTest : public PlacedFieldFixture {
protected:
    TBTagBoundsAttrExchangeTest() : PlacedFieldFixture("markerexchange") {}

    static InterfacePtr<IPMUnknown> Marker(int16 type, const char* key = "K1", int16 error = 0, const char* data = "")
    {
        InterfacePtr<IPMUnknown> marker = MakeMarkerData(type, PMString("Name"), PMString(key), PMString("Shop"));
        InterfacePtr<ITBTagBoundsAttrData>(marker, IID_ITBTAGBOUNDSATTRDATA)->SetError(error);
        InterfacePtr<ITextAttrString>(marker, IID_ITEXTATTRSTRING)->Set(PMString(data));
        return marker;
    }
    static bool Equal(const InterfacePtr<IPMUnknown>& a, const InterfacePtr<IPMUnknown>& b)
    {
        return InterfacePtr<IAttrCompare>(a, IID_IATTRCOMPARE)->Compare(nullptr, b);
    }
    static int16 Order(const InterfacePtr<IPMUnknown>& a, const InterfacePtr<IPMUnknown>& b)
    {
        return InterfacePtr<IAttrCompare>(a, IID_IATTRCOMPARE)->MemCmp(nullptr, b);
    }
    std::string Exported(int32 start, int32 length) const
    {
        const std::vector<uint8> bytes = TaggedTextWriter::ExportRange(fStory, start, length, kPlatformEncoding);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(TBTagBoundsAttrExchangeTest, MarkersCompareByTypeAndNamesAndOrderAsTheyCompare)
{
    const auto start = Marker(ITBTagBoundsAttrData::eFieldStart);
    EXPECT_TRUE(Equal(start, Marker(ITBTagBoundsAttrData::eFieldStart, "K1", 1))) << "the error takes no part";
    EXPECT_TRUE(Equal(start, Marker(ITBTagBoundsAttrData::eFieldStart, "K1", 0, "extra"))) << "nor the data";
    EXPECT_FALSE(Equal(start, Marker(ITBTagBoundsAttrData::eLockedFieldStart)));

    const std::vector<InterfacePtr<IPMUnknown>> all = {
        start, Marker(ITBTagBoundsAttrData::eFieldStart, "K1", 1), Marker(ITBTagBoundsAttrData::eFieldStart, "K2"),
        Marker(ITBTagBoundsAttrData::eFieldEnd), Marker(ITBTagBoundsAttrData::eLockedFieldStart)};
    for (const auto& a : all) {
        for (const auto& b : all) {
            EXPECT_EQ(Order(a, b) == 0, Equal(a, b));
            EXPECT_EQ(Order(a, b), -Order(b, a));
        }
    }
}

TEST_F(TBTagBoundsAttrExchangeTest, TaggedTextCarriesTheMarkerAsATBROVTag)
{
    ASSERT_EQ(PlaceField(0, "Name", 1), kSuccess);
    ASSERT_EQ(Drawn(), "a[Lamp]b");
    // The start marker alone: one tag, opened and closed around it.
    const std::string start = Exported(1, 1);
    EXPECT_EQ(start.substr(0, 13), "<ASCII-UNIX>\n");
    const size_t tag = start.find("<TBROV:");
    ASSERT_NE(tag, std::string::npos);
    EXPECT_EQ(start.find("<TBROV:", tag + 1), start.rfind("<TBROV:>")) << "one tag, then its end";
    EXPECT_EQ(start.substr(tag + 7, 10), "FieldStart");

    // The whole story: the text stays readable between the tags.
    const std::string all = Exported(0, fStory->TotalLength() - 1);
    EXPECT_EQ(all.substr(13, 1), "a");
    EXPECT_NE(all.find("Lamp"), std::string::npos);
    EXPECT_NE(all.find("<TBROV:FieldEnd"), std::string::npos);

    // Read back, the tags give nothing: the text comes back, the markers' characters bare.
    const std::vector<uint8> bytes(all.begin(), all.end());
    fStory = InterfacePtr<ITextModel>(TaggedTextReader::ImportStory(DB(), bytes), IID_ITEXTMODEL);
    ASSERT_TRUE(fStory);
    EXPECT_EQ(Drawn(), "a\xEF\xBB\xBFLamp\xEF\xBB\xBF" "b");
}

}  // namespace
