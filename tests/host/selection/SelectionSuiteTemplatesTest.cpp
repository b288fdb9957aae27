// The forwarding templates over two recording concrete suites: the order they are asked
// in, what stops the walk, what the caller and the global error code receive, and one undo
// step for all they do.

#include "SelectionTestFixture.h"

#include "selection/SelectionSuiteTemplates.h"

#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

#include <gtest/gtest.h>

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

// The same number may serve as an interface, a class and an implementation ID, as 0x7A01 does
// here. The differing types keep them apart.
constexpr PluginID kSuiteTestPluginID{0x7A00};
constexpr PMIID IID_IRECORDINGSUITE{0x7A01};
constexpr ClassID kRecordingAbstractBoss{0x7A01};
constexpr ClassID kFirstConcreteBoss{0x7A02};
constexpr ClassID kSecondConcreteBoss{0x7A03};
constexpr ImplementationID kRecordingASBImpl{0x7A01};
constexpr ImplementationID kTwoSuitesIntegratorImpl{0x7A02};
constexpr ImplementationID kFirstCSBImpl{0x7A03};
constexpr ImplementationID kSecondCSBImpl{0x7A04};

// Both the abstract suite and the concrete ones implement this interface, which lets the templates
// forward a call to the same method it came in by. The log is the caller's own vector and shows
// who was asked and in which order.
class IRecordingSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRECORDINGSUITE;
    // Inserts the suite's name into the story and logs it; answers the suite's answer.
    virtual ErrorCode Act(const UIDRef& story, K2Vector<int32>& log) const = 0;
    virtual bool16 Can(K2Vector<int32>& log) const = 0;
    virtual void Collect(K2Vector<int32>& log) const = 0;
};

// What each concrete suite answers, set by the tests: index 0 the first, 1 the second.
int32 gAnswers[2] = {0, 0};
// Read by Can(), while gAnswers is read by Act(). Both outlast a single test, so SetUp() resets
// them.
bool16 gCan[2] = {kFalse, kFalse};

// N is the suite's index in the answer arrays, the number it writes to the log, and the choice of
// the word it inserts. One template thus yields two suites that differ in nothing else.
template <int32 N>
class RecordingCSB : public CPMUnknown<IRecordingSuite> {
public:
    explicit RecordingCSB(IPMUnknown* boss) : CPMUnknown<IRecordingSuite>(boss) {}
    ErrorCode Act(const UIDRef& story, K2Vector<int32>& log) const override
    {
        log.push_back(N);
        // The text goes in at position 0, so the suite asked last ends up in front. Insert() also
        // resets the global error code, so a failure code found there after Act() was not left by
        // this command.
        SelectionTestFixture::Insert(story, 0, N == 0 ? "first " : "second ");
        return gAnswers[N];
    }
    bool16 Can(K2Vector<int32>& log) const override
    {
        log.push_back(N);
        return gCan[N];
    }
    void Collect(K2Vector<int32>& log) const override { log.push_back(N); }
};
using FirstCSB = RecordingCSB<0>;
using SecondCSB = RecordingCSB<1>;

// Holds no logic of its own: each method binds its arguments into a functor and passes it to one
// of the three templates with itself and the interface ID. The functor has to hand on the caller's
// own log, since the tests read that vector afterwards.
class RecordingASB : public CPMUnknown<IRecordingSuite> {
public:
    explicit RecordingASB(IPMUnknown* boss) : CPMUnknown<IRecordingSuite>(boss) {}
    ErrorCode Act(const UIDRef& story, K2Vector<int32>& log) const override
    {
        return Process(make_functor(&IRecordingSuite::Act, story, log), this, IID_IRECORDINGSUITE);
    }
    bool16 Can(K2Vector<int32>& log) const override
    {
        return AnyCSBSupports(make_functor(&IRecordingSuite::Can, log), this, IID_IRECORDINGSUITE);
    }
    void Collect(K2Vector<int32>& log) const override
    {
        CallEach(make_functor(&IRecordingSuite::Collect, log), this, IID_IRECORDINGSUITE);
    }
};

// Lists the first concrete boss, then the second; none when switched off.
bool gNoSuites = false;

// Sits on the same boss as RecordingASB, so the templates can reach it from the suite they are
// given. It stands in for a real selection and fixes which suites exist and in what order.
class TwoSuitesIntegrator : public CPMUnknown<IIntegratorTarget> {
public:
    explicit TwoSuitesIntegrator(IPMUnknown* boss) : CPMUnknown<IIntegratorTarget>(boss) {}
    std::vector<InterfacePtr<IPMUnknown>> GetConcreteSuites(PMIID iid) const override
    {
        std::vector<InterfacePtr<IPMUnknown>> suites;
        if (gNoSuites) return suites;
        // The objects are created anew at each call and belong to the returned pointers. They keep
        // no state between calls, which is why answers and logs live outside them.
        for (ClassID cls : {kFirstConcreteBoss, kSecondConcreteBoss}) suites.emplace_back(CreateObject(cls, iid));
        return suites;
    }
};

// Describes three bosses without a parent class: the abstract one carries the forwarding suite and
// the integrator, and the two concrete ones carry a recording suite each. The static keeps the
// returned reference valid after the call.
const PlugInResources& SuiteTestResources()
{
    static const PlugInResources resources{
        kSuiteTestPluginID,
        "selection-suite-test",
        {{kRecordingAbstractBoss,
          kInvalidClass,
          {{IID_IRECORDINGSUITE, kRecordingASBImpl}, {IID_IINTEGRATORTARGET, kTwoSuitesIntegratorImpl}}},
         {kFirstConcreteBoss, kInvalidClass, {{IID_IRECORDINGSUITE, kFirstCSBImpl}}},
         {kSecondConcreteBoss, kInvalidClass, {{IID_IRECORDINGSUITE, kSecondCSBImpl}}}},
        {},
        {},
        {}};
    return resources;
}

PlugIn* SuiteTestPlugIn()
{
    static PlugIn plugIn(&SuiteTestResources, &PlugInFactoryList);
    return &plugIn;
}

}  // namespace

// Ties the classes to the implementation IDs listed in SuiteTestResources(). The IDs here and in
// that table have to match.
REGISTER_IMPLEMENTATION(RecordingASB, kRecordingASBImpl)
REGISTER_IMPLEMENTATION(TwoSuitesIntegrator, kTwoSuitesIntegratorImpl)
REGISTER_IMPLEMENTATION(FirstCSB, kFirstCSBImpl)
REGISTER_IMPLEMENTATION(SecondCSB, kSecondCSBImpl)

namespace {

class SelectionSuiteTemplatesTest : public SelectionTestFixture {
protected:
    // The base SetUp() calls this to decide what the host is started with, so the test bosses are
    // known before the first CreateObject().
    PlugIn* ExtraPlugIn() const override { return SuiteTestPlugIn(); }
    void SetUp() override
    {
        gAnswers[0] = gAnswers[1] = 0;
        gCan[0] = gCan[1] = kFalse;
        gNoSuites = false;
        // Has to come before CreateObject(): the host must be running with the extra plug-in for
        // the abstract boss to be found.
        SelectionTestFixture::SetUp();
        fSuite = InterfacePtr<IRecordingSuite>(
            static_cast<IRecordingSuite*>(CreateObject(kRecordingAbstractBoss, IID_IRECORDINGSUITE)));
        ASSERT_TRUE(fSuite);
    }
    void TearDown() override
    {
        // Released before the host stops. Left to the destructor, the pointer would outlive the
        // host that made its object.
        fSuite.reset();
        SelectionTestFixture::TearDown();
    }

    // Reads 13 characters, the length of "first second " with its trailing space. On the untouched
    // story the same length gives "The quick bro".
    std::string StoryStart() const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        return PMString(story->GetText(0, 13)).GetUTF8String();
    }

    InterfacePtr<IRecordingSuite> fSuite;
};

// The log {1, 0} shows the walk from the last suite to the first. Each inserts at position 0, so
// "second " goes in first and "first " lands before it. A single undo removes both words.
TEST_F(SelectionSuiteTemplatesTest, AnActionAsksTheLastSuiteFirstAndIsOneUndoStep)
{
    IDataBase* db = fDocument.GetDataBase();
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    K2Vector<int32> log;
    EXPECT_EQ(fSuite->Act(fStory, log), kSuccess);
    EXPECT_EQ(log, (K2Vector<int32>{1, 0}));
    EXPECT_EQ(StoryStart(), "first second ");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1) << "both suites' commands are one step";
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(StoryStart(), "The quick bro");
}

// In the first run the suite asked first fails, so the log stops at {1}. In the second run it
// succeeds and the other fails, so both are logged and the earlier success does not hide the later
// failure.
TEST_F(SelectionSuiteTemplatesTest, AFailingSuiteStopsTheWalkAndIsTheGlobalErrorCode)
{
    gAnswers[1] = kFailure;
    K2Vector<int32> log;
    EXPECT_EQ(fSuite->Act(fStory, log), kFailure);
    EXPECT_EQ(log, (K2Vector<int32>{1})) << "the first suite is not asked";
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);

    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    gAnswers[1] = kSuccess;
    gAnswers[0] = kFailure;
    log.clear();
    EXPECT_EQ(fSuite->Act(fStory, log), kFailure);
    EXPECT_EQ(log, (K2Vector<int32>{1, 0}));
}

// With both answers false the walk reaches the end and logs {1, 0}. Once the second suite says
// yes, the walk ends there and the first is not asked. Collect() has no answer that could stop it,
// so it reaches both.
TEST_F(SelectionSuiteTemplatesTest, ATestAnswersTheFirstNonZeroAndCallEachAsksEverySuite)
{
    K2Vector<int32> log;
    EXPECT_EQ(fSuite->Can(log), kFalse);
    EXPECT_EQ(log, (K2Vector<int32>{1, 0}));
    gCan[1] = kTrue;
    log.clear();
    EXPECT_EQ(fSuite->Can(log), kTrue);
    EXPECT_EQ(log, (K2Vector<int32>{1}));
    // The count is compared with 0 and not with an earlier reading, so this also relies on the
    // fixture's document starting without undo steps.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), 0);

    log.clear();
    fSuite->Collect(log);
    EXPECT_EQ(log, (K2Vector<int32>{1, 0}));
}

// An action with nobody to carry it out is a failure, not an empty success, and it leaves no undo
// step behind. The untouched log confirms that no suite was reached by any of the three calls.
TEST_F(SelectionSuiteTemplatesTest, WithoutConcreteSuitesAnActionFailsAndATestIsFalse)
{
    gNoSuites = true;
    K2Vector<int32> log;
    EXPECT_EQ(fSuite->Act(fStory, log), kFailure);
    EXPECT_EQ(fSuite->Can(log), kFalse);
    fSuite->Collect(log);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), 0);
}

}  // namespace
