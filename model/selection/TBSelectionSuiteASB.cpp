#include "TBSelectionSuiteASB.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "selection/SelectionSuiteTemplates.h"

// Every call names the interface ID itself: the concrete suites are found by it.
namespace {

constexpr PMIID kTBSuiteIID = IID_ITBSELECTIONSUITE;

}  // namespace

ErrorCode TBSelectionSuiteASB::InsertFormattingRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper,
                                                    PMString& errorText) const
{
    return Process(make_functor(&ITBSelectionSuite::InsertFormattingRule, rule, wrapper, errorText), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanInsertProduct() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanInsertProduct), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::InsertProduct(ITBProject* project, ITBRecord* record, ITBField* field,
                                             const PMString& content, PMString& errorText) const
{
    return Process(make_functor(&ITBSelectionSuite::InsertProduct, project, record, field, content, errorText), this,
                   kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanInsertIntoTable() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanInsertIntoTable), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::InsertIntoTable(ITBProductGroupWrapper* wrapper, PMString& errorText) const
{
    return Process(make_functor(&ITBSelectionSuite::InsertIntoTable, wrapper, errorText), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanInsertTable() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanInsertTable), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::InsertTable(ITBProductGroupWrapper* wrapper, int16 withHeadings,
                                           PMString& errorText) const
{
    return Process(make_functor(&ITBSelectionSuite::InsertTable, wrapper, withHeadings, errorText), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::InsertTabularData(ITBTabularData* data) const
{
    return Process(make_functor(&ITBSelectionSuite::InsertTabularData, data), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanInsertFieldSpecifier() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanInsertFieldSpecifier), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::InsertFieldSpecifier(ITBFieldDefinition* definition) const
{
    return Process(make_functor(&ITBSelectionSuite::InsertFieldSpecifier, definition), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanPopulatePageItems() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanPopulatePageItems), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::NewPopulatePageItems(const UIDRef& target, ITBProductGroupWrapper* wrapper)
{
    return Process(make_functor(&ITBSelectionSuite::NewPopulatePageItems, target, wrapper), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::GetFieldSpecifierType(eSpecifierType& type) const
{
    // A question, asked as menus are built: a selection that holds no specifier must not leave
    // a failure behind for the user's next command to trip over.
    const GlobalErrorStatePreserver unchanged;
    return Process(make_functor(&ITBSelectionSuite::GetFieldSpecifierType, type), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::MarkupAsField(ITBProductGroupWrapper* wrapper, int16 firstCellOnly) const
{
    return Process(make_functor(&ITBSelectionSuite::MarkupAsField, wrapper, firstCellOnly), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanAutoPickup() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanAutoPickup), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::AutoPickup(ITBProject* project, const PMString& pickupText1, const PMString& pickupText2,
                                          int16 flag) const
{
    return Process(make_functor(&ITBSelectionSuite::AutoPickup, project, pickupText1, pickupText2, flag), this,
                   kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::AutoPickupPrototype(PMString& prototype) const
{
    return Process(make_functor(&ITBSelectionSuite::AutoPickupPrototype, prototype), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::GetSelectedText(PMString& text, InDesign::TextRange* range) const
{
    return Process(make_functor(&ITBSelectionSuite::GetSelectedText, text, range), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::GetMarkerAttribute(int16& type, PMString& projectName, PMString& key,
                                                  PMString& fieldName) const
{
    return Process(make_functor(&ITBSelectionSuite::GetMarkerAttribute, type, projectName, key, fieldName), this,
                   kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::SetMarkerAttribute(int16 type, const PMString& projectName, const PMString& key,
                                                  const PMString& fieldName) const
{
    return Process(make_functor(&ITBSelectionSuite::SetMarkerAttribute, type, projectName, key, fieldName), this,
                   kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanCopyAndRepeat() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanCopyAndRepeat), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::CopyAndRepeat(ITBProductGroupWrapper* wrapper) const
{
    return Process(make_functor(&ITBSelectionSuite::CopyAndRepeat, wrapper), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanGetSelectedFields() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanGetSelectedFields), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::GetSelectedFields(const PMString& projectName,
                                                 K2Vector<TBProjectProductField>& fields) const
{
    return Process(
        make_functor(
            static_cast<ErrorCode (ITBSelectionSuite::*)(const PMString&, K2Vector<TBProjectProductField>&) const>(
                &ITBSelectionSuite::GetSelectedFields),
            projectName, fields),
        this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::GetSelectedFields(K2Vector<TBProjectProductFieldString>& fields) const
{
    return Process(
        make_functor(static_cast<ErrorCode (ITBSelectionSuite::*)(K2Vector<TBProjectProductFieldString>&) const>(
                         &ITBSelectionSuite::GetSelectedFields),
                     fields),
        this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::ExportToIDMS(int16 flag) const
{
    return Process(make_functor(&ITBSelectionSuite::ExportToIDMS, flag), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanSelectTextBetweenMarkers() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanSelectTextBetweenMarkers), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::SelectTextBetweenMarkers() const
{
    return Process(make_functor(&ITBSelectionSuite::SelectTextBetweenMarkers), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::HasRuleOrRuleSetBoxes() const
{
    return Process(make_functor(&ITBSelectionSuite::HasRuleOrRuleSetBoxes), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanGetFieldData() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanGetFieldData), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::GetFieldData(TBRuleFieldData& data, PMString& projectName, PMString& key,
                                            PMString& fieldName, InDesign::TextRange& range) const
{
    return Process(make_functor(&ITBSelectionSuite::GetFieldData, data, projectName, key, fieldName, range), this,
                   kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanSetFieldData() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanSetFieldData), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::SetFieldData(const TBRuleFieldData& data) const
{
    return Process(make_functor(&ITBSelectionSuite::SetFieldData, data), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::SelectRelated() const
{
    return Process(make_functor(&ITBSelectionSuite::SelectRelated), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanGetVersions() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanGetVersions), this, kTBSuiteIID);
}

void TBSelectionSuiteASB::GetVersions(K2Vector<PMString>& names, K2Vector<int16>* states, int16& count) const
{
    CallEach(make_functor(&ITBSelectionSuite::GetVersions, names, states, count), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::CreateVersion(const PMString& name) const
{
    return Process(make_functor(&ITBSelectionSuite::CreateVersion, name), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::AddRemoveVersion(const PMString& name, int16 add) const
{
    return Process(make_functor(&ITBSelectionSuite::AddRemoveVersion, name, add), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanSelectRelatedVersion() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanSelectRelatedVersion), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::SelectRelatedVersion() const
{
    return Process(make_functor(&ITBSelectionSuite::SelectRelatedVersion), this, kTBSuiteIID);
}

bool16 TBSelectionSuiteASB::CanGetSelectedFrames() const
{
    return AnyCSBSupports(make_functor(&ITBSelectionSuite::CanGetSelectedFrames), this, kTBSuiteIID);
}

ErrorCode TBSelectionSuiteASB::GetSelectedFrames(UIDList& frames) const
{
    return Process(make_functor(&ITBSelectionSuite::GetSelectedFrames, frames), this, kTBSuiteIID);
}

REGISTER_IMPLEMENTATION(TBSelectionSuiteASB, kTBSelectionSuiteASBImpl)
