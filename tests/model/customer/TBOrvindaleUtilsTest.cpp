// The fields interface for another maker's plug-in, through its interface on the utility boss:
// field names and keys of data sources, fields placed and found in text, frames tagged and
// untagged, and every refusal leaving the text as it was.

#include "../pickup/PickupFixture.h"

#include "ITBPageItemData.h"
#include "ITBThirdPartyUtils.h"

#include <algorithm>

namespace {

using Field = ITBThirdPartyUtils::FieldInstance;

class TBOrvindaleUtilsTest : public PickupFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PickupFixture::SetUp());
        fUtils = Utils<ITBThirdPartyUtils>().get();
        ASSERT_TRUE(fUtils);
    }
    void DefineShop() { Define({{"Code", true}, {"Name"}}, {{"A1", "Lamp"}, {"B2", "Mug"}}); }
    static Field F(const char* source, const char* field, const char* key)
    {
        return Field(WideString(PMString(source)), WideString(PMString(field)), WideString(PMString(key)));
    }
    static std::string Shown(const Field& field)
    {
        return PMString(field.fDataSource).GetUTF8String() + "/" + PMString(field.fFieldName).GetUTF8String() + "/" +
               PMString(field.fKey).GetUTF8String();
    }
    static std::string Shown(const K2Vector<Field>& fields)
    {
        std::string out;
        for (const Field& field : fields) out += (out.empty() ? "" : " ") + Shown(field);
        return out;
    }
    ITBThirdPartyUtils* fUtils = nullptr;
};

TEST_F(TBOrvindaleUtilsTest, DataSourcesGiveTheirFieldNamesAndFirstKey)
{
    K2Vector<WideString> names{WideString(PMString("stale"))};
    EXPECT_EQ(fUtils->GetFieldNames(WideString(PMString("Nothing")), names), 1);
    EXPECT_TRUE(names.empty());
    WideString key(PMString("stale"));
    EXPECT_EQ(fUtils->GetKey(WideString(PMString("Nothing")), key), 0x53503);
    EXPECT_EQ(fUtils->GetKey(WideString(PMString("Shop")), key), 1) << "no records";
    EXPECT_EQ(key.Length(), 0);
    DefineShop();
    EXPECT_EQ(fUtils->GetFieldNames(WideString(PMString("Shop")), names), 0);
    std::vector<std::string> listed;
    for (const WideString& name : names) listed.push_back(PMString(name).GetUTF8String());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Code", "Name"}));
    EXPECT_EQ(fUtils->GetKey(WideString(PMString("Shop")), key), 0);
    EXPECT_EQ(PMString(key).GetUTF8String(), "A1");
}

TEST_F(TBOrvindaleUtilsTest, FieldsAreCheckedBeforeAnythingIsPlaced)
{
    DefineShop();
    ASSERT_NO_FATAL_FAILURE(Build({u"ab"}));
    struct Case {
        Field fField;
        ErrorCode fResult;
    };
    const Case refused[] = {
        {F("Nothing", "Name", "A1"), 0x53588},
        {F("Shop", "Name", "ZZ"), 0x53589},
        {F("Shop", "Nope", "A1"), 0x5358a},
        {F("Shop", "Nope", ""), 0x5358a},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(fUtils->InsertField(Story(), 1, c.fField), c.fResult) << Shown(c.fField);
        EXPECT_EQ(Marked(), "ab") << "nothing placed";
    }
    EXPECT_EQ(fUtils->InsertField(Story(), 2, F("Shop", "Name", "B2")), 0);
    EXPECT_EQ(fUtils->InsertField(Story(), 1, F("Shop", "Name", "")), 0) << "an empty key is the specifier";
    EXPECT_EQ(fUtils->InsertField(Story(), 0, F("Shop", "Name", "A1")), 0);
    const std::string marked = Marked();
    EXPECT_EQ(marked.find("<A1.Name>Lamp</>a"), 0u) << marked;

    K2Vector<Field> fields{F("stale", "", "")};
    const int32 length = Story()->GetPrimaryStoryThreadSpan() - 1;
    EXPECT_EQ(fUtils->GetFields(Story(), 0, length, fields), 0);
    EXPECT_EQ(Shown(fields), "Shop/Name/A1 /Name/ Shop/Name/B2") << "in text order, the specifier without source";

    K2Vector<InDesign::TextRange> ranges;
    EXPECT_EQ(fUtils->GetFieldsAndPositions(Story(), 0, length, fields, ranges), 0);
    EXPECT_EQ(fUtils->GetFieldsAndPositions(Story(), 0, length, fields, ranges), 0);
    EXPECT_EQ(fields.size(), 3u);
    ASSERT_EQ(ranges.size(), 6u) << "each call appends";
    EXPECT_EQ(ranges[0].Start(), 0);
    EXPECT_EQ(ranges[3].Start(), 0);
}

TEST_F(TBOrvindaleUtilsTest, FramesAreTaggedAsFieldsOrSpecifiersAndUntagged)
{
    DefineShop();
    DocumentBuilder builder;
    fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 100), "Old").Build();
    const UIDRef frame = builder.GetFrame(0);
    fStories = {builder.GetStory(0)};
    Field field = F("stale", "stale", "stale");
    EXPECT_EQ(fUtils->GetFrameData(frame, field), 1);
    EXPECT_EQ(Shown(field), "//");

    EXPECT_EQ(fUtils->SetFrameData(frame, F("", "Name", "")), 0);
    EXPECT_EQ(fUtils->GetFrameData(frame, field), 0);
    EXPECT_EQ(Shown(field), "/Name/");
    EXPECT_EQ(InterfacePtr<ITBPageItemData>(frame, IID_ITBPAGEITEMDATA)->GetType(),
              ITBPageItemData::kFieldSpecifierFrame);
    EXPECT_EQ(Marked(), "Old") << "a specifier frame is not updated";

    EXPECT_EQ(fUtils->SetFrameData(frame, F("", "", "")), 0);
    EXPECT_EQ(fUtils->GetFrameData(frame, field), 1) << "untagged";

    EXPECT_EQ(fUtils->SetFrameData(frame, F("Shop", "Name", "B2")), 0);
    EXPECT_EQ(fUtils->GetFrameData(frame, field), 0);
    EXPECT_EQ(Shown(field), "Shop/Name/B2");
    EXPECT_EQ(InterfacePtr<ITBPageItemData>(frame, IID_ITBPAGEITEMDATA)->GetType(), ITBPageItemData::kFieldFrame);
}

}  // namespace
