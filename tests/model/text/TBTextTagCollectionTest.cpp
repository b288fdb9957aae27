// A project's text tags: read from and written to a tags file, with the defaults of what a
// tag leaves out, and compared tag by tag.

#include "ModelHostTest.h"

#include "ITBClassFactory.h"
#include "ITBTextTag.h"
#include "ITBTextTagCollection.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "../project/TBTestProjects.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test starts from the tag collection of the "Shop" project, held in fTags. Tests that need a
// second collection open the "Other" project through the same helper.
class TBTextTagCollectionTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up returns from that function alone, so the wrapper is
        // needed to stop here as well, before a project is opened on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fTags.reset(Collection("Shop"));
        ASSERT_TRUE(fTags);
    }
    void TearDown() override
    {
        // The collection is let go before the base class tears down, so that this reference does
        // not outlive what the base set up.
        fTags.reset();
        ModelHostTest::TearDown();
    }
    // Hands its reference to the caller through forget(), so the result has to go straight into an
    // InterfacePtr, as SetUp does with reset(). A raw pointer left alone would leak it.
    static ITBTextTagCollection* Collection(const char* project)
    {
        InterfacePtr<ITBTextTagCollection> tags(OpenTestProject(PMString(project)), IID_ITBTEXTTAGCOLLECTION);
        return tags.forget();
    }
    IDFile Write(const std::string& xml)
    {
        // The path is the same on each call, so a new call overwrites the file an earlier IDFile
        // names: load one before writing the next.
        const fs::path path = fSandbox / "Tags.xml";
        // The stream is a temporary, destroyed at the end of this statement. The file is thus
        // flushed and closed before anyone reads it.
        std::ofstream(path, std::ios::binary) << xml;
        return IDFile(path);
    }
    // Gives "name|stylesheet|affects|action;" for each tag in order, the last two as enum numbers.
    // An empty collection gives an empty string.
    std::string Describe(const ITBTextTagCollection* tags) const
    {
        std::string text;
        for (int32 i = 0; i < tags->CountTags(); ++i) {
            const ITBTextTag* tag = tags->GetNthTag(i);
            text += tag->GetTagName().GetUTF8String() + "|" + tag->GetStylesheetName().GetUTF8String() + "|" +
                    std::to_string(tag->GetAffects()) + "|" + std::to_string(tag->GetAction()) + ";";
        }
        return text;
    }

    InterfacePtr<ITBTextTagCollection> fTags;
};

TEST_F(TBTextTagCollectionTest, AFileReadsWithTheDefaultsOfWhatATagLeavesOut)
{
    const IDFile file = Write(
        "<?xml version=\"1.0\"?><tabrova><texttags>"
        "<texttag tagname=\"b\" sheetname=\"Bold\" affects=\"character attributes\" action=\"apply stylesheet\"/>"
        "<texttag tagname=\"h1\" sheetname=\"Head\" affects=\"paragraph attributes\" "
        "action=\"clear stylesheet overrides\"/>"
        "<texttag tagname=\"b\" affects=\"sideways\"/>"
        "</texttags></tabrova>");
    ASSERT_TRUE(fTags->LoadTags(file, kFalse));
    // The third tag shows the defaults: no sheetname gives an empty name, the unknown affects
    // value "sideways" reads as 0, and a missing action as 0.
    EXPECT_EQ(Describe(fTags), "b|Bold|0|0;h1|Head|1|2;b||0|0;");
    EXPECT_EQ(fTags->GetByTagName(PMString("b")), fTags->GetNthTag(0)) << "the first of a repeated name";
    EXPECT_EQ(fTags->GetNthTag(3), nullptr);
    EXPECT_EQ(fTags->GetNthTag(-1), nullptr);

    // An empty <texttags/> is a valid list: the load succeeds and the three tags from before are
    // gone.
    ASSERT_TRUE(fTags->LoadTags(Write("<tabrova><texttags/></tabrova>"), kFalse));
    EXPECT_EQ(fTags->CountTags(), 0);
    EXPECT_FALSE(fTags->LoadTags(IDFile(fSandbox / "missing.xml"), kFalse));
}

TEST_F(TBTextTagCollectionTest, AFileThatFailsToReadLeavesTheTagsAsTheyWereAndSaysWhy)
{
    ASSERT_TRUE(fTags->LoadTags(Write("<tabrova><texttags><texttag tagname=\"keep\"/></texttags></tabrova>"), kFalse));
    HeadlessUser::Get().Reset();
    // The first tag is good and the second has no tagname, so the failure comes after one tag has
    // already been read.
    EXPECT_FALSE(fTags->LoadTags(Write("<tabrova><texttags><texttag tagname=\"i\"/><texttag sheetname=\"x\"/>"
                                       "</texttags></tabrova>"),
                                 kTrue));
    EXPECT_EQ(Describe(fTags), "keep||0|0;") << "no half-read file replaces the tags";
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "Mandatory attribute 'tagname' not found on <texttag> node");

    // Well-formed XML without a <texttags> element is a failure, unlike an empty one.
    EXPECT_FALSE(fTags->LoadTags(Write("<tabrova><other/></tabrova>"), kFalse));
    EXPECT_FALSE(fTags->LoadTags(Write("<tabrova><texttags><texttag tagname=\"cut\"/>"), kFalse))
        << "a file cut short does not parse";
    EXPECT_EQ(Describe(fTags), "keep||0|0;");
}

TEST_F(TBTextTagCollectionTest, SavedTagsReadBackEqualAndClonesCompareEqual)
{
    Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBTextTag> tag(factory->NewTextTag(), kTrue);
    tag->SetTag(PMString("em"), ITBTextTag::kCharacterAttributes, ITBTextTag::kApplyStyleOverrides);
    tag->SetStylesheetName(PMString("Italic"));
    fTags->AppendTag(tag.get());
    TBRefCountedPtr<ITBTextTag> second(factory->NewTextTag(), kTrue);
    second->SetTag(PMString("p"), ITBTextTag::kParagraphAttributes, ITBTextTag::kApplyStylesheet);
    fTags->AppendTag(second.get());

    const IDFile file(fSandbox / "Saved.xml");
    // Changed after the tag was appended, yet the new name is in the file: the collection holds
    // this very tag, not a copy. The & and < also have to be escaped on writing.
    tag->SetStylesheetName(PMString("Italic & <Slanted>"));
    ASSERT_TRUE(fTags->SaveTags(file));
    // Needs xmllint on the path. Its exit status is 0 for well-formed XML, which checks the file
    // apart from the collection's own reader.
    EXPECT_EQ(std::system(("xmllint --noout '" + file.GetPath().string() + "'").c_str()), 0);
    InterfacePtr<ITBTextTagCollection> other(Collection("Other"));
    ASSERT_TRUE(other->LoadTags(file, kFalse));
    EXPECT_TRUE(other->Compare(fTags));
    EXPECT_EQ(Describe(other), "em|Italic & <Slanted>|0|1;p||1|0;");

    other->RemoveTag(0);
    EXPECT_FALSE(other->Compare(fTags));
    // The clone replaces what was there: one tag remained after the removal, and both are back
    // afterwards.
    other->Clone(fTags);
    EXPECT_TRUE(other->Compare(fTags));
    other->GetNthTag(1)->SetAction(ITBTextTag::kClearStyleOverrides);
    EXPECT_FALSE(other->Compare(fTags)) << "a clone holds copies";
    EXPECT_EQ(fTags->GetNthTag(1)->GetAction(), ITBTextTag::kApplyStylesheet);
}

}  // namespace
