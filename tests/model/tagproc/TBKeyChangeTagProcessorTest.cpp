// Placed fields re-keyed after their data source's key changed: each old key composed from
// the fields that made it, looked up for every placement.

#include "../tagging/PlacedFieldFixture.h"

#include "TBKeyExchangeTagProcessor2.h"
#include "TBTextUtils.h"

#include "base/IDFile.h"
#include "objectmodel/Boss.h"
#include "objectmodel/Utils.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

class TBKeyChangeTagProcessorTest : public PlacedFieldFixture {
protected:
    TBKeyChangeTagProcessorTest() : PlacedFieldFixture("keychange") {}

    // The old key was the Name; Desk's is empty.
    std::vector<Row> Rows() const override { return {{"K1", "Lamp", "10"}, {"K2", "", "99"}}; }

    // A pair of `type` markers of `field` with `key` around "x" at `at`.
    void Markers(int32 at, ITBTagBoundsAttrData::eBoundsType type, const char* key, const char* field)
    {
        const std::u16string marked{u"\uFEFFx\uFEFF"};
        ASSERT_EQ(Run(Commands()->InsertCmd(at, boost::shared_ptr<WideString>(new WideString(marked)))), kSuccess);
        Utils<ITBTextMarkers> markers;
        const auto end = static_cast<ITBTagBoundsAttrData::eBoundsType>(type + 1);
        ASSERT_TRUE(markers->ApplyCharAttribute(fStory.get(), at, type, fProject->GetProjectName(), PMString(key),
                                                PMString(field), 0, 1));
        ASSERT_TRUE(markers->ApplyCharAttribute(fStory.get(), at + 2, end, fProject->GetProjectName(), PMString(key),
                                                PMString(field), 0, 1));
    }
    // Type and key of the marker at `at`, as "2:K1".
    std::string MarkerAt(int32 at) const
    {
        InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(fStory.get(), at));
        return marker ? std::to_string(marker->GetType()) + ":" + marker->GetUniqueIdentifier().GetUTF8String()
                      : "none";
    }
    // Re-keys the document from the old key fields (Name alone unless told); answers the log.
    std::string ChangeKeys(std::vector<const char*> fields = {"Name"}, int16 partial = 0)
    {
        const IDFile log(fSandbox / "keys.log");
        K2Vector<PMString> names;
        for (const char* field : fields) names.push_back(PMString(field));
        {
            TBKeyExchangeTagProcessor2 processor(fDocument, ::GetUIDRef(fProject.get()), names, partial, &log);
            TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
        }
        std::ostringstream text;
        text << std::ifstream(log.GetPath()).rdbuf();
        return text.str();
    }
};

// A record whose old key field is empty is reported and takes no placement: a field
// specifier, with its empty key, stays a specifier.
TEST_F(TBKeyChangeTagProcessorTest, AnEmptyOldKeyLeavesSpecifiersAsTheyAre)
{
    Markers(1, ITBTagBoundsAttrData::eSpecifierStart, "", "Price");
    Markers(1, ITBTagBoundsAttrData::eFieldStart, "Lamp", "Price");
    ASSERT_EQ(Drawn(), "a[x][x]b");
    const std::string log = ChangeKeys();
    EXPECT_EQ(MarkerAt(1), std::to_string(ITBTagBoundsAttrData::eFieldStart) + ":K1");
    EXPECT_EQ(MarkerAt(4), std::to_string(ITBTagBoundsAttrData::eSpecifierStart) + ":");
    EXPECT_EQ(MarkerAt(6), std::to_string(ITBTagBoundsAttrData::eSpecifierEnd) + ":");
    EXPECT_NE(log.find("Record K2 Has An Empty Key Field Name"), std::string::npos) << log;
}

// With partial keys a placed key may hold the composed old key at its start or its end.
TEST_F(TBKeyChangeTagProcessorTest, PartialKeysMatchAtEitherEnd)
{
    struct Case {
        const char* placed;
        const char* expected;
    };
    const Case cases[] = {
        {"Lamp||10", "K1"},         // the whole old key
        {"Lamp||10||extra", "K1"},  // the old key, then more
        {"x||Lamp||10", "K1"},      // more, then the old key
        {"||99", "K2"},             // an empty Name and its Price
        {"Lamp", "Lamp"},           // only a part of an old key: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        MakeStory("ab");
        Markers(1, ITBTagBoundsAttrData::eFieldStart, c.placed, "Price");
        ChangeKeys({"Name", "Price"}, 1);
        EXPECT_EQ(MarkerAt(1), std::to_string(ITBTagBoundsAttrData::eFieldStart) + ":" + c.expected);
    }
}

}  // namespace
