#include "TestImplementations.h"

#include "base/PMString.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"

#include <gtest/gtest.h>

namespace {

constexpr PluginID kTestPlugin{0x7100};

class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectModel::Get().Reset();
        RegisterHostImplementations();
    }
    ObjectModel& Model() { return ObjectModel::Get(); }
    static PlugInResources Resources() { return PlugInResources{kTestPlugin, "test", {}, {}, {}, {}}; }
    std::string NameOn(ClassID cls, PMIID iid)
    {
        InterfacePtr<ITestNamed> named(static_cast<ITestNamed*>(CreateObject(cls, iid)));
        return named ? named->Name() : "null";
    }
};

TEST_F(ObjectModelTest, OneNumberResolvesInEachIDSpace)
{
    PlugInResources resources = Resources();
    resources.fClasses = {{kTestClass, kInvalidClass, {{IID_ITESTVALUE, kTestValueImpl}, {IID_ITESTOTHER, kTestOtherImpl}}}};
    Model().RegisterResources(resources);

    // 0x7001: class kTestClass, interface ITestValue, implementation of ITestOther.
    EXPECT_TRUE(Model().IsClassDeclared(ClassID{0x7001}));
    EXPECT_EQ(Model().GetImplementation(ClassID{0x7001}, PMIID{0x7001}), kTestValueImpl);
    EXPECT_EQ(Model().GetImplementation(ClassID{0x7001}, IID_ITESTOTHER), ImplementationID{0x7001});
    EXPECT_EQ(Model().FindFactory(ImplementationID{0x7001})->fImpl, kTestOtherImpl);
    EXPECT_EQ(Model().GetOwningPlugIn(ImplementationID{0x7001}), kHostPluginID);
    EXPECT_EQ(NameOn(ClassID{0x7001}, PMIID{0x7001}), "value");
    EXPECT_EQ(NameOn(ClassID{0x7001}, IID_ITESTOTHER), "other");
    EXPECT_FALSE(Model().IsClassDeclared(ClassID{0x7002}));
}

TEST_F(ObjectModelTest, AddInsJoinTheirClassWhicheverArrivesFirst)
{
    PlugInResources early = Resources();
    early.fAddIns = {{kTestAddInClass, {{IID_ITESTOTHER, kTestOtherImpl}}}};
    Model().RegisterResources(early);
    EXPECT_FALSE(Model().IsClassDeclared(kTestAddInClass));

    PlugInResources declaration = Resources();
    declaration.fClasses = {{kTestAddInClass, kInvalidClass, {{IID_ITESTVALUE, kTestValueImpl}}}};
    Model().RegisterResources(declaration);
    EXPECT_EQ(NameOn(kTestAddInClass, IID_ITESTMISSING), "null");

    PlugInResources late = Resources();
    late.fAddIns = {{kTestAddInClass, {{IID_ITESTMISSING, kTestValueImpl}}}};
    Model().RegisterResources(late);

    const std::vector<InterfaceImplPair> pairs = Model().GetClassInterfaces(kTestAddInClass);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].fIID, IID_ITESTVALUE);
    EXPECT_EQ(pairs[1].fIID, IID_ITESTOTHER);
    EXPECT_EQ(pairs[2].fIID, IID_ITESTMISSING);
    EXPECT_EQ(NameOn(kTestAddInClass, IID_ITESTOTHER), "other");
    EXPECT_EQ(NameOn(kTestAddInClass, IID_ITESTMISSING), "value");
}

TEST_F(ObjectModelTest, AnInterfaceNamedTwiceIsAnsweredByItsFirstBuiltImplementation)
{
    constexpr ImplementationID kUnregisteredImpl{0x70FF};
    PlugInResources resources = Resources();
    resources.fClasses = {{kTestClass, kInvalidClass,
                           {{IID_ITESTVALUE, kUnregisteredImpl},
                            {IID_ITESTOTHER, kTestOtherImpl},
                            {IID_ITESTVALUE, kTestChildValueImpl},
                            {IID_ITESTVALUE, kTestValueImpl}}}};
    Model().RegisterResources(resources);

    EXPECT_EQ(NameOn(kTestClass, IID_ITESTVALUE), "child value");
    EXPECT_EQ(NameOn(kTestClass, IID_ITESTOTHER), "other");
    EXPECT_EQ(NameOn(kTestClass, IID_ITESTMISSING), "null");
}

TEST_F(ObjectModelTest, ChildInheritsItsParentsInterfacesAndOverridesSome)
{
    PlugInResources resources = Resources();
    resources.fClasses = {
        {kTestClass, kInvalidClass, {{IID_ITESTVALUE, kTestValueImpl}, {IID_ITESTOTHER, kTestOtherImpl}}},
        {kTestChildClass, kTestClass, {{IID_ITESTVALUE, kTestChildValueImpl}}},
    };
    // An add-in on the parent reaches the child too.
    resources.fAddIns = {{kTestClass, {{IID_ITESTMISSING, kTestValueImpl}}}};
    Model().RegisterResources(resources);

    EXPECT_EQ(Model().GetParentClass(kTestChildClass), kTestClass);
    EXPECT_EQ(NameOn(kTestChildClass, IID_ITESTVALUE), "child value");
    EXPECT_EQ(NameOn(kTestChildClass, IID_ITESTOTHER), "other");
    EXPECT_EQ(NameOn(kTestChildClass, IID_ITESTMISSING), "value");
    EXPECT_EQ(NameOn(kTestClass, IID_ITESTVALUE), "value");
}

TEST_F(ObjectModelTest, AGrandchildInheritsThroughItsParentAndTheNearerAncestorWins)
{
    PlugInResources resources = Resources();
    resources.fClasses = {
        {kTestClass, kInvalidClass, {{IID_ITESTVALUE, kTestValueImpl}, {IID_ITESTOTHER, kTestOtherImpl}}},
        {kTestChildClass, kTestClass, {{IID_ITESTVALUE, kTestChildValueImpl}}},
        {kTestGrandchildClass, kTestChildClass, {}},
    };
    Model().RegisterResources(resources);

    EXPECT_EQ(NameOn(kTestGrandchildClass, IID_ITESTVALUE), "child value");
    EXPECT_EQ(NameOn(kTestGrandchildClass, IID_ITESTOTHER), "other");
}

TEST_F(ObjectModelTest, DuplicateImplementationIDIsRefusedAndTheFirstKept)
{
    const InterfaceFactory* first = Model().FindFactory(kTestValueImpl);
    ASSERT_NE(first, nullptr);
    InterfaceFactory impostor{kTestValueImpl};
    EXPECT_FALSE(Model().RegisterFactory(kTestPlugin, &impostor));
    EXPECT_EQ(Model().FindFactory(kTestValueImpl), first);
    EXPECT_EQ(Model().GetOwningPlugIn(kTestValueImpl), kHostPluginID);

    // A list with one duplicate registers the rest and answers false.
    InterfaceFactory fresh{ImplementationID{0x7180}};
    InterfaceFactory* list = nullptr;
    PushInterfaceFactory(list, &impostor);
    PushInterfaceFactory(list, &fresh);
    EXPECT_FALSE(Model().RegisterFactories(kTestPlugin, list));
    EXPECT_EQ(Model().GetRegisteredImplementations(kTestPlugin), std::vector<ImplementationID>{ImplementationID{0x7180}});
}

TEST_F(ObjectModelTest, TranslatesKeysOfTheCurrentLocaleAndShowsOthersAsThemselves)
{
    PlugInResources resources = Resources();
    resources.fStringTables = {
        {"en_US", {{"0x53500kGreetingKey", "Hello \xE2\x80\x94 world"}}},
        {"de_DE", {{"0x53500kGreetingKey", "Hallo Welt"}}},
    };
    Model().RegisterResources(resources);

    struct Case {
        const char* locale;
        const char* key;
        const char* shown;
    } cases[] = {
        {"en_US", "0x53500kGreetingKey", "Hello \xE2\x80\x94 world"},
        {"en_US", "0x53500kUnknownKey", "0x53500kUnknownKey"},
        {"de_DE", "0x53500kGreetingKey", "Hallo Welt"},
        {"fr_FR", "0x53500kGreetingKey", "0x53500kGreetingKey"},
    };
    for (const Case& c : cases) {
        Model().SetLocale(c.locale);
        PMString text(c.key);
        text.Translate();
        EXPECT_EQ(text.GetUTF8String(), c.shown) << c.locale << " " << c.key;
        EXPECT_FALSE(text.IsTranslatable());
    }
    // Untranslatable strings stay as they are.
    Model().SetLocale("en_US");
    PMString fixed("0x53500kGreetingKey");
    fixed.SetTranslatable(kFalse);
    fixed.Translate();
    EXPECT_EQ(fixed.GetUTF8String(), "0x53500kGreetingKey");
}

TEST_F(ObjectModelTest, ErrorStringTablesMapCodesToKeys)
{
    PlugInResources resources = Resources();
    resources.fErrorStringTables = {{RsrcID{1}, {{0x53501, "0x53500kBadThingKey"}}}};
    Model().RegisterResources(resources);
    EXPECT_EQ(Model().LookUpErrorStringKey(0x53501), "0x53500kBadThingKey");
    EXPECT_EQ(Model().LookUpErrorStringKey(0x53502), "");
    Model().Reset();
    EXPECT_EQ(Model().LookUpErrorStringKey(0x53501), "");
}

}  // namespace
