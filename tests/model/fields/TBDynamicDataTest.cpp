// A project's dynamic-data factories: finding and updating them by name, and their XML form.

#include "DefinitionListFixture.h"

#include "ITBDynamicData.h"
#include "ITBXMLParser.h"
#include "TBXMLClassMapper.h"

#include "objectmodel/ObjectModel.h"

namespace {

using Factory = ITBDynamicData::Factory;

// The type is left as a new Factory has it, which the XML test sees written as "pair".
Factory MakeFactory(const char* name, const char* prefix, std::vector<const char*> sources = {})
{
    Factory factory;
    factory.fName = name;
    factory.fPrefix = prefix;
    for (const char* source : sources) factory.fSourceFields.push_back(PMString(source));
    return factory;
}

// Opens the project for every test and works on the dynamic data queried from it. Write() and
// Read() pass that object through the same ReadWriteXML() call, with only the mapper's mode
// deciding the direction.
class TBDynamicDataTest : public DefinitionListFixture {
protected:
    void SetUp() override
    {
        DefinitionListFixture::SetUp();
        OpenProject();
        fData = InterfacePtr<ITBDynamicData>(fProject, IID_ITBDYNAMICDATA);
        ASSERT_TRUE(fData) << "the project boss carries its dynamic data";
    }
    void TearDown() override
    {
        // Let go first, because the base fixture then releases the project this interface belongs
        // to.
        fData = InterfacePtr<ITBDynamicData>();
        DefinitionListFixture::TearDown();
    }

    std::string Write()
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            new TBXMLClassMapper(parser.get(), PMString("dynamicdata"), ITBXMLClassMapper::eWrite), kTrue);
        // The mapper fills the parser's document, so the text can be taken from the parser only
        // after this call.
        fData->ReadWriteXML(mapper.get());
        PMString text;
        parser->WriteToPMString(text);
        return Compact(text.GetUTF8String());
    }

    // Feeds the text into fData. A missing mandatory attribute leaves this function as an
    // exception, which callers can test for.
    void Read(const std::string& xml)
    {
        InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        ASSERT_TRUE(parser->ParseBuffer(reinterpret_cast<const uchar*>(xml.data()), static_cast<int32>(xml.size())));
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            new TBXMLClassMapper(parser.get(), PMString("dynamicdata"), ITBXMLClassMapper::eRead), kTrue);
        fData->ReadWriteXML(mapper.get());
    }

    InterfacePtr<ITBDynamicData> fData;
};

// An update finds its target by name and replaces the source fields and the group path. The stored
// prefix "P_" survives although the update carries "Other_".
TEST_F(TBDynamicDataTest, UpdateKeepsThePrefixAndNeedsAKnownName)
{
    fData->AddFactory(MakeFactory("Price", "P_", {"Net"}));
    Factory update = MakeFactory("Price", "Other_", {"Gross", "Tax"});
    update.fCollationGroupPath.push_back(PMString("Group"));
    EXPECT_TRUE(fData->UpdateFactory(update));
    const Factory* stored = fData->GetFactoryByName("Price");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fPrefix, PMString("P_"));
    EXPECT_EQ(stored->fSourceFields, update.fSourceFields);
    EXPECT_EQ(stored->fCollationGroupPath, update.fCollationGroupPath);

    Factory unknown = MakeFactory("Weight", "W_");
    // An unknown name is refused and not added, so the count stays at 1.
    EXPECT_FALSE(fData->UpdateFactory(unknown));
    EXPECT_EQ(fData->GetFactoryCount(), 1);
}

// Names need not be unique. Lookup and removal both take the earliest match, so removing "A" once
// leaves the factory with the prefix "second".
TEST_F(TBDynamicDataTest, TheFirstOfTwoNamesakesIsFoundAndRemoved)
{
    fData->AddFactory(MakeFactory("A", "first"));
    fData->AddFactory(MakeFactory("A", "second"));
    EXPECT_EQ(fData->GetFactoryByName("A")->fPrefix, PMString("first"));
    fData->RemoveFactory("A");
    ASSERT_EQ(fData->GetFactoryCount(), 1);
    EXPECT_EQ(fData->GetFactoryByIndex(0)->fPrefix, PMString("second"));
    // Removing a name that does not exist changes nothing.
    fData->RemoveFactory("none");
    EXPECT_EQ(fData->GetFactoryCount(), 1);
    EXPECT_EQ(fData->GetFactoryByName("a"), nullptr) << "names compare exactly";
}

TEST_F(TBDynamicDataTest, CloneTakesTheFactoriesButNotTheTimestamp)
{
    // The two timestamps differ, 42 here and 7 in the source, so the final check can tell whether
    // cloning copied it.
    fData->SetXMLConfigurationTimestamp(42);
    InterfacePtr<ITBProject> other(OpenTestProject("Other"), IID_ITBPROJECT);
    InterfacePtr<ITBDynamicData> source(other, IID_ITBDYNAMICDATA);
    ASSERT_TRUE(source);
    source->AddFactory("X");
    source->SetXMLConfigurationTimestamp(7);
    fData->Clone(source.get());
    EXPECT_TRUE(fData->HasFactories());
    EXPECT_EQ(fData->GetXMLConfigurationTimestamp(), 42u);
}

// Checks the two directions separately, with different factories, so that an error made alike in
// writing and reading cannot cancel out.
TEST_F(TBDynamicDataTest, XMLFormRoundTrips)
{
    fData->AddFactory(MakeFactory("Price", "P_"));
    const std::string xml = Write();
    // A factory without sources still writes an empty sourcefields element, and the type is
    // written although the test never set it.
    EXPECT_NE(xml.find("<factory type=\"pair\" name=\"Price\" prefix=\"P_\"><sourcefields/>"), std::string::npos)
        << xml;

    // Cleared first, so that the one factory counted below can only come from the text.
    fData->RemoveAllFactories();
    Read(
        "<tabrova><dynamicdata><factory name=\"N\" prefix=\"p\"><sourcefields><entry name=\"a\"/>"
        "<entry name=\"b\"/></sourcefields></factory></dynamicdata></tabrova>");
    ASSERT_EQ(fData->GetFactoryCount(), 1);
    const Factory* read = fData->GetFactoryByIndex(0);
    // The text names no type and has no group path; reading falls back to a pair and an empty
    // path.
    EXPECT_EQ(read->fType, Factory::kPair);
    EXPECT_EQ(read->fSourceFields, (K2Vector<PMString>{PMString("a"), PMString("b")}));
    EXPECT_TRUE(read->fCollationGroupPath.empty());
}

// Factories are stored one by one as they are read. "A" is complete and stays, "B" lacks its
// prefix and raises the violation, and "C" is never reached. Nothing is rolled back, so callers
// that catch the exception are left with a partly filled object.
TEST_F(TBDynamicDataTest, AFactoryWithoutItsPrefixStopsTheRead)
{
    const std::string xml =
        "<tabrova><dynamicdata><factory name=\"A\" prefix=\"a\"/><factory name=\"B\"/>"
        "<factory name=\"C\" prefix=\"c\"/></dynamicdata></tabrova>";
    EXPECT_THROW(Read(xml), TBXMLClassMapper::RuleViolationException);
    ASSERT_EQ(fData->GetFactoryCount(), 1);
    EXPECT_EQ(fData->GetFactoryByIndex(0)->fName, PMString("A"));
}

// Saves twice with the same arguments, so the added factory is the only difference between no file
// and a written one.
TEST_F(TBDynamicDataTest, ProjectWritesDynamicDataOnlyWithFactories)
{
    PMString message;
    ASSERT_EQ(fProject->Save(0x40, message, kFalse), kSuccess);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_TRUE(manager);
    IDFile file;
    // The path is worked out from the project name whether or not the file exists, which lets one
    // path serve both checks.
    manager->GetPathToFile("Products", ITBProjectManager::eDynamicDataFile, nullptr, &file);
    EXPECT_FALSE(std::filesystem::exists(file.GetPath()));

    fData->AddFactory(MakeFactory("Price", "P_"));
    ASSERT_EQ(fProject->Save(0x40, message, kFalse), kSuccess);
    EXPECT_TRUE(std::filesystem::exists(file.GetPath()));
    // The test never sets a timestamp itself, so a value other than 0 has been recorded along the
    // way.
    EXPECT_NE(fData->GetXMLConfigurationTimestamp(), 0u);
}

}  // namespace
