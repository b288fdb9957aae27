// The writing half of the page-number processor: page lists, group collation, position
// fields in the document's units, and clearing page-number fields.

#include "TBUpdatePageNumbersTagProcessor.h"

#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRecordListOrganizer.h"
#include "TBID.h"
#include "TBProjectRecordHelper.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/InterfacePtr.h"
#include "services/IMeasurementSystem.h"
#include "services/IUnitOfMeasure.h"
#include "services/IUnitOfMeasureSettings.h"
#include "session/ISession.h"

#include <algorithm>

namespace {

// The write itself does not look at what the field holds. The callers compare first, so a field
// whose text would stay the same is neither rewritten nor marked as updated.
void WriteContent(ITBField* field, const PMString& text)
{
    field->SetContent(text, ITBField::kContentSourceRelatedFields, nullptr);
    field->SetUpdatedByUser(kTrue);
}

// Accepts ASCII digits only, which is what makes the subtraction of u'0' in the page parser valid.
// Digits of other scripts stay part of the prefix.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

void TBUpdatePageNumbersTagProcessor::GetPrefixAndPageNumber(const PMString& page, PMString& prefix, int32& number)
{
    const std::u16string& units = page.Units();
    size_t digits = units.size();
    while (digits > 0 && IsDigit(units[digits - 1])) --digits;
    number = 0;
    // A page without trailing digits becomes its own prefix. Callers rely on this: prefix equal to
    // page means the page has no number. An empty string goes on below and gives an empty prefix
    // and 0.
    if (digits == units.size() && !units.empty()) {
        prefix = page;
        return;
    }
    prefix = PMString(std::u16string_view(units).substr(0, digits));
    // Leading zeros do not survive: "B07" goes through 0 and then 7, so it yields the same prefix
    // and number as "B7".
    for (size_t i = digits; i < units.size(); ++i) number = number * 10 + (units[i] - u'0');
}

// Orders by prefix first and then by numeric value, so "A2" comes before "A10", which plain text
// order would reverse. Pages such as "7" and "07" count as equal here, although their strings
// differ.
bool TBUpdatePageNumbersTagProcessor::CompPageNumberStringOrder::operator()(const PMString& a,
                                                                          const PMString& b) const
{
    PMString prefixA, prefixB;
    int32 numberA = 0, numberB = 0;
    GetPrefixAndPageNumber(a, prefixA, numberA);
    GetPrefixAndPageNumber(b, prefixB, numberB);
    const int32 order = prefixA.Compare(kTrue, prefixB);
    if (order != 0) return order < 0;
    return numberA < numberB;
}

// Collected pages stand in the order the walk met them. Taking the first or last page and
// collapsing runs both need them sorted, so this has to come before either.
void TBUpdatePageNumbersTagProcessor::TBFieldInstance::SortPages()
{
    std::sort(fPages.begin(), fPages.end(), CompPageNumberStringOrder());
}

// Expects sorted pages, because a run is only seen between neighbours: "5","4" stays "5,4". A
// sorted "A1","A2","B3" gives "A1-A2,B3". An empty list gives an empty string, and the result is
// kTrue in every case.
bool16 TBUpdatePageNumbersTagProcessor::GetPageListAsString(const K2Vector<PMString>& pages, PMString& out,
                                                            bool16 collapseRanges)
{
    out.clear();
    for (size_t at = 0; at < pages.size();) {
        if (!out.empty()) out.Append(",");
        out.Append(pages[at]);
        PMString prefix;
        int32 number = 0;
        GetPrefixAndPageNumber(pages[at], prefix, number);
        // Without this test "A" (prefix "A", number 0) followed by "A1" would count as consecutive
        // and be joined into a range.
        const bool numbered = !(prefix == pages[at]);
        size_t last = at;
        while (collapseRanges && numbered && last + 1 < pages.size()) {
            PMString nextPrefix;
            int32 next = 0;
            GetPrefixAndPageNumber(pages[last + 1], nextPrefix, next);
            // A repeated page ends the run, because its number is not one higher: "4","4","5"
            // gives "4,4-5".
            if (!(nextPrefix == prefix) || nextPrefix == pages[last + 1] || next != number + 1) break;
            number = next;
            ++last;
        }
        if (last != at) {
            out.Append("-");
            out.Append(pages[last]);
        }
        // Continues behind the last page taken into the run; when nothing was collapsed, last
        // still equals at and this moves on by one page.
        at = last + 1;
    }
    // The list is data, so it must not be treated as a key for interface translation.
    out.SetTranslatable(kFalse);
    return kTrue;
}

// Works down the wrapper tree by calling itself for each child; a null child ends at the first
// check. A project is noted as affected only if one of its fields really held something.
void TBUpdatePageNumbersTagProcessor::ClearPageNumbers(ITBProductGroupWrapper* wrapper)
{
    if (!wrapper || fPageNumberField.empty()) return;
    if (wrapper->GetRecordForField(fPageNumberField)) {
        ITBField* field = wrapper->GetFieldByName(fPageNumberField);
        if (field && !field->GetContent().empty()) {
            WriteContent(field, PMString());
            AddToAffectedProjectsList(wrapper->GetProjectForField(fPageNumberField));
        }
    }
    for (int32 i = 0; i < wrapper->Length(); ++i) ClearPageNumbers(wrapper->GetByIndex(static_cast<uint32>(i)));
}

// Goes through all records of each named data source, whether or not a walk met them. A source
// that cannot be initialised or has no record list is skipped, and the others are still cleared.
// Unlike the wrapper form, it notes the project as affected even when every field was already
// empty.
void TBUpdatePageNumbersTagProcessor::ClearPageNumbers(const K2Vector<PMString>& dataSourceNames)
{
    if (fPageNumberField.empty()) return;
    for (const PMString& name : dataSourceNames) {
        TBProjectRecordHelper helper;
        if (!helper.Initialise(name)) continue;
        InterfacePtr<ITBRecordList> records(helper.GetProject(), IID_ITBRECORDLIST);
        if (!records) continue;
        for (int32 i = 0; i < records->Length(); ++i) {
            ITBField* field = records->GetAt(i) ? records->GetAt(i)->GetFieldByName(fPageNumberField) : nullptr;
            if (field && !field->GetContent().empty()) WriteContent(field, PMString());
        }
        AddToAffectedProjectsList(helper.GetProject());
    }
}

void TBUpdatePageNumbersTagProcessor::ClearBeforeWriting()
{
    if (fCleared) return;
    // Set before any clearing, so a second populate call on the same processor does not wipe the
    // lists that the first one wrote.
    fCleared = kTrue;
    // The wrapper form always starts from empty lists: its records are the ones the run is
    // about. The names form does so when empty lists may be written.
    if (fClearWrapper) ClearPageNumbers(fClearWrapper);
    if (fAllowUpdateWithEmpty && !fClearNames.empty()) ClearPageNumbers(fClearNames);
}

void TBUpdatePageNumbersTagProcessor::PopulatePageNumberFields()
{
    const int32 affectedBefore = fAffectedProjects.Length();
    // Has to precede the writing loop: that loop compares each new list with the field's current
    // content, and clearing afterwards would erase the lists just written.
    ClearBeforeWriting();
    if (fInstances.empty()) {
        // Cleared fields show their new content too.
        if (fAffectedProjects.Length() != affectedBefore) RecreateFormattedContentForAffectedProjects();
        return;
    }
    // Collation comes before the choice of occurrence, so first and last mean the first and last
    // page of the whole group.
    if (fCollateInGroups) CollatePageNumbersInGroup();
    // In this one field every page is spelled out: 4, 5 and 6 become "4,5,6", where other fields
    // get "4-6".
    const bool16 collapseRanges = fPageNumberField == PMString("ProviderPages") ? kFalse : kTrue;
    for (Instance& pair : fInstances) {
        TBFieldInstance& instance = pair.second;
        instance.SortPages();
        ITBField* field = pair.first->GetFieldByName(fPageNumberField);
        if (!field || !field->GetFieldDefinition()) continue;
        PMString text;
        if (!instance.fPages.empty()) {
            K2Vector<PMString> selected;
            // With pages 4, 5, 6 and 9, the first occurrence writes "4", the last writes "9", and
            // any other setting writes "4-6,9".
            if (fOccurrence == ITBTagUtils::kFirstOccurrence)
                selected.push_back(instance.fPages.front());
            else if (fOccurrence == ITBTagUtils::kLastOccurrence)
                selected.push_back(instance.fPages.back());
            else
                selected = instance.fPages;
            GetPageListAsString(selected, text, collapseRanges);
        }
        if (!(text == field->GetContent()) && (fAllowUpdateWithEmpty || !text.empty())) WriteContent(field, text);
    }
    RecreateFormattedContentForAffectedProjects();
}

// Gives the records of a group the pages of the whole group, using the grouping criteria of the
// view in fView. If the view or its project lacks what is needed, it returns without changes and
// each record keeps its own pages.
void TBUpdatePageNumbersTagProcessor::CollatePageNumbersInGroup()
{
    InterfacePtr<ITBDSVGroupOptions> groups(fView, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ITBDSVUtils> viewUtils(fView, IID_ITBDSVUTILS);
    if (!groups || !viewUtils) return;
    InterfacePtr<ITBProject> project(viewUtils->QueryProject());
    InterfacePtr<ITBRecordList> sorted(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBRecordListOrganizer> organizer(sorted, IID_ITBRECORDLISTORGANIZER);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !sorted || !organizer || !records) return;
    // Sorting works on a separate list, so the project's own record list keeps its order.
    sorted->Copy(records, kFalse);
    ITBRecordListOrganizer::GroupList groupList;
    organizer->SortByGroupConfiguration(groups->GetCriteriaList(), ITBRecordListOrganizer::SortCriteriaList(),
                                        definitions);
    organizer->GetGroupList(groups->GetCriteriaList(), groupList, definitions);
    for (const TBRecordListGroup& group : groupList) PopulateGroupWithPageNumbers(group.fBegin, group.fEnd, project);
}

void TBUpdatePageNumbersTagProcessor::PopulateGroupWithPageNumbers(ITBRecord* const* first, ITBRecord* const* last,
                                                                   ITBProject* project)
{
    K2Vector<PMString> pages;
    // The union must be complete before any record receives it, hence two loops. With one record
    // on page 4 and another on page 6, both end up with 4 and 6.
    for (ITBRecord* const* at = first; at != last; ++at) CollectPageNumbersForRecord(*at, pages);
    const PMString projectName = project->GetProjectName();
    for (ITBRecord* const* at = first; at != last; ++at) {
        // In a filtered update, records outside the wrapper still contribute their pages to the
        // group above, but do not receive the combined list.
        if (IsFilteredUpdate() && !IsFieldInWrapper(projectName, (*at)->GetUniqueIdentifier(), fPageNumberField))
            continue;
        UpatePageNumbersForRecord(*at, pages);
    }
}

void TBUpdatePageNumbersTagProcessor::CollectPageNumbersForRecord(ITBRecord* record, K2Vector<PMString>& pages) const
{
    const auto at = std::lower_bound(fInstances.begin(), fInstances.end(), record,
                                     [](const Instance& pair, ITBRecord* key) { return pair.first < key; });
    if (at == fInstances.end() || at->first != record) return;
    // Keeps the pages unique across the group; a duplicate would otherwise appear twice in the
    // written list and break up a range.
    for (const PMString& page : at->second.fPages)
        if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
}

void TBUpdatePageNumbersTagProcessor::UpatePageNumbersForRecord(ITBRecord* record, const K2Vector<PMString>& pages)
{
    TBFieldInstance* instance = FindInstance(record);
    // A group member without an instance gets none here, so it does not take over the group's
    // pages.
    if (!instance) return;
    instance->fPages = pages;
    instance->SortPages();
}

void TBUpdatePageNumbersTagProcessor::PopulatePagePositionFields(const UIDRef& document)
{
    if (fInstances.empty()) return;
    if (fCollateInGroups) CollatePageNumbersInGroup();
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    if (!doc) return;
    InterfacePtr<IUnitOfMeasureSettings> settings(doc->GetDocWorkSpace(), IID_IUNITOFMEASURESETTINGS);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IMeasurementSystem> system(
        session ? static_cast<IMeasurementSystem*>(session->QueryInterface(IID_IMEASUREMENTSYSTEM)) : nullptr);
    // Settings, measurement system and both units are checked before the first write, so a failure
    // here leaves all position fields as they were.
    if (!settings || !system) return;
    const IUnitOfMeasure* horizontal = system->GetUnitOfMeasure(settings->GetXUnit());
    const IUnitOfMeasure* vertical = system->GetUnitOfMeasure(settings->GetYUnit());
    if (!horizontal || !vertical) return;
    for (Instance& pair : fInstances) {
        const TBFieldInstance& instance = pair.second;
        // A box that could not be measured has no position to write: -1 would read as one.
        if (!instance.fMeasured) continue;
        // Horizontal and vertical rulers may use different units, so x and width go through one
        // and y and height through the other.
        const struct {
            const PMString& fName;
            PMReal fValue;
            const IUnitOfMeasure* fUnit;
        } measures[] = {{fXField, instance.fX, horizontal},
                        {fYField, instance.fY, vertical},
                        {fWidthField, instance.fWidth, horizontal},
                        {fHeightField, instance.fHeight, vertical}};
        for (const auto& measure : measures) {
            // An empty name means that this measure is not wanted; the remaining ones are still
            // written.
            if (measure.fName.empty()) continue;
            if (ITBField* field = pair.first->GetFieldByName(measure.fName); field)
                UpdateField(field, measure.fValue, measure.fUnit);
        }
    }
    RecreateFormattedContentForAffectedProjects();
}

// The measures arrive in points and are converted first: 72 points become 1 where the ruler unit
// is inches. The comparison is made on the formatted text, so a shift too small to show in it
// causes no write. The unit must not be null, which the caller has checked.
void TBUpdatePageNumbersTagProcessor::UpdateField(ITBField* field, const PMReal& value, const IUnitOfMeasure* unit)
{
    PMString text;
    unit->UnitsToString(unit->PointsToUnits(value), text);
    if (!(text == field->GetContent())) WriteContent(field, text);
}

void TBUpdatePageNumbersTagProcessor::RecreateFormattedContentForAffectedProjects()
{
    // The list is not emptied here, so a later populate call on the same processor refreshes these
    // projects again.
    for (ITBProject* project : fAffectedProjects) project->RecreateFormattedContent(kFalse);
}
