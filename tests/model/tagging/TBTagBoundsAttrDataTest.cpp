// The field-marker attribute as documents keep it (its stream form, old versions
// included) and as tagged-text export writes it (its tag value, escaped and encoded).

#include "ModelHostTest.h"
#include "TBTagBoundsAttrData.h"
#include "text/MarkerData.h"

#include "base/MemoryStream.h"
#include "objectmodel/InterfacePtr.h"

#include <string>
#include <vector>

namespace {

class TBTagBoundsAttrDataTest : public ModelHostTest {
protected:
    static TBTagBoundsAttrData* Impl(IPMUnknown* data)
    {
        InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
        return dynamic_cast<TBTagBoundsAttrData*>(marker.get());
    }

    static std::vector<uint8> Write(IPMUnknown* data)
    {
        MemoryStream stream;
        Impl(data)->ReadWrite(&stream, kTBTagBoundsAttrDataImpl);
        return stream.GetBytes();
    }

    static InterfacePtr<IPMUnknown> Read(std::vector<uint8> bytes)
    {
        InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eUnspecified, "", "", "");
        MemoryStream stream(std::move(bytes));
        Impl(data.get())->ReadWrite(&stream, kTBTagBoundsAttrDataImpl);
        return data;
    }

    static std::string Export(IPMUnknown* data, EncodingType encoding)
    {
        MemoryStream stream;
        InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
        marker->ReadWriteTagValue(&stream, encoding, nullptr);
        const std::vector<uint8>& bytes = stream.GetBytes();
        return std::string(bytes.begin(), bytes.end());
    }

    static std::string TagValue(IPMUnknown* data)
    {
        PMString value;
        Impl(data)->GetTagValue(value);
        return value.GetUTF8String();
    }
};

TEST_F(TBTagBoundsAttrDataTest, NewAttributeStreamsVersionTypeAndErrorOnly)
{
    InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eUnspecified, "", "", "");
    EXPECT_EQ(Write(data.get()), (std::vector<uint8>{0, 4, 0, 1, 0, 0}));
}

TEST_F(TBTagBoundsAttrDataTest, SpecifierKeepsOnlyItsFieldThroughTheStream)
{
    InterfacePtr<IPMUnknown> specifier = MakeMarkerData(ITBTagBoundsAttrData::eSpecifierStart, "Price", "12", "Cat");
    MemoryStream expected;
    int16 version = 4, type = ITBTagBoundsAttrData::eSpecifierStart, error = 0;
    expected.XferInt16(version);
    expected.XferInt16(type);
    PMString("Price").ReadWrite(&expected);
    expected.XferInt16(error);
    EXPECT_EQ(Write(specifier.get()), expected.GetBytes());

    InterfacePtr<ITBTagBoundsAttrData> back(Read(Write(specifier.get())), IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_EQ(back->GetType(), ITBTagBoundsAttrData::eSpecifierStart);
    EXPECT_EQ(back->GetFieldName(), PMString("Price"));
    EXPECT_TRUE(back->GetUniqueIdentifier().IsEmpty());
    EXPECT_TRUE(back->GetProjectName().IsEmpty());
}

TEST_F(TBTagBoundsAttrDataTest, VersionTwoIsReadWholeAndWrittenBackAsTheCurrentVersion)
{
    MemoryStream old;
    int16 version = 2, type = ITBTagBoundsAttrData::eSpecifierStart;
    old.XferInt16(version);
    PMString("12-34").ReadWrite(&old);
    PMString("Price").ReadWrite(&old);
    PMString("Cat-A").ReadWrite(&old);
    old.XferInt16(type);

    InterfacePtr<IPMUnknown> data = Read(old.GetBytes());
    InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_EQ(marker->GetType(), ITBTagBoundsAttrData::eSpecifierStart);
    EXPECT_EQ(marker->GetUniqueIdentifier(), PMString("12-34"));
    EXPECT_EQ(marker->GetFieldName(), PMString("Price"));
    EXPECT_EQ(marker->GetProjectName(), PMString("Cat-A"));
    InterfacePtr<IPMUnknown> fresh = MakeMarkerData(ITBTagBoundsAttrData::eSpecifierStart, "Price", "", "");
    EXPECT_EQ(Write(data.get()), Write(fresh.get()));
}

// A placement's error flag is kept by save and reopen; a marker of the earlier version opens
// without one.
TEST_F(TBTagBoundsAttrDataTest, ErrorIsKeptBySaveAndReopenAndVersionThreeOpensWithoutOne)
{
    InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, "Price", "12-34", "Cat-A");
    InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
    marker->SetError(1);
    InterfacePtr<ITBTagBoundsAttrData> reopened(Read(Write(data.get())), IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_EQ(reopened->GetError(), 1);
    EXPECT_TRUE(reopened->Compare(marker));

    MemoryStream old;
    int16 version = 3, type = ITBTagBoundsAttrData::eFieldStart;
    old.XferInt16(version);
    old.XferInt16(type);
    for (const char* text : {"12-34", "Price", "Cat-A"}) PMString(text).ReadWrite(&old);
    InterfacePtr<ITBTagBoundsAttrData> earlier(Read(old.GetBytes()), IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_EQ(earlier->GetError(), 0);
    EXPECT_TRUE(earlier->CompareIngnoreError(marker));
    EXPECT_EQ(earlier->GetFieldName(), PMString("Price"));
}

TEST_F(TBTagBoundsAttrDataTest, TagValuesDoubleHyphensInsideNames)
{
    struct Case {
        int16 fType;
        const char* fField;
        const char* fKey;
        const char* fProject;
        const char* fExpected;
    };
    const Case cases[] = {
        {ITBTagBoundsAttrData::eFieldStart, "Price", "12-34", "Cat-A", "FieldStart-Cat--A-Price-12--34"},
        {ITBTagBoundsAttrData::eFieldEnd, "a-b--c", "k", "p", "FieldEnd-p-a--b----c-k"},
        {ITBTagBoundsAttrData::eSpecifierStart, "Price", "12", "Cat", "SpecifierStart-Price"},
        {ITBTagBoundsAttrData::eSpecifierEnd, "Price", "", "", "SpecifierEnd-Price"},
        {ITBTagBoundsAttrData::eLockedFieldStart, "Price", "12", "Cat", ""},
        {ITBTagBoundsAttrData::eUnspecified, "Price", "12", "Cat", ""},
    };
    for (const Case& c : cases) {
        InterfacePtr<IPMUnknown> data = MakeMarkerData(c.fType, c.fField, c.fKey, c.fProject);
        EXPECT_EQ(TagValue(data.get()), c.fExpected) << "type " << c.fType << " field " << c.fField;
    }
}

TEST_F(TBTagBoundsAttrDataTest, ExportEscapesSpecialCharactersInEitherEncoding)
{
    InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eSpecifierStart, "Price (EUR)<1>", "", "");
    const std::string platform = Export(data.get(), kPlatformEncoding);
    EXPECT_EQ(platform, "SpecifierStart-Price \\(EUR\\)\\<1\\>");

    // Code units as they lie in memory: little-endian on the machines we build for.
    std::string twoByte;
    for (char c : platform) {
        twoByte.push_back(c);
        twoByte.push_back('\0');
    }
    EXPECT_EQ(Export(data.get(), kTwoByteUnicodeEncoding), twoByte);

    MemoryStream reading(std::vector<uint8>{});
    InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
    marker->ReadWriteTagValue(&reading, kPlatformEncoding, nullptr);
    EXPECT_EQ(reading.GetPosition(), 0);
}

TEST_F(TBTagBoundsAttrDataTest, NonAsciiIsWrittenUnescaped)
{
    InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eSpecifierEnd, "Größe", "", "");
    EXPECT_EQ(Export(data.get(), kPlatformEncoding), "SpecifierEnd-Größe");
}

// A character beyond the basic plane is one pair of code units: written apart, each half
// would be an unpaired surrogate the encoder replaces.
TEST_F(TBTagBoundsAttrDataTest, CharactersBeyondTheBasicPlaneExportWhole)
{
    InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eSpecifierEnd, "Size\xF0\x9F\x98\x80", "", "");
    EXPECT_EQ(Export(data.get(), kPlatformEncoding), "SpecifierEnd-Size\xF0\x9F\x98\x80");
    const std::u16string units = u"SpecifierEnd-Size\U0001F600";
    EXPECT_EQ(Export(data.get(), kTwoByteUnicodeEncoding),
              std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t)));
}

}  // namespace
