/*
 * Answers questions that span the workspace's views, compares fields with filter values, parses
 * sort and group strings and opens filtered panels. View lookups mostly run through ForEachView,
 * which walks the workspace's list in order until the visitor returns true. FieldMatches picks a
 * comparison by field type and goes on to the text comparison when that one gives kAsText. The
 * criteria functions cut a string with GetEscapedItem and take each item's direction from its
 * first character.
 */
#include "TBDSVUtilities.h"

#include "ITBCommands.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVBossList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductPopulation.h"
#include "ITBTableController.h"
#include "ITBVersionData.h"
#include "TBError.h"
#include "TBIdleTaskManager.h"
#include "TBTableSelection.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBTextOptions.h"
#include "ITBRegExUtils.h"
#include "ITBProject.h"
#include "ITBTabularData.h"
#include "TBID.h"
#include "base/PMReal.h"
#include "base/UID.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "base/WideString.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/IStringData.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"

#include <memory>
#include <vector>

#include <cmath>
#include <optional>

REGISTER_IMPLEMENTATION(TBDSVUtilities, kTBDSVUtilitiesImpl)

namespace {

// An absolute tolerance, not scaled to the size of the numbers: 0.1 + 0.2 and 0.3 differ by far
// less than this and count as equal.
constexpr double kTolerance = 1e-8;
// Keeps the low seven bits of an operand, so 0x83 is compared as 3.
constexpr int32 kUtilitiesOperandBits = 0x7F;

// kAsText is not an answer: it tells FieldMatches that the typed comparison has none and that
// CompareText must decide.
enum class Outcome { kMatch, kNoMatch, kAsText };

Outcome Answer(bool matches)
{
    return matches ? Outcome::kMatch : Outcome::kNoMatch;
}

// Operands 0 to 5 on two numbers; kAsText for the others.
Outcome CompareNumbers(int32 operand, double a, double b)
{
    // A difference within the tolerance counts as equality in all six tests, so that they agree
    // with each other: 5.000000001 against 5 is not greater, but it is greater or equal, and
    // equal.
    switch (operand) {
        case ITBDSVFilter::kGreaterThan:
            return Answer(a > b + kTolerance);
        case ITBDSVFilter::kGreaterThanEquals:
            return Answer(a >= b - kTolerance);
        case ITBDSVFilter::kLessThan:
            return Answer(a < b - kTolerance);
        case ITBDSVFilter::kLessThanEquals:
            return Answer(a <= b + kTolerance);
        case ITBDSVFilter::kNotEquals:
            // With NaN on either side the inner comparison is false, so not-equals matches while
            // the other five tests do not.
            return Answer(!(std::fabs(a - b) < kTolerance));
        case ITBDSVFilter::kEquals:
            return Answer(std::fabs(a - b) < kTolerance);
        default:
            return Outcome::kAsText;
    }
}

bool IsEmptinessTest(int32 operand)
{
    return operand == ITBDSVFilter::kIsEmpty || operand == ITBDSVFilter::kIsNotEmpty;
}

Outcome CompareDates(ITBField* field, int32 operand, const PMString& value)
{
    const PMString& content = field->GetFormattedContent();
    // Decided on the formatted text before any conversion. Both sides of the comparison are truth
    // values: empty content matches kIsEmpty and fails kIsNotEmpty, other content the reverse.
    if (IsEmptinessTest(operand)) return Answer(content.empty() == (operand == ITBDSVFilter::kIsEmpty));
    // Relies on kEquals having the highest value of the six number operands; larger ones go to the
    // text comparison without the cost of two conversions.
    if (operand > ITBDSVFilter::kEquals) return Outcome::kAsText;
    // Content and filter value go through the same field's conversion, which puts both on one
    // scale.
    return CompareNumbers(operand, ToDouble(field->ConvertFormattedTimeToReal(content)),
                          ToDouble(field->ConvertFormattedTimeToReal(value)));
}

Outcome CompareNumeric(ITBField* field, int32 operand, const PMString& value)
{
    if (IsEmptinessTest(operand))
        return Answer(field->GetFormattedContent().empty() == (operand == ITBDSVFilter::kIsEmpty));
    bool notANumber = false;
    const double number = value.GetAsDouble(&notANumber);
    // Ends the test whatever the operand is, not-equals included, and does not go on to text. A
    // value of "abc" therefore matches no numeric field, while "12" with a contains operand passes
    // here and is then compared as text.
    if (notANumber) return Outcome::kNoMatch;
    return CompareNumbers(operand, ToDouble(field->GetContentAsReal()), number);
}

Outcome CompareTabular(ITBProject* project, ITBRecord* record, ITBField* field, int32 operand)
{
    if (!project || !record) return Outcome::kAsText;
    int32 status = 0;
    PMString error;
    // The table comes with a reference that is released by hand, so every way out below this line
    // has to release it once. The two counts are copied out before that happens.
    ITBTabularData* table = field->QueryTabularData(project, record, status, error, 1);
    // A table can come back together with an error status, so it is released here too. The field
    // is then judged by its formatted text.
    if (status != 0 || !table) {
        if (table) table->Release();
        return Outcome::kAsText;
    }
    const int32 rows = table->RowCount();
    const int32 columns = table->ColCount();
    table->Release();
    if (operand == ITBDSVFilter::kIsEmpty) return Answer(rows == 0 && columns == 0);
    if (operand == ITBDSVFilter::kIsNotEmpty) return Answer(rows > 0 && columns > 0);
    return Outcome::kAsText;
}

// Whether two texts are equal without regard to case, answered at once when both are plain
// ASCII (most catalogue values are), where lowering copies per record would cost the most;
// no answer for other texts.
std::optional<bool> AsciiEqualIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    bool equal = a.size() == b.size();
    // Goes on to the end of the longer text even after a difference is found, because a later
    // character above 0x7F must still withdraw the answer: "ab" against "abé" differs in length,
    // yet gives no answer. The shorter text is padded with zeros.
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const char16_t x = i < a.size() ? a[i] : 0;
        const char16_t y = i < b.size() ? b[i] : 0;
        if (x > 0x7F || y > 0x7F) return std::nullopt;
        if (equal && lower(x) != lower(y)) equal = false;
    }
    return equal;
}

bool CompareText(const PMString& content, int32 operand, const PMString& value)
{
    if (operand == ITBDSVFilter::kEquals || operand == ITBDSVFilter::kNotEquals) {
        // The condition asks whether there is an answer, not whether the texts are equal, so "no"
        // also returns here. Equality tests that pass on to the lowering below have a character
        // outside ASCII in one of the texts.
        if (const std::optional<bool> equal = AsciiEqualIgnoringCase(content.Units(), value.Units()))
            return operand == ITBDSVFilter::kEquals ? *equal : !*equal;
    }
    if (operand == ITBDSVFilter::kIsEmpty) return content.empty();
    if (operand == ITBDSVFilter::kIsNotEmpty) return !content.empty();
    if (operand == ITBDSVFilter::kRegularExpression) {
        // An empty pattern matches nothing and is never handed to the regular expression search.
        if (value.empty()) return false;
        Utils<ITBRegExUtils> regex;
        if (!regex) return false;
        // A pattern that does not compile is a pattern nothing matches: the user typed it,
        // and the view must go on filling.
        try {
            return regex->RegexSearch_NEW(value, content);
        } catch (...) {
            return false;
        }
    }
    // Lowering works in place, so it is done on copies; the field's content and the filter value
    // stay as they are.
    PMString lowerContent(content);
    PMString lowerValue(value);
    lowerContent.ToLower();
    lowerValue.ToLower();
    switch (operand) {
        case ITBDSVFilter::kNotEquals:
            return lowerContent != lowerValue;
        case ITBDSVFilter::kEquals:
            return lowerContent == lowerValue;
        case ITBDSVFilter::kContains:
            return lowerContent.Contains(lowerValue);
        case ITBDSVFilter::kDoesNotContain:
            return !lowerContent.Contains(lowerValue);
        // An operand not handled above matches no record.
        default:
            return false;
    }
}

// The views of the workspace's list, in order, each with its utilities; views without
// them are passed over.
template <class Visit>
void ForEachView(Visit&& visit)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> list(workspace, IID_ITBDSVBOSSLIST);
    if (!list) return;
    // The length is read again on each turn, so the loop stays within the list if a visitor
    // changes it.
    for (int32 i = 0; i < list->Length(); ++i) {
        const UIDRef view = list->GetByIndex(i);
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        // The visitor borrows the utilities for the length of the call and must take its own
        // reference to keep them. Returning true ends the walk, false goes on to the next view.
        if (utils && visit(view, utils.get())) return;
    }
}

}  // namespace

TBDSVUtilities::TBDSVUtilities(IPMUnknown* boss) : CPMUnknown<ITBDSVUtilities>(boss) {}

PMString TBDSVUtilities::GetUniqueDSVName(const PMString& name) const
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> list(workspace, IID_ITBDSVBOSSLIST);
    PMString candidate(name);
    if (!list) return candidate;
    // A null database in the reference means that no view has the candidate name. With "Stock" and
    // "Stock(1)" taken, the third lookup finds "Stock(2)" free and the loop ends.
    for (int32 n = 1; list->GetByName(candidate).GetDataBase() != nullptr; ++n) {
        // Starts again from the given name, or the numbers would pile up as in "Stock(1)(2)".
        candidate = name;
        candidate.Append("(");
        candidate.AppendNumber(n);
        candidate.Append(")");
    }
    return candidate;
}

void TBDSVUtilities::GetProjectDSVs(const UIDRef& project, UIDList& views) const
{
    // Whatever the caller had in the list is dropped, so no matching view means an empty list.
    views = UIDList(project.GetDataBase());
    // A view names its project; the manager resolves the name, letter case ignored.
    ForEachView([&](const UIDRef& view, ITBDSVUtils* utils) {
        InterfacePtr<ITBProject> shown(utils->QueryProject());
        if (shown && ::GetUIDRef(shown) == project) views.Append(view.GetUID());
        return false;
    });
}

bool16 TBDSVUtilities::FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field,
                                    ITBDSVFilter::eOperand operand, ITBField* other) const
{
    if (!other) return kFalse;
    // The other field takes part through its formatted text only, so it is treated just like a
    // value typed into a filter, and its own type plays no role.
    return FieldMatches(project, record, field, operand, other->GetFormattedContent());
}

bool16 TBDSVUtilities::FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field,
                                    ITBDSVFilter::eOperand operand, const PMString& value) const
{
    if (!field) return kFalse;
    const int32 op = static_cast<int32>(operand) & kUtilitiesOperandBits;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    // A field without a definition is taken as plain text, which leaves the outcome at kAsText and
    // sends it to CompareText.
    const int32 type = definition ? definition->GetType() : ITBFieldDefinition::kAlpha;
    Outcome outcome = Outcome::kAsText;
    if (type == ITBFieldDefinition::kDateTime)
        outcome = CompareDates(field, op, value);
    else if (type == ITBFieldDefinition::kNumeric)
        outcome = CompareNumeric(field, op, value);
    else if (type == ITBFieldDefinition::kTabular)
        outcome = CompareTabular(project, record, field, op);
    if (outcome != Outcome::kAsText) return outcome == Outcome::kMatch ? kTrue : kFalse;
    return CompareText(field->GetFormattedContent(), op, value) ? kTrue : kFalse;
}

namespace {


// The front document's versions model and its data-source project, or nothing.
InterfacePtr<ITBVersionData> QueryFrontVersions(UIDRef& project)
{
    InterfacePtr<IDocument> document(DocumentManager::Get().QueryFrontDocument());
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    ITBProject* source = versions ? versions->GetDataSourceProject() : nullptr;
    // The caller's project is written only when there is a versions model with a data source; on
    // this path it stays untouched.
    if (!source) return InterfacePtr<ITBVersionData>();
    project = ::GetUIDRef(source);
    return versions;
}

// The versions model stands in for a panel selection only when its data loaded without error.
bool16 VersionsReady(ITBVersionData* versions)
{
    versions->LoadDataIfNeeded();
    return versions->IsVersioned() && !versions->GetDataError(nullptr) ? kTrue : kFalse;
}

PMString Translated(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

// The items of a criteria string, prefixes kept.
std::vector<PMString> CriteriaItems(const TBDSVUtilities& service, const PMString& text)
{
    std::vector<PMString> items;
    for (int32 n = 0;; ++n) {
        // GetEscapedItem hands over a new string, which the unique_ptr frees. Its null result is
        // the sole end of this loop.
        std::unique_ptr<PMString> item(service.GetEscapedItem(text, n));
        if (!item) break;
        items.push_back(*item);
    }
    return items;
}

// The item without its direction prefix, its order, and the language of the wrapper's field
// of that name (a wrapper without that field fails the whole string).
struct CriteriaItem {
    PMString fName;
    int16 fOrder = 0;
    InterfacePtr<ILanguage> fLanguage;
};

CriteriaItem ReadItem(const TBDSVUtilities& service, PMString item, ITBProductGroupWrapper* wrapper)
{
    CriteriaItem out;
    // The order is 0 when there is no prefix, and then nothing is cut off: "<Price" gives -1 and
    // "Price", while "Price" gives 0 and stays whole.
    out.fOrder = service.GetSortOrderFromFieldName(item);
    if (out.fOrder != 0) item.Remove(0, 1);
    out.fName = item;
    // Without a wrapper the name is taken unchecked and the language stays null.
    if (!wrapper) return out;
    ITBField* field = wrapper->GetFieldByName(item);
    if (!field) throw TBError(kTBFieldNotFoundErr, item);
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    const PMString language = definition ? definition->GetTextOptions().GetLanguage() : PMString();
    if (!language.IsEmpty()) {
        InterfacePtr<ILanguageList> languages(QuerySessionPreferences<ILanguageList>());
        out.fLanguage = InterfacePtr<ILanguage>(languages ? languages->QueryLanguageByName(language) : nullptr);
    }
    return out;
}

// The first wrapper that `query` gives for a view's panel (one reference), with the view and
// its project; views without a table, factory or project are passed over.
template <class Query>
ITBProductGroupWrapper* QueryFirstViewWrapper(UIDRef& project, UIDRef& view, Query&& query)
{
    ITBProductGroupWrapper* found = nullptr;
    ForEachView([&](const UIDRef& each, ITBDSVUtils* utils) {
        InterfacePtr<ITBTableController> table(utils->QueryTableController());
        InterfacePtr<ITBProductGroupWrapperFactory> factory(table, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        InterfacePtr<ITBProject> shown(utils->QueryProject());
        if (!factory || !shown) return false;
        // The reference that the query returns is passed on to the caller. Project and view are
        // written only once a wrapper is found, so an unsuccessful search leaves both as they
        // were.
        found = query(factory.get());
        if (!found) return false;
        project = ::GetUIDRef(shown);
        view = each;
        return true;
    });
    return found;
}

}  // namespace

void TBDSVUtilities::RebuildDSVsAfterDocFocusChange()
{
    ForEachView([](const UIDRef&, ITBDSVUtils* utils) {
        utils->RespondToDocumentFocusChange();
        return false;
    });
}

void TBDSVUtilities::RebuildAllDSVs(bool16 notify)
{
    ForEachView([](const UIDRef&, ITBDSVUtils* utils) {
        utils->DoUpdates(-1);
        return false;
    });
    // The message follows the loop, so that observers hear of it once, after all views have been
    // updated.
    if (!notify) return;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (subject) subject->Change(MessageID{0x5353C}, IID_ITBPANELUPDATEPROTOCOL, nullptr);
}

bool16 TBDSVUtilities::DoesNamedDSVExist(const PMString& name)
{
    bool16 found = kFalse;
    ForEachView([&](const UIDRef& view, ITBDSVUtils*) {
        InterfacePtr<IStringData> viewName(view, IID_ISTRINGDATA);
        // An exact comparison of the whole name; a view without a name part counts as a different
        // name and the walk goes on.
        found = viewName && viewName->Get() == name ? kTrue : kFalse;
        return found != kFalse;
    });
    return found;
}

bool16 TBDSVUtilities::GetSelectedProducts(TBRefCountedList<ITBRecord>& records, UIDRef& project, UIDRef& view)
{
    bool16 found = kFalse;
    ForEachView([&](const UIDRef& each, ITBDSVUtils* utils) {
        InterfacePtr<ITBTableController> table(utils->QueryTableController());
        InterfacePtr<ITBProject> shown(utils->QueryProject());
        if (!table || !shown) return false;
        TBTableSelection selection;
        selection.Save(table, kTrue);
        // The list is overwritten for each view tried, whereas project and view are set only for
        // the first one with selected records. Views later in the list are not merged in.
        records = selection.GetRecords();
        if (records.Length() == 0) return false;
        project = ::GetUIDRef(shown);
        view = each;
        found = kTrue;
        return true;
    });
    return found;
}

ITBProductGroupWrapper* TBDSVUtilities::QueryProductGroupWrapper(UIDRef& project, UIDRef& view,
                                                                 ITBProductGroupWrapperFactory::eQueryWrapperFlags flags)
{
    ITBProductGroupWrapper* found = QueryFirstViewWrapper(project, view, [flags](ITBProductGroupWrapperFactory* factory) {
        // The pointer owns the queried reference. An empty wrapper is released when it goes out of
        // scope and the next view is tried; forget() gives up ownership so that the reference of a
        // filled one reaches the caller.
        InterfacePtr<ITBProductGroupWrapper> wrapper(factory->QueryWrapperForSelection(flags, kFalse));
        return wrapper && wrapper->Length() > 0 ? wrapper.forget() : nullptr;
    });
    if (found) return found;
    UIDRef source;
    InterfacePtr<ITBVersionData> versions(QueryFrontVersions(source));
    if (!versions) return nullptr;
    // From here on the result comes from the front document, not from a view, so the caller's view
    // is left unchanged. The project is set even if the versions are not ready and null is
    // returned: test the pointer, not the project.
    project = source;
    // The versions' whole current content: the wrapper of no one slot.
    return VersionsReady(versions) ? versions->QueryWrapper(VersionSlot()) : nullptr;
}

ITBProductGroupWrapper* TBDSVUtilities::QueryProductGroupWrapperAll(UIDRef& project, UIDRef& view)
{
    // Unlike the selection query, this takes a wrapper of length 0 as found and does not turn to
    // the front document's versions.
    return QueryFirstViewWrapper(project, view,
                                 [](ITBProductGroupWrapperFactory* factory) { return factory->QueryWrapperForAll(); });
}

void TBDSVUtilities::ShowMe(ITBProject* project, const int16& synchroniseStatus, const int16& placedStatus,
                            const int16& fieldStatus)
{
    Utils<ITBCommands> commands;
    if (!project || !commands) return;
    PMString name;
    // The tests are not exclusive and the last one that holds names the panel: with
    // synchroniseStatus 2 and fieldStatus 2 the panel gets the errors name, though both filters
    // are set below. Values other than these leave the name empty.
    if (synchroniseStatus == 2) name = Translated("0x53500kTBShowMeUpdatedPanelNameKey");
    if (synchroniseStatus == 4) name = Translated("0x53500kTBShowMeInsertedPanelNameKey");
    if (synchroniseStatus == 8) name = Translated("0x53500kTBShowMeDeletedPanelNameKey");
    if (placedStatus == 2) name = Translated("0x53500kTBShowMePlacedPanelNameKey");
    if (fieldStatus == 2) name = Translated("0x53500kTBShowMeErrorsPanelNameKey");
    // The new panel, as the project's empty panel: no view defaults, opened.
    InterfacePtr<ICommand> make(commands->QueryTBDSVNewBossCmd(::GetUIDRef(project), GetUniqueDSVName(name), kFalse,
                                                               kTrue));
    if (!make || commands->ProcessCommand(make, kTrue, nullptr) != kSuccess) return;
    // The new view can be read from the command only after it has run.
    UIDRef view = make->GetItemListReference().GetRef(0);
    InterfacePtr<ITBDSVAdvancedFilterOptions> options(view, IID_ITBDSVADVANCEDFILTEROPTIONS);
    InterfacePtr<ICommand> filter(options ? commands->QueryTBDSVSetAdvancedFilterOptionsCmd(options, nullptr, kTrue)
                                          : nullptr);
    // The statuses are set on the options that the command carries, not on the view's own, so the
    // view changes through the command. They must be in place before it is processed.
    InterfacePtr<ITBDSVAdvancedFilterOptions> wanted(filter, IID_ITBDSVADVANCEDFILTEROPTIONS);
    if (wanted) {
        // A status of 0 asks nothing of its kind: that filter keeps letting every record
        // pass (as a filter of 0 bits it would pass none, or only fields placed twice).
        if (synchroniseStatus) wanted->SetSynchroniseFilter(synchroniseStatus);
        if (placedStatus) wanted->SetPlacedFilter(placedStatus);
        if (fieldStatus) wanted->SetFieldStatusFilter(fieldStatus);
        // Reported when it fails, as every view command is.
        if (commands->ProcessCommand(filter, kTrue, nullptr) == kSuccess) return;
    }
    // A panel named as a Show Me panel that shows every record would mislead: it goes.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // The error code is cleared on both sides of the delete: before, so that the failed filter's
    // error does not stand while it runs, and after, so that ShowMe leaves no error to its caller.
    InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(view));
    if (remove) commands->ProcessCommand(remove);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBDSVUtilities::PopulateUsingIdler(const UIDList& items, ITBProductGroupWrapper* wrapper, const UIDRef& target)
{
    Utils<ITBProductPopulation> population;
    if (!population) throw TBError(__FILE__, __LINE__);
    // Only queues the work: the process is handed to the idle task manager, so the caller must not
    // expect the items to be there on return.
    TBIdleTaskManager::AddIdler(population->NewLibraryDropProcess(items, wrapper, target));
}

ITBTableController* TBDSVUtilities::QueryTableControllerWithSelection() const
{
    ITBTableController* found = nullptr;
    ForEachView([&](const UIDRef&, ITBDSVUtils* utils) {
        if (!utils->HasSelection()) return false;
        // The controller's reference goes to the caller, who has to release it. The first view
        // with a selection ends the search.
        found = utils->QueryTableController();
        return true;
    });
    return found;
}

bool16 TBDSVUtilities::GetSelectedProjectAndDSV(UIDRef& project, UIDRef& view) const
{
    bool16 found = kFalse;
    ForEachView([&](const UIDRef& each, ITBDSVUtils* utils) {
        InterfacePtr<ITBTableController> table(utils->QueryTableController());
        if (!table || table->CountSelectedRows() < 1) return false;
        InterfacePtr<ITBProject> shown(utils->QueryProject());
        view = each;
        // A view with selected rows counts even without a project, so kTrue can come with a null
        // project reference.
        project = shown ? ::GetUIDRef(shown) : UIDRef::gNull;
        found = kTrue;
        return true;
    });
    if (found) return kTrue;
    UIDRef source;
    InterfacePtr<ITBVersionData> versions(QueryFrontVersions(source));
    if (!versions) return kFalse;
    // On this path the view is left as the caller passed it, and the project is set even when the
    // answer is kFalse.
    project = source;
    return VersionsReady(versions) && versions->SelectionHasSlotsWithData() ? kTrue : kFalse;
}

K2Vector<ITBDSVGroupOptions::GroupCriteria> TBDSVUtilities::GetGroupCriteria(const PMString& text,
                                                                             ITBProductGroupWrapper* wrapper) const
{
    K2Vector<ITBDSVGroupOptions::GroupCriteria> criteria;
    for (const PMString& each : CriteriaItems(*this, text)) {
        // ReadItem throws for a name that the wrapper does not know, so one such item ends the
        // call without any criteria.
        CriteriaItem item = ReadItem(*this, each, wrapper);
        ITBDSVGroupOptions::GroupCriteria level;
        level.fSort = item.fName;
        level.fDisplay = item.fName;
        level.fField = item.fName;
        // Ascending is the default: "Brand:<Price" groups by Brand ascending (order 0), then by
        // Price descending (order -1).
        level.fAscending = item.fOrder >= 0 ? kTrue : kFalse;
        level.fLanguage = std::move(item.fLanguage);
        criteria.push_back(std::move(level));
    }
    return criteria;
}

K2Vector<ITBDSVSortOptions::SortCriteria> TBDSVUtilities::GetSortCriteria(const PMString& text,
                                                                          ITBProductGroupWrapper* wrapper) const
{
    K2Vector<ITBDSVSortOptions::SortCriteria> criteria;
    // The items keep their order in the string, so the first one becomes the first sort criterion.
    for (const PMString& each : CriteriaItems(*this, text)) {
        CriteriaItem item = ReadItem(*this, each, wrapper);
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fAscending = item.fOrder >= 0 ? kTrue : kFalse;
        criterion.fName = item.fName;
        criterion.fLanguage = std::move(item.fLanguage);
        criteria.push_back(std::move(criterion));
    }
    return criteria;
}

int16 TBDSVUtilities::GetSortOrderFromFieldName(const PMString& name) const
{
    // Answered first because an empty name has no first character to read.
    if (name.IsEmpty()) return 1;
    const char16_t first = name.Units()[0];
    if (first == u'>') return 1;
    if (first == u'<') return -1;
    return 0;
}

bool16 TBDSVUtilities::IsDelimiter(const PMString& text, int32 index) const
{
    const std::u16string& units = text.Units();
    // Indexes outside the text are answered with no, so a caller need not check the range.
    if (index < 0 || static_cast<size_t>(index) >= units.size() || units[static_cast<size_t>(index)] != u':')
        return kFalse;
    // Looks ahead only. In "a::b" the colon at 1 is no delimiter, but the one at 2, asked for by
    // itself, would be; a scan therefore has to step over the second colon of a pair. A colon at
    // the very end is a delimiter.
    return static_cast<size_t>(index) + 1 == units.size() || units[static_cast<size_t>(index) + 1] != u':' ? kTrue
                                                                                                              : kFalse;
}

PMString* TBDSVUtilities::GetEscapedItem(const PMString& text, int32 n) const
{
    const std::u16string& units = text.Units();
    // An empty text has no items at all, whereas "a:" has two, the second of them empty.
    if (units.empty()) return nullptr;
    int32 item = 0;
    size_t start = 0;
    const size_t length = units.size();
    // Runs one step past the last character, so that the end of the text closes the last item as a
    // delimiter would. For "a::b:c" item 0 is "a:b", item 1 is "c" and item 2 is null.
    for (size_t j = 0; j <= length; ++j) {
        if (j < length && !IsDelimiter(text, static_cast<int32>(j))) {
            if (units[j] == u':') ++j;  // the second colon of a doubled one
            continue;
        }
        if (item == n) {
            std::u16string escaped;
            for (size_t k = start; k < j && k < length; ++k) {
                escaped.push_back(units[k]);
                // A doubled colon is written once. Pairs are taken from the left, as in the scan
                // above, so "a:::b" gives "a:" and "b".
                if (units[k] == u':' && k + 1 < j && units[k + 1] == u':') ++k;
            }
            // The caller owns the new string and has to delete it.
            return new PMString(WideString(escaped));
        }
        ++item;
        start = j + 1;
    }
    return nullptr;
}
