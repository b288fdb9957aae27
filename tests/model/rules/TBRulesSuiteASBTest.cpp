// The abstract rules suite: with nothing selected it does nothing and fails at nothing; over
// two recording concrete suites it asks the last first, stops an action at the first
// failure (the answer and the global error code), answers a test by the first true and
// hands every query to both with the caller's own arguments.

#include "ModelHostTest.h"

#include "ITBRulesSuite.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "selection/IIntegratorTarget.h"
#include "selection/ISelectionUtils.h"
#include "testing/DocumentBuilder.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The implementation IDs reuse the numbers of the class IDs: 0x1918A1 is both the abstract boss
// and the integrator that sits on it, while 0x1918A2 and 0x1918A3 pair each concrete boss with its
// own recorder.
constexpr PluginID kRulesSuiteTestPluginID{0x1918A0};
constexpr ClassID kRecordingAbstractBoss{0x1918A1};
constexpr ClassID kFirstConcreteBoss{0x1918A2};
constexpr ClassID kSecondConcreteBoss{0x1918A3};
constexpr ImplementationID kTwoSuitesIntegratorImpl{0x1918A1};
constexpr ImplementationID kFirstCSBImpl{0x1918A2};
constexpr ImplementationID kSecondCSBImpl{0x1918A3};

// What was asked of the concrete suites ("1 LockRules": the second suite), and what each
// answers: index 0 the first in the collection, 1 the second.
std::vector<std::string> gLog;
// Index 1 is asked before index 0, so a failure put in gAnswers[1] keeps the other suite out of
// the log.
ErrorCode gAnswers[2] = {0, 0};
bool16 gCan[2] = {kFalse, kFalse};

// Stringizing the method name makes the log entry and the method agree by construction:
// CanLockRules on the second suite logs "1 CanLockRules" and answers gCan[1].
#define TB_RECORD_TEST(Name)     \
    bool16 Name() const override \
    {                            \
        return Can(#Name);       \
    }
// For actions without arguments. Those that take one are written out below, so that the argument
// can go into the log too.
#define TB_RECORD_ACTION(Name)      \
    ErrorCode Name() const override \
    {                               \
        return Act(#Name);          \
    }

// N is both the prefix of the log entries and the index into gAnswers and gCan, so only 0 and 1
// are valid. The state lives in globals because the integrator creates new suite objects on each
// request, and a test holds no pointer to them.
template <int32 N>
class RecordingCSB : public CPMUnknown<ITBRulesSuite> {
public:
    explicit RecordingCSB(IPMUnknown* boss) : CPMUnknown<ITBRulesSuite>(boss) {}

    TB_RECORD_TEST(CanCreateNewRuleFromSelection)
    TB_RECORD_ACTION(CreateNewRuleFromSelection)
    TB_RECORD_TEST(CanPlaceDataUsingRules)
    ErrorCode PlaceDataUsingRules(const UIDRef& view, ITBProductGroupWrapper*) const override
    {
        // The UID goes into the entry to prove that the caller's view arrived: a view of UID 42
        // logs "PlaceDataUsingRules 42". The product wrapper is ignored, and the tests pass
        // nullptr for it.
        return Act("PlaceDataUsingRules " + std::to_string(view.GetUID().Get()));
    }
    TB_RECORD_TEST(CanApplyRuleSet)
    ErrorCode ApplyRuleSet(const WideString& name) const override
    {
        return Act("ApplyRuleSet " + name.GetUTF8String());
    }
    TB_RECORD_TEST(CanApplyRule)
    ErrorCode ApplyRule(const WideString& name) const override { return Act("ApplyRule " + name.GetUTF8String()); }
    TB_RECORD_TEST(CanDetachRuleSet)
    TB_RECORD_ACTION(DetachRuleSet)
    TB_RECORD_TEST(CanDetachRule)
    TB_RECORD_ACTION(DetachRule)
    TB_RECORD_TEST(CanGetSelectedRuleSets)
    void GetSelectedRuleSets(K2Vector<WideString>& names) const override
    {
        Log("GetSelectedRuleSets");
        // Appends without clearing, so the caller's vector shows whether both suites wrote to the
        // same one and in which order.
        names.push_back(WideString(std::to_string(N).c_str()));
    }
    TB_RECORD_TEST(CanGetSelectedRules)
    void GetSelectedRules(K2Vector<WideString>& names) const override
    {
        Log("GetSelectedRules");
        names.push_back(WideString(std::to_string(N).c_str()));
    }
    TB_RECORD_TEST(CanInspectRule)
    TB_RECORD_TEST(CanPutRulesBack)
    TB_RECORD_ACTION(PutRulesBack)
    TB_RECORD_TEST(CanUpdateSelectedRules)
    TB_RECORD_ACTION(UpdateSelectedRules)
    TB_RECORD_TEST(CanGetOneBlackBoxData)
    ErrorCode GetOneBlackBoxData(UIDRef& object) const override
    {
        // Keeps the database of the reference passed in and replaces only the UID, 100 for the
        // first suite and 101 for the second. The value left at the end therefore tells which
        // suite wrote last.
        object = UIDRef(object.GetDataBase(), UID(100 + N));
        return Act("GetOneBlackBoxData");
    }
    TB_RECORD_TEST(CanQuerySelectedRecordSetsPersistData)
    void QuerySelectedRecordSetsPersistData(ITBRecordSetsPersistData** data) const override
    {
        // Only reads the caller's pointer and leaves it as it is, so the second suite asked sees
        // the same value as the first. The argument itself must not be null, since it is
        // dereferenced.
        Log(std::string("QuerySelectedRecordSetsPersistData") + (*data ? " set" : " nil"));
    }
    TB_RECORD_TEST(CanLockRules)
    TB_RECORD_ACTION(LockRules)
    TB_RECORD_TEST(CanUnlockRules)
    TB_RECORD_ACTION(UnlockRules)
    TB_RECORD_TEST(CanMarkForUpdate)
    TB_RECORD_ACTION(MarkForUpdate)

private:
    static void Log(const std::string& what) { gLog.push_back(std::to_string(N) + " " + what); }
    static bool16 Can(const std::string& what)
    {
        // Logged before the answer is looked up, so a suite that answers false still leaves a
        // trace of having been asked.
        Log(what);
        return gCan[N];
    }
    static ErrorCode Act(const std::string& what)
    {
        // Returns the code without touching the global error code. When a test finds that code set
        // after an action, it was not the recorder that set it.
        Log(what);
        return gAnswers[N];
    }
};
using FirstCSB = RecordingCSB<0>;
using SecondCSB = RecordingCSB<1>;

// Takes the place of a real selection: it sits on the same boss as the abstract suite and supplies
// the concrete suites, so the tests using it need nothing selected.
class TwoSuitesIntegrator : public CPMUnknown<IIntegratorTarget> {
public:
    explicit TwoSuitesIntegrator(IPMUnknown* boss) : CPMUnknown<IIntegratorTarget>(boss) {}
    std::vector<InterfacePtr<IPMUnknown>> GetConcreteSuites(PMIID iid) const override
    {
        std::vector<InterfacePtr<IPMUnknown>> suites;
        // The order of this list is what makes a suite "first" or "second". Walking it from the
        // back gives log entries starting with "1" before those starting with "0".
        for (ClassID cls : {kFirstConcreteBoss, kSecondConcreteBoss}) suites.emplace_back(CreateObject(cls, iid));
        return suites;
    }
};

InterfaceFactory*& RulesSuiteTestFactoryList()
{
    // Returned by reference so that the registrations can change the head itself. As a local
    // static it is ready for whichever caller comes first.
    static InterfaceFactory* head = nullptr;
    return head;
}

const PlugInResources& RulesSuiteTestResources()
{
    // The abstract boss joins the implementation under test to the integrator above; each concrete
    // boss carries nothing but its recorder. An implementation ID listed here needs a factory
    // before its boss can be created.
    static const PlugInResources resources{
        kRulesSuiteTestPluginID,
        "rules-suite-test",
        {{kRecordingAbstractBoss,
          kInvalidClass,
          {{IID_ITBRULESSUITE, kTBRulesSuiteASBImpl}, {IID_IINTEGRATORTARGET, kTwoSuitesIntegratorImpl}}},
         {kFirstConcreteBoss, kInvalidClass, {{IID_ITBRULESSUITE, kFirstCSBImpl}}},
         {kSecondConcreteBoss, kInvalidClass, {{IID_ITBRULESSUITE, kSecondCSBImpl}}}},
        {},
        {},
        {}};
    return resources;
}

PlugIn* RulesSuiteTestPlugIn()
{
    // Static, so the pointer handed to the host stays valid after the fixture that asked for it is
    // gone.
    static PlugIn plugIn(&RulesSuiteTestResources, &RulesSuiteTestFactoryList);
    return &plugIn;
}

}  // namespace

// These supply the factories for the test's own three implementations. The fourth in the class
// table, kTBRulesSuiteASBImpl, is the code under test and is not registered in this list.
TZ_DEFINE_IMPLEMENTATION_(RulesSuiteTestFactoryList, TwoSuitesIntegrator, kTwoSuitesIntegratorImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(RulesSuiteTestFactoryList, FirstCSB, kFirstCSBImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(RulesSuiteTestFactoryList, SecondCSB, kSecondCSBImpl, nullptr)

namespace {

class TBRulesSuiteASBTest : public ModelHostTest {
protected:
    TBRulesSuiteASBTest() : ModelHostTest("rulesasb") {}
    std::vector<PlugIn*> ExtraPlugIns() const override { return {RulesSuiteTestPlugIn()}; }

    void SetUp() override
    {
        // The log and the answers are globals that outlive a test, so each test starts from an
        // empty log, successful actions and tests that answer false.
        gLog.clear();
        gAnswers[0] = gAnswers[1] = kSuccess;
        gCan[0] = gCan[1] = kFalse;
        // The host has to be up before a document can be built. The macro is needed because a
        // fatal failure inside the called SetUp only returns from that function, not from this
        // one.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "Text").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
    }
    void TearDown() override
    {
        // The global error code is shared by the whole process, and the first test ends with
        // 0x1234 in it. It is cleared before the base class tears down so that the failure does
        // not carry over.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        ModelHostTest::TearDown();
    }

    // Goes straight to the test's boss instead of through the active selection. Each call makes a
    // new object, but all of them report to the same log.
    static InterfacePtr<ITBRulesSuite> Recording()
    {
        return InterfacePtr<ITBRulesSuite>(
            static_cast<ITBRulesSuite*>(CreateObject(kRecordingAbstractBoss, IID_ITBRULESSUITE)));
    }

    UIDRef fDocument;
};

// fName is also the text expected in the log after the suite number, so it includes the logged
// argument, as in "ApplyRule Living Card".
struct Action {
    const char* fName;
    std::function<ErrorCode(ITBRulesSuite*)> fCall;
};

// The view is captured by value because callers pass a temporary that may be gone once the loop
// over the result starts. The object is captured by reference so that writes reach the caller's
// variable, which must outlive the returned vector.
std::vector<Action> Actions(const UIDRef& view, UIDRef& object)
{
    return {
        {"CreateNewRuleFromSelection", [](ITBRulesSuite* s) { return s->CreateNewRuleFromSelection(); }},
        {"PlaceDataUsingRules 42", [view](ITBRulesSuite* s) { return s->PlaceDataUsingRules(view, nullptr); }},
        {"ApplyRuleSet Cards", [](ITBRulesSuite* s) { return s->ApplyRuleSet(WideString("Cards")); }},
        {"ApplyRule Living Card", [](ITBRulesSuite* s) { return s->ApplyRule(WideString("Living Card")); }},
        {"DetachRuleSet", [](ITBRulesSuite* s) { return s->DetachRuleSet(); }},
        {"DetachRule", [](ITBRulesSuite* s) { return s->DetachRule(); }},
        {"PutRulesBack", [](ITBRulesSuite* s) { return s->PutRulesBack(); }},
        {"UpdateSelectedRules", [](ITBRulesSuite* s) { return s->UpdateSelectedRules(); }},
        {"GetOneBlackBoxData", [&object](ITBRulesSuite* s) { return s->GetOneBlackBoxData(object); }},
        {"LockRules", [](ITBRulesSuite* s) { return s->LockRules(); }},
        {"UnlockRules", [](ITBRulesSuite* s) { return s->UnlockRules(); }},
        {"MarkForUpdate", [](ITBRulesSuite* s) { return s->MarkForUpdate(); }},
    };
}

// The tests take no arguments, so a member pointer is enough. Calling through it still dispatches
// to the override.
struct CanTest {
    const char* fName;
    bool16 (ITBRulesSuite::*fCall)() const;
};

// Each name must be spelled as the method is, since it is compared with the stringized name in the
// log.
const CanTest kTests[] = {
    {"CanCreateNewRuleFromSelection", &ITBRulesSuite::CanCreateNewRuleFromSelection},
    {"CanPlaceDataUsingRules", &ITBRulesSuite::CanPlaceDataUsingRules},
    {"CanApplyRuleSet", &ITBRulesSuite::CanApplyRuleSet},
    {"CanApplyRule", &ITBRulesSuite::CanApplyRule},
    {"CanDetachRuleSet", &ITBRulesSuite::CanDetachRuleSet},
    {"CanDetachRule", &ITBRulesSuite::CanDetachRule},
    {"CanGetSelectedRuleSets", &ITBRulesSuite::CanGetSelectedRuleSets},
    {"CanGetSelectedRules", &ITBRulesSuite::CanGetSelectedRules},
    {"CanInspectRule", &ITBRulesSuite::CanInspectRule},
    {"CanPutRulesBack", &ITBRulesSuite::CanPutRulesBack},
    {"CanUpdateSelectedRules", &ITBRulesSuite::CanUpdateSelectedRules},
    {"CanGetOneBlackBoxData", &ITBRulesSuite::CanGetOneBlackBoxData},
    {"CanQuerySelectedRecordSetsPersistData", &ITBRulesSuite::CanQuerySelectedRecordSetsPersistData},
    {"CanLockRules", &ITBRulesSuite::CanLockRules},
    {"CanUnlockRules", &ITBRulesSuite::CanUnlockRules},
    {"CanMarkForUpdate", &ITBRulesSuite::CanMarkForUpdate},
};

TEST_F(TBRulesSuiteASBTest, WithNothingSelectedNothingIsDoneAndNothingFails)
{
    Utils<ISelectionUtils>()->DeselectAll();
    InterfacePtr<ITBRulesSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBRulesSuite>());
    ASSERT_TRUE(suite) << "the abstract suite is on the abstract selection";
    for (const CanTest& test : kTests) EXPECT_FALSE((suite.get()->*test.fCall)()) << test.fName;

    IDataBase* db = fDocument.GetDataBase();
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    // A failure the caller is handling stays: no walk set the code.
    ErrorUtils::PMSetGlobalErrorCode(0x1234);
    // UID 7 is a marker value: it must still be there after GetOneBlackBoxData has run with no
    // suite to write to it.
    UIDRef object(db, UID(7));
    for (const Action& action : Actions(UIDRef(db, UID(42)), object)) {
        EXPECT_EQ(action.fCall(suite.get()), kSuccess) << action.fName;
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 0x1234) << action.fName;
    }
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);
    EXPECT_EQ(object, UIDRef(db, UID(7)));

    // Filled beforehand, so that a query that empties the lists would show up as well as one that
    // adds to them.
    K2Vector<WideString> sets{WideString("kept")}, rules{WideString("kept too")};
    suite->GetSelectedRuleSets(sets);
    suite->GetSelectedRules(rules);
    EXPECT_EQ(sets, (K2Vector<WideString>{WideString("kept")}));
    EXPECT_EQ(rules, (K2Vector<WideString>{WideString("kept too")}));
    // Only an address to recognise is needed. The pointer made from it is compared and never
    // followed, so the mismatched type does no harm.
    int32 somewhere = 0;
    auto* const left = reinterpret_cast<ITBRecordSetsPersistData*>(&somewhere);
    ITBRecordSetsPersistData* data = left;
    suite->QuerySelectedRecordSetsPersistData(&data);
    EXPECT_EQ(data, left);
}

TEST_F(TBRulesSuiteASBTest, AnActionStopsAtTheFirstFailureWhichIsTheGlobalErrorCode)
{
    InterfacePtr<ITBRulesSuite> suite(Recording());
    ASSERT_TRUE(suite);
    IDataBase* db = fDocument.GetDataBase();
    UIDRef object(db, UID(7));
    for (const Action& action : Actions(UIDRef(db, UID(42)), object)) {
        gLog.clear();
        gAnswers[0] = kSuccess;
        // Only the suite asked first fails. The log must then hold its single entry, although the
        // other suite would have succeeded.
        gAnswers[1] = 0x53500;
        EXPECT_EQ(action.fCall(suite.get()), 0x53500) << action.fName;
        EXPECT_EQ(gLog, (std::vector<std::string>{std::string("1 ") + action.fName})) << "the first is not asked";
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 0x53500) << action.fName;

        gLog.clear();
        // The global code still holds 0x53500 from the call above, so this half also shows that a
        // walk which succeeds sets it back to kSuccess. With no suites to ask, the code is left
        // alone.
        gAnswers[1] = kSuccess;
        EXPECT_EQ(action.fCall(suite.get()), kSuccess) << action.fName;
        EXPECT_EQ(gLog, (std::vector<std::string>{std::string("1 ") + action.fName, std::string("0 ") + action.fName}));
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess) << action.fName;
    }
    // Traced for GetOneBlackBoxData: UID 7 becomes 101 in the failing pass, then 101 and finally
    // 100 in the successful one.
    EXPECT_EQ(object, UIDRef(db, UID(100))) << "the caller's reference, written by each suite, the first last";
}

TEST_F(TBRulesSuiteASBTest, ATestAnswersTheFirstTrueAndAQueryGoesToEverySuite)
{
    InterfacePtr<ITBRulesSuite> suite(Recording());
    ASSERT_TRUE(suite);
    for (const CanTest& test : kTests) {
        gLog.clear();
        gCan[0] = gCan[1] = kFalse;
        EXPECT_FALSE((suite.get()->*test.fCall)()) << test.fName;
        // With both answering false there is no early end, so both suites are asked.
        EXPECT_EQ(gLog.size(), 2u) << test.fName;
        // Now only the suite asked last says true, so the walk has to go past a false to find it.
        gCan[0] = kTrue;
        EXPECT_TRUE((suite.get()->*test.fCall)()) << test.fName;
        gLog.clear();
        // Both would say true here, and the log shows that the second suite's answer was enough.
        gCan[1] = kTrue;
        EXPECT_TRUE((suite.get()->*test.fCall)()) << test.fName;
        EXPECT_EQ(gLog, (std::vector<std::string>{std::string("1 ") + test.fName})) << "the first true ends it";
    }

    gLog.clear();
    // One list starts with an entry and the other empty. The first must come back as "kept", "1",
    // "0": the old entry in front, then the suites in the order asked.
    K2Vector<WideString> sets{WideString("kept")}, rules;
    suite->GetSelectedRuleSets(sets);
    suite->GetSelectedRules(rules);
    EXPECT_EQ(sets, (K2Vector<WideString>{WideString("kept"), WideString("1"), WideString("0")}))
        << "neither emptied nor copied on the way";
    EXPECT_EQ(rules, (K2Vector<WideString>{WideString("1"), WideString("0")}));
    // Stays null throughout because the recorders never write it, hence "nil" in both entries.
    ITBRecordSetsPersistData* data = nullptr;
    suite->QuerySelectedRecordSetsPersistData(&data);
    EXPECT_EQ(gLog, (std::vector<std::string>{"1 GetSelectedRuleSets", "0 GetSelectedRuleSets", "1 GetSelectedRules",
                                              "0 GetSelectedRules", "1 QuerySelectedRecordSetsPersistData nil",
                                              "0 QuerySelectedRecordSetsPersistData nil"}));
}

}  // namespace
