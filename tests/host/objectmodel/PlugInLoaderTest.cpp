/*
 * Exercises PlugInManager against shared libraries opened from disk and against plug-in objects
 * linked into the test program. The library tests reach code inside a library through a probe on
 * the utility boss, whose counter tells whether the library was entered again or mapped afresh.
 * The static tests pass PlugIn objects whose resources and factory records come from functions
 * holding local statics, so the same objects can be registered again after each restart of the
 * object model by the fixture. Refusals are checked in three ways: the returned code, the last
 * error text and what is still registered afterwards.
 */
#include "ObjectModelTestSupport.h"
#include "TestPlugInProbe.h"

#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/PlugInManager.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

#include <fstream>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

constexpr uint32 kBaseA = 0x7200;
constexpr uint32 kBaseB = 0x7300;
const fs::path kPlugInA{TZ_TEST_PLUGIN_A};
const fs::path kPlugInB{TZ_TEST_PLUGIN_B};
const fs::path kNotAPlugIn{TZ_TEST_NOT_A_PLUGIN};

// The -1 marks a base with no probe on the utility boss, so an absent plug-in cannot be mistaken
// for one whose GetPlugIn was never called, which would give 0.
int32 GetPlugInCallsOf(uint32 base)
{
    Utils<ITestPlugInProbe> probe(ProbeIID(base));
    return probe ? probe->GetPlugInCalls() : -1;
}

bool IsLibraryLoaded(const fs::path& library)
{
    // RTLD_NOLOAD yields a handle only if the library is already in the process, but that handle
    // still counts as a reference, so it is closed at once; otherwise the check itself would keep
    // the library mapped. weakly_canonical accepts paths that do not exist, such as absent.so
    // below, where canonical would throw.
    void* handle = dlopen(fs::weakly_canonical(library).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

class PlugInLoaderTest : public ObjectModelFixture {
protected:
    PlugInManager& Manager() { return PlugInManager::Get(); }
};

TEST_F(PlugInLoaderTest, LoadingCallsGetPlugInOnceAndRegistersTheLibrarysRecordsAndResources)
{
    ASSERT_EQ(Manager().LoadPlugIn(kPlugInA), kSuccess) << Manager().GetLastErrorText();

    const std::vector<LoadedPlugIn> loaded = Manager().GetLoadedPlugIns();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].fID, PluginID{kBaseA});
    EXPECT_EQ(loaded[0].fName, "Test plug-in " + std::to_string(kBaseA));
    EXPECT_EQ(loaded[0].fPath, fs::canonical(kPlugInA).string());
    EXPECT_EQ(loaded[0].fImplementationCount, 1);
    EXPECT_EQ(ObjectModel::Get().GetOwningPlugIn(ImplementationID{kBaseA + 1}), PluginID{kBaseA});
    EXPECT_EQ(Manager().FindPlugIn(PluginID{kBaseA}), loaded[0].fPlugIn);

    // The probe's class is base + 2 and its interface base + 3, here 0x7202 and 0x7203. The object
    // is made by a factory inside the library, so this shows that the library's records and its
    // class declaration both arrived.
    InterfacePtr<ITestPlugInProbe> probe(
        static_cast<ITestPlugInProbe*>(CreateObject(ClassID{kBaseA + 2}, ProbeIID(kBaseA))));
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->GetBase(), static_cast<int32>(kBaseA));
    EXPECT_EQ(probe->GetPlugInCalls(), 1);
}

TEST_F(PlugInLoaderTest, ALibraryIsLoadedOnceUnderWhateverNameItIsGiven)
{
    ScratchFolder scratch;
    const fs::path symlink = scratch.Path() / "symlink.so";
    fs::create_symlink(fs::canonical(kPlugInA), symlink);
    // The plain path is in the list as well, so loading the very same name twice is covered along
    // with the links.
    std::vector<fs::path> names{kPlugInA, symlink};
    // A hard link cannot cross file systems. If the scratch folder is on another one than the
    // library, the error code is set and that name is left out instead of failing the test. Where
    // it works it is the harder case: its canonical path differs from the library's although the
    // file is the same.
    std::error_code crossDevice;
    fs::create_hard_link(fs::canonical(kPlugInA), scratch.Path() / "hardlink.so", crossDevice);
    if (!crossDevice) names.push_back(scratch.Path() / "hardlink.so");
    ASSERT_EQ(Manager().LoadPlugIn(kPlugInA), kSuccess) << Manager().GetLastErrorText();

    for (const fs::path& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Manager().LoadPlugIn(name), kFailure);
        EXPECT_THAT(Manager().GetLastErrorText(), HasSubstr("already loaded"));
    }
    EXPECT_EQ(Manager().GetLoadedPlugInIDs(), std::vector<PluginID>{PluginID{kBaseA}});
    // The refused loads must not have called GetPlugIn again, which would have raised the
    // library's own counter.
    EXPECT_EQ(GetPlugInCallsOf(kBaseA), 1);
}

TEST_F(PlugInLoaderTest, AnotherLibraryWithTheIDOfALoadedPlugInIsRefusedAndClosed)
{
    ScratchFolder scratch;
    // A copy is a separate file, so neither its path nor its file identity matches the loaded
    // library. The clash shows only in the ID that its GetPlugIn reports, after the copy has been
    // opened.
    const fs::path copy = scratch.Path() / "copy.so";
    fs::copy_file(kPlugInA, copy);
    ASSERT_EQ(Manager().LoadPlugIn(kPlugInA), kSuccess) << Manager().GetLastErrorText();

    EXPECT_EQ(Manager().LoadPlugIn(copy), kFailure);
    EXPECT_THAT(Manager().GetLastErrorText(), HasSubstr("plug-in ID 0x7200 of " + fs::canonical(kPlugInA).string()));
    EXPECT_EQ(Manager().GetLoadedPlugIns().size(), 1u);
    // The copy had to be opened to learn its ID, so the refusal has to close it again or it would
    // stay mapped.
    EXPECT_FALSE(IsLibraryLoaded(copy));
}

TEST_F(PlugInLoaderTest, LibrariesThatCannotBeLoadedAreRefusedWithTheReason)
{
    ScratchFolder scratch;
    const fs::path notALibrary = scratch.Path() / "text.so";
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before the loader sees it.
    std::ofstream(notALibrary) << "not a shared library\n";
    // Each case gets one step further than the one before: no file at all, a file that dlopen
    // rejects, and a real library that opens but has no GetPlugIn.
    const struct {
        fs::path fLibrary;
        const char* fReason;
    } cases[] = {
        {scratch.Path() / "absent.so", "plug-in library not found: "},
        {notALibrary, "cannot load plug-in library "},
        {kNotAPlugIn, "not a plug-in library (no GetPlugIn): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fLibrary);
        EXPECT_EQ(Manager().LoadPlugIn(c.fLibrary), kFailure);
        EXPECT_THAT(Manager().GetLastErrorText(), HasSubstr(c.fReason));
        EXPECT_THAT(Manager().GetLastErrorText(), HasSubstr(c.fLibrary.filename().string()));
        EXPECT_FALSE(IsLibraryLoaded(c.fLibrary));
    }
    EXPECT_TRUE(Manager().GetLoadedPlugIns().empty());
}

TEST_F(PlugInLoaderTest, PlugInsStayInLoadOrderShareTheUtilityBossAndAreUnloadedAtStop)
{
    // B goes first although its ID is the higher one, so a list sorted by ID would differ from the
    // load order expected below.
    ASSERT_EQ(Manager().LoadPlugIn(kPlugInB), kSuccess) << Manager().GetLastErrorText();
    ASSERT_EQ(Manager().LoadPlugIn(kPlugInA), kSuccess) << Manager().GetLastErrorText();
    EXPECT_EQ(Manager().GetLoadedPlugInIDs(), (std::vector<PluginID>{PluginID{kBaseB}, PluginID{kBaseA}}));
    {
        // Both holders end with this block, before the stop below, because they point to objects
        // whose code lies in the libraries about to be unloaded.
        Utils<ITestPlugInProbe> probeA(ProbeIID(kBaseA));
        Utils<ITestPlugInProbe> probeB(ProbeIID(kBaseB));
        ASSERT_TRUE(probeA && probeB);
        EXPECT_EQ(GetBoss(probeA.get()), GetBoss(probeB.get()));
        EXPECT_EQ(probeB->GetBase(), static_cast<int32>(kBaseB));
    }

    StopObjectModel();
    EXPECT_TRUE(Manager().GetLoadedPlugIns().empty());
    EXPECT_FALSE(IsLibraryLoaded(kPlugInA));
    EXPECT_FALSE(IsLibraryLoaded(kPlugInB));
    EXPECT_FALSE(ObjectModel::Get().FindFactory(ImplementationID{kBaseA + 1}));

    // A new start loads a fresh copy: its GetPlugIn has been called once again.
    StartObjectModel();
    ASSERT_EQ(Manager().LoadPlugIn(kPlugInA), kSuccess) << Manager().GetLastErrorText();
    // The counter is a variable of the library, so a library that had stayed mapped across the
    // stop would report 2 here.
    EXPECT_EQ(GetPlugInCallsOf(kBaseA), 1);
}

// A plug-in linked into the test program.
class ITestStatic : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID{0x7401};
    virtual int32 Answer() const = 0;
};

class TestStatic : public CPMUnknown<ITestStatic> {
public:
    explicit TestStatic(IPMUnknown* boss) : CPMUnknown<ITestStatic>(boss) {}
    int32 Answer() const override { return 42; }
};

constexpr PluginID kStaticPlugIn{0x7400};
constexpr ImplementationID kTestStaticImpl{0x7401};
constexpr ClassID kTestStaticClass{0x7402};

// The function-local static is built at the first call and the same object is returned from then
// on, so the reference stays valid across restarts of the object model.
const PlugInResources& StaticResources()
{
    static const PlugInResources resources{
        kStaticPlugIn, "Static test plug-in", {{kTestStaticClass, kInvalidClass, {{ITestStatic::kDefaultIID, kTestStaticImpl}}}},
        {}, {}, {}};
    return resources;
}

// Returns a reference to the list head itself. The records are static because the head and the
// links between them are pointers into the array, and they are linked just once, when head is
// initialised.
InterfaceFactory*& StaticFactories()
{
    static std::array records{TestRecord<TestStatic>(kTestStaticImpl)};
    static InterfaceFactory* head = LinkTestRecords(records);
    return head;
}

// A second plug-in whose first record takes an implementation ID the first one owns.
const PlugInResources& ClashingResources()
{
    static const PlugInResources resources{PluginID{0x7500}, "Clashing test plug-in", {}, {}, {}, {}};
    return resources;
}

InterfaceFactory*& ClashingFactories()
{
    // The taken ID comes first, so the second record gets registered only if registration goes on
    // after a refusal.
    static std::array records{TestRecord<TestStatic>(kTestStaticImpl), TestRecord<TestStatic>(ImplementationID{0x7501})};
    static InterfaceFactory* head = LinkTestRecords(records);
    return head;
}

// A third whose classes clash with the first's: one it declares again with other
// interfaces, one of its own that names an interface twice.
const PlugInResources& RedeclaringResources()
{
    static const PlugInResources resources{
        PluginID{0x7600},
        "Redeclaring test plug-in",
        {{kTestStaticClass, kInvalidClass, {{PMIID{0x7602}, kTestStaticImpl}}},
         {ClassID{0x7601}, kInvalidClass,
          {{ITestStatic::kDefaultIID, kTestStaticImpl}, {ITestStatic::kDefaultIID, ImplementationID{0x7602}}}}},
        {},
        {},
        {}};
    return resources;
}

// The null head is an empty list, so whatever is refused for this plug-in stems from its class
// declarations.
InterfaceFactory*& NoFactories()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

// The plug-ins are given functions instead of finished objects, so their resources and records
// exist whenever they are asked for, whatever the order in which globals are initialised.
PlugIn gStaticPlugIn(&StaticResources, &StaticFactories);
PlugIn gClashingPlugIn(&ClashingResources, &ClashingFactories);
PlugIn gRedeclaringPlugIn(&RedeclaringResources, &NoFactories);

TEST_F(PlugInLoaderTest, AStaticPlugInRegistersOnceWithoutALibrary)
{
    ASSERT_EQ(Manager().RegisterStaticPlugIn(&gStaticPlugIn), kSuccess) << Manager().GetLastErrorText();
    EXPECT_EQ(Manager().RegisterStaticPlugIn(&gStaticPlugIn), kFailure);
    EXPECT_EQ(Manager().GetLastErrorText(), "plug-in Static test plug-in is already registered");

    const std::vector<LoadedPlugIn> loaded = Manager().GetLoadedPlugIns();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].fID, kStaticPlugIn);
    EXPECT_EQ(loaded[0].fPath, "");
    EXPECT_EQ(loaded[0].fImplementationCount, 1);
    InterfacePtr<ITestStatic> object(static_cast<ITestStatic*>(CreateObject(kTestStaticClass, ITestStatic::kDefaultIID)));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Answer(), 42);
}

TEST_F(PlugInLoaderTest, TakenImplementationIDsAreRefusedAndNamedWhileTheRestRegisters)
{
    ASSERT_EQ(Manager().RegisterStaticPlugIn(&gStaticPlugIn), kSuccess);

    // kFailure does not mean that nothing was registered: the plug-in is listed and its free
    // implementation ID belongs to it.
    EXPECT_EQ(Manager().RegisterStaticPlugIn(&gClashingPlugIn), kFailure);
    EXPECT_EQ(Manager().GetLastErrorText(), "plug-in Clashing test plug-in: implementation IDs already registered: 0x7401");
    EXPECT_EQ(ObjectModel::Get().GetOwningPlugIn(kTestStaticImpl), kStaticPlugIn);
    EXPECT_EQ(ObjectModel::Get().GetOwningPlugIn(ImplementationID{0x7501}), PluginID{0x7500});
    const std::vector<LoadedPlugIn> loaded = Manager().GetLoadedPlugIns();
    ASSERT_EQ(loaded.size(), 2u);
    // Counts the accepted record, 0x7501, and not the refused 0x7401.
    EXPECT_EQ(loaded[1].fImplementationCount, 1);
}

TEST_F(PlugInLoaderTest, AClassDeclaredAgainIsRefusedNamingBothPlugInsAndTheFirstKeepsIt)
{
    ASSERT_EQ(Manager().RegisterStaticPlugIn(&gStaticPlugIn), kSuccess);

    EXPECT_EQ(Manager().RegisterStaticPlugIn(&gRedeclaringPlugIn), kFailure);
    // Both clashes are reported in one text, joined by a semicolon, so the first does not hide the
    // second.
    EXPECT_EQ(Manager().GetLastErrorText(),
              "plug-in Redeclaring test plug-in: class 0x7402 of Redeclaring test plug-in is already declared by "
              "Static test plug-in; class 0x7601 of Redeclaring test plug-in declares interface 0x7401 twice: "
              "implementations 0x7401 and 0x7602");
    InterfacePtr<ITestStatic> object(static_cast<ITestStatic*>(CreateObject(kTestStaticClass, ITestStatic::kDefaultIID)));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Answer(), 42);
    // The refused declaration is not merged into the class either: the interface it would have
    // added has no implementation there.
    EXPECT_EQ(ObjectModel::Get().GetImplementation(kTestStaticClass, PMIID{0x7602}), kInvalidImpl);
}

}  // namespace
