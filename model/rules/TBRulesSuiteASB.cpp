/*
 * Passes each rules operation from the abstract selection on to the concrete suites that serve it.
 * A method wraps the ITBRulesSuite member of its own name, together with its arguments, in a
 * functor, and a host template runs that functor on the suites. Which template is used depends on
 * the kind of call, so a new method has to follow its kind: test, action or query. Actions take
 * the detour through ProcessEach, which settles the case of no suite before the host sees it.
 */
#include "TBRulesSuiteASB.h"

#include "objectmodel/InterfaceFactory.h"
#include "selection/SelectionSuiteTemplates.h"

namespace {

// The interface id by which the templates find the suites; it has to belong to ITBRulesSuite,
// whose members the functors call.
constexpr PMIID kTBSuiteIID = IID_ITBRULESSUITE;

}  // namespace

template <class Functor>
ErrorCode TBRulesSuiteASB::ProcessEach(const Functor& call) const
{
    // The host's Process answers a failure for an empty selection; the rules' callers take
    // "nothing to do" for success.
    if (SelectionSuiteForwarding::GetConcreteSuites(this, kTBSuiteIID).empty()) return kSuccess;
    // From one suite upwards the host's result is passed on unchanged.
    return Process(call, this, kTBSuiteIID);
}

// One concrete suite saying yes is enough, so a yes does not promise that every suite of the
// selection can act.
bool16 TBRulesSuiteASB::CanCreateNewRuleFromSelection() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanCreateNewRuleFromSelection), this, kTBSuiteIID);
}

ErrorCode TBRulesSuiteASB::CreateNewRuleFromSelection() const
{
    return ProcessEach(make_functor(&ITBRulesSuite::CreateNewRuleFromSelection));
}

bool16 TBRulesSuiteASB::CanPlaceDataUsingRules() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanPlaceDataUsingRules), this, kTBSuiteIID);
}

// Success can also mean that no suite was there and nothing was placed; CanPlaceDataUsingRules
// tells the two apart.
ErrorCode TBRulesSuiteASB::PlaceDataUsingRules(const UIDRef& view, ITBProductGroupWrapper* wrapper) const
{
    return ProcessEach(make_functor(&ITBRulesSuite::PlaceDataUsingRules, view, wrapper));
}

bool16 TBRulesSuiteASB::CanApplyRuleSet() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanApplyRuleSet), this, kTBSuiteIID);
}

ErrorCode TBRulesSuiteASB::ApplyRuleSet(const WideString& ruleSet) const
{
    return ProcessEach(make_functor(&ITBRulesSuite::ApplyRuleSet, ruleSet));
}

bool16 TBRulesSuiteASB::CanApplyRule() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanApplyRule), this, kTBSuiteIID);
}

ErrorCode TBRulesSuiteASB::ApplyRule(const WideString& rule) const
{
    return ProcessEach(make_functor(&ITBRulesSuite::ApplyRule, rule));
}

bool16 TBRulesSuiteASB::CanDetachRuleSet() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanDetachRuleSet), this, kTBSuiteIID);
}

ErrorCode TBRulesSuiteASB::DetachRuleSet() const
{
    return ProcessEach(make_functor(&ITBRulesSuite::DetachRuleSet));
}

bool16 TBRulesSuiteASB::CanDetachRule() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanDetachRule), this, kTBSuiteIID);
}

ErrorCode TBRulesSuiteASB::DetachRule() const
{
    return ProcessEach(make_functor(&ITBRulesSuite::DetachRule));
}

bool16 TBRulesSuiteASB::CanGetSelectedRuleSets() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanGetSelectedRuleSets), this, kTBSuiteIID);
}

// The suites write into the caller's own list. The layout suite clears it before filling it, but
// with no concrete suite nothing touches it and it keeps what it held.
void TBRulesSuiteASB::GetSelectedRuleSets(K2Vector<WideString>& ruleSets) const
{
    CallEach(make_functor(&ITBRulesSuite::GetSelectedRuleSets, ruleSets), this, kTBSuiteIID);
}

bool16 TBRulesSuiteASB::CanGetSelectedRules() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanGetSelectedRules), this, kTBSuiteIID);
}

void TBRulesSuiteASB::GetSelectedRules(K2Vector<WideString>& rules) const
{
    CallEach(make_functor(&ITBRulesSuite::GetSelectedRules, rules), this, kTBSuiteIID);
}

// A test without an action of its own in this suite.
bool16 TBRulesSuiteASB::CanInspectRule() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanInspectRule), this, kTBSuiteIID);
}

bool16 TBRulesSuiteASB::CanPutRulesBack() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanPutRulesBack), this, kTBSuiteIID);
}

ErrorCode TBRulesSuiteASB::PutRulesBack() const
{
    return ProcessEach(make_functor(&ITBRulesSuite::PutRulesBack));
}

bool16 TBRulesSuiteASB::CanUpdateSelectedRules() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanUpdateSelectedRules), this, kTBSuiteIID);
}

ErrorCode TBRulesSuiteASB::UpdateSelectedRules() const
{
    return ProcessEach(make_functor(&ITBRulesSuite::UpdateSelectedRules));
}

bool16 TBRulesSuiteASB::CanGetOneBlackBoxData() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanGetOneBlackBoxData), this, kTBSuiteIID);
}

// With no concrete suite this succeeds and leaves the object as it was passed in, so success alone
// does not prove that a frame was found.
ErrorCode TBRulesSuiteASB::GetOneBlackBoxData(UIDRef& object) const
{
    return ProcessEach(make_functor(&ITBRulesSuite::GetOneBlackBoxData, object));
}

bool16 TBRulesSuiteASB::CanQuerySelectedRecordSetsPersistData() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanQuerySelectedRecordSetsPersistData), this, kTBSuiteIID);
}

// Only a concrete suite writes the pointer; a caller should set it to null beforehand.
void TBRulesSuiteASB::QuerySelectedRecordSetsPersistData(ITBRecordSetsPersistData** data) const
{
    CallEach(make_functor(&ITBRulesSuite::QuerySelectedRecordSetsPersistData, data), this, kTBSuiteIID);
}

bool16 TBRulesSuiteASB::CanLockRules() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanLockRules), this, kTBSuiteIID);
}

ErrorCode TBRulesSuiteASB::LockRules() const
{
    return ProcessEach(make_functor(&ITBRulesSuite::LockRules));
}

bool16 TBRulesSuiteASB::CanUnlockRules() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanUnlockRules), this, kTBSuiteIID);
}

ErrorCode TBRulesSuiteASB::UnlockRules() const
{
    return ProcessEach(make_functor(&ITBRulesSuite::UnlockRules));
}

bool16 TBRulesSuiteASB::CanMarkForUpdate() const
{
    return AnyCSBSupports(make_functor(&ITBRulesSuite::CanMarkForUpdate), this, kTBSuiteIID);
}

ErrorCode TBRulesSuiteASB::MarkForUpdate() const
{
    return ProcessEach(make_functor(&ITBRulesSuite::MarkForUpdate));
}

bool16 TBRulesSuiteASB::CanUpdatePlacedRules() const
{
    return kFalse;
}

// Fails even with no concrete suite, unlike the actions that go through ProcessEach.
ErrorCode TBRulesSuiteASB::UpdatePlacedRules() const
{
    return kFailure;
}

REGISTER_IMPLEMENTATION(TBRulesSuiteASB, kTBRulesSuiteASBImpl)
