/*
 * Binds an ITBUpdateSuite member function and its arguments into a functor for each operation,
 * which the host's template then calls on the suites it finds under one interface ID. Tests come
 * back as a single yes or no, actions as a single ErrorCode.
 */
#include "TBUpdateSuiteASB.h"

#include "objectmodel/InterfaceFactory.h"
#include "selection/SelectionSuiteTemplates.h"

namespace {

// The functors call members of ITBUpdateSuite, so the suites must be looked up under that
// interface's ID and no other.
constexpr PMIID kTBSuiteIID = IID_ITBUPDATESUITE;

}  // namespace

bool16 TBUpdateSuiteASB::CanUpdate() const
{
    // One supporting suite is enough: in a mixed selection this is true even where another suite
    // answers false.
    return AnyCSBSupports(make_functor(&ITBUpdateSuite::CanUpdate), this, kTBSuiteIID);
}

ErrorCode TBUpdateSuiteASB::Update(const K2Vector<PMString>& fieldNames, eApplyPaginationRulesPrefs paginationRules,
                                   eApplyFormattingRulesPrefs formattingRules, bool16 showSummary) const
{
    return Process(make_functor(&ITBUpdateSuite::Update, fieldNames, paginationRules, formattingRules, showSummary),
                   this, kTBSuiteIID);
}

bool16 TBUpdateSuiteASB::CanUpdatePanel() const
{
    return AnyCSBSupports(make_functor(&ITBUpdateSuite::CanUpdatePanel), this, kTBSuiteIID);
}

ErrorCode TBUpdateSuiteASB::UpdatePanel(K2Vector<PMString>& fieldNames) const
{
    // The list is bound as non-const, so a suite's changes to it reach the caller.
    return Process(make_functor(&ITBUpdateSuite::UpdatePanel, fieldNames), this, kTBSuiteIID);
}

bool16 TBUpdateSuiteASB::CanDoVessamarkUpdate() const
{
    return AnyCSBSupports(make_functor(&ITBUpdateSuite::CanDoVessamarkUpdate), this, kTBSuiteIID);
}

ErrorCode TBUpdateSuiteASB::DoVessamarkPriceUpdate() const
{
    return Process(make_functor(&ITBUpdateSuite::DoVessamarkPriceUpdate), this, kTBSuiteIID);
}

// This action has no test of its own here: a concrete suite that keeps TBUpdateSuiteCSB's default
// answers kFailure.
ErrorCode TBUpdateSuiteASB::DoTorvickPickup(const PMString& firstLanguage, const PMString& secondLanguage) const
{
    return Process(make_functor(&ITBUpdateSuite::DoTorvickPickup, firstLanguage, secondLanguage), this, kTBSuiteIID);
}

bool16 TBUpdateSuiteASB::CanDoCellSelectionPickup() const
{
    return AnyCSBSupports(make_functor(&ITBUpdateSuite::CanDoCellSelectionPickup), this, kTBSuiteIID);
}

ErrorCode TBUpdateSuiteASB::DoCellSelectionPickup(ITBProject* project, const PMString& fieldNames,
                                                  const PMString& lookupFieldName, bool16 deleteSurroundingText,
                                                  const PMString& prefix, const PMString& suffix,
                                                  eCellSelectionAffectType mode) const
{
    // Arguments are bound by position, and four of them are PMStrings: two swapped, such as prefix
    // and suffix, would still compile.
    return Process(make_functor(&ITBUpdateSuite::DoCellSelectionPickup, project, fieldNames, lookupFieldName,
                                deleteSurroundingText, prefix, suffix, mode),
                   this, kTBSuiteIID);
}

ErrorCode TBUpdateSuiteASB::DownloadImages(int16 flag) const
{
    return Process(make_functor(&ITBUpdateSuite::DownloadImages, flag), this, kTBSuiteIID);
}

REGISTER_IMPLEMENTATION(TBUpdateSuiteASB, kTBUpdateSuiteASBImpl)
