// Fields placed through formatting rules: a formatting-rule field places the rule its
// definition names (once, or once per line of its content), a tabular field one rule for the
// table or one per row. The start marker keeps the rule's name and revision and the values
// the placement was made from, so that an update can tell whether it must be rebuilt.

#include "TBTagUtils.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRecord.h"
#include "ITBRuleData.h"
#include "ITBTabularData.h"
#include "ITBTextMarkers.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBFieldContentContext.h"
#include "TBPlaceCountSuspension.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBRuleFieldData.h"
#include "TBStringUtils.h"
#include "TBUpdateDocumentStats.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <exception>
#include <string>

namespace {

// The document's rules manager, or null.
InterfacePtr<ITBFormattingRulesMgr> RuleFieldRulesManager(ITextModel* story)
{
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    if (!db) return InterfacePtr<ITBFormattingRulesMgr>();
    return InterfacePtr<ITBFormattingRulesMgr>(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
}

// The rule name `expression` evaluates to for the record; false with `error` when it cannot.
bool16 RuleFieldEvaluateName(const InDesign::TextRange& range, ITBProject* project, ITBRecord* record,
                             const PMString& fieldName, const PMString& expression, PMString& name, PMString& error)
{
    Utils<ITBUtils> utils;
    InDesign::TextRange where(range);
    PMString row;
    return utils &&
           utils->ParseAndExecuteRecordOnlyCommands(where, project, record, fieldName, expression, name, &error, row);
}

PMString RuleFieldMessage(const char* key, const PMString& value)
{
    PMString message(key);
    message.Translate();
    std::u16string units = message.Units();
    if (const size_t at = units.find(u"~1"); at != std::u16string::npos) units.replace(at, 2, value.Units());
    PMString filled{WideString(std::u16string_view(units))};
    filled.SetTranslatable(kFalse);
    return filled;
}

// The field's table (one reference for the caller), or a TBError with the reason it cannot
// be had.
ITBTabularData* RuleFieldQueryTable(ITBField* field, ITBProject* project, ITBRecord* record)
{
    int32 status = 0;
    PMString error;
    ITBTabularData* table = field->QueryTabularData(project, record, status, error, 1);
    if (status == 0 && table) return table;
    if (table) table->Release();
    throw TBError(kFailure, error);
}

// Puts the full row list back however the per-row placement ends.
class TBRuleFieldRowsGuard {
public:
    TBRuleFieldRowsGuard(ITBTabularData* table, const ITBFieldDefinition* definition)
        : fTable(table), fDefinition(definition), fRows(table->GetRows())
    {
    }
    ~TBRuleFieldRowsGuard()
    {
        fTable->SetRows(fRows);
        fTable->RebuildCommands(fDefinition);
    }
    TBRuleFieldRowsGuard(const TBRuleFieldRowsGuard&) = delete;
    TBRuleFieldRowsGuard& operator=(const TBRuleFieldRowsGuard&) = delete;
    const TBRefCountedList<ITBTabularData::IRow>& Rows() const { return fRows; }

private:
    ITBTabularData* fTable;
    const ITBFieldDefinition* fDefinition;
    TBRefCountedList<ITBTabularData::IRow> fRows;
};

// The rule's instance as the rules manager places it; a code other than 0 ends the
// placement with the manager's reason.
void RuleFieldInsertOne(ITBFormattingRulesMgr* rules, ITBFieldDefinition* definition, ITBProject* project,
                        ITBRecord* record, const PMString& ruleName, ITextModel* story, int32 at, int32& inserted,
                        int16 retype)
{
    int32 count = 0;
    PMString error;
    const ErrorCode code =
        rules->InsertRule(definition, project, record, ruleName, story, at, count, 1, 1, error, retype);
    if (code != kSuccess) throw TBError(code, error);
    inserted += count;
}

// Removes the returns the rule left at the end of what it placed, when the definition asks.
void RuleFieldStripReturns(ITBFieldDefinition* definition, ITextModel* story, int32 start, int32& inserted)
{
    if (!definition->GetStripWhiteSpace() || inserted <= 0) return;
    if (Utils<ITBTextUtils> text; text) text->RemoveReturnsAtEndOfTextRange(story, start, inserted);
}

}  // namespace

bool16 TBTagUtils::InsertFormattingRuleField(const InDesign::TextRange& range, ITBProject* project,
                                             ITBFieldDefinition* definition, ITBRecord* record, int32& inserted,
                                             PMString& error)
{
    inserted = 0;
    ITextModel* story = range.GetModel();
    ITBField* field = record && definition ? record->GetFieldByName(definition->GetName()) : nullptr;
    InterfacePtr<ITBFormattingRulesMgr> rules(RuleFieldRulesManager(story));
    if (!project || !field || !rules) return kFalse;
    try {
        Utils<ITBTextUtils> text;
        if (range.Length() > 0 && (!text || !text->DeleteText(story, range.Start(), range.Length(), &error)))
            return kFalse;
        PMString ruleName;
        if (!RuleFieldEvaluateName(range, project, record, definition->GetName(), definition->GetRuleName(), ruleName,
                                   error))
            return kFalse;
        // A rule name that comes out empty places nothing: the old text is gone all the same.
        if (ruleName.IsEmpty()) return kTrue;
        const int32 start = range.Start();
        if (definition->GetRuleMultiples()) {
            for (const PMString& part : TBStringUtils::GetItems(field->GetFormattedContent(),
                                                                PMString("\r", PMString::kDontTranslateDuringCall))) {
                TBFieldContentContext shown(field, part);
                RuleFieldInsertOne(rules, definition, project, record, ruleName, story, start + inserted, inserted, 1);
            }
        } else {
            RuleFieldInsertOne(rules, definition, project, record, ruleName, story, start, inserted, 1);
        }
        RuleFieldStripReturns(definition, story, start, inserted);
        return kTrue;
    } catch (const TBError& failed) {
        error = failed.GetErrorText();
        return kFalse;
    }
}

bool16 TBTagUtils::InsertFormattingRuleFieldMarkerData(const InDesign::TextRange& range, ITBFieldDefinition* definition,
                                                       ITBProject* project, ITBRecord* record, ITBField* field,
                                                       TBFieldContentContext* context)
{
    ITextModel* story = range.GetModel();
    InterfacePtr<ITBFormattingRulesMgr> rules(RuleFieldRulesManager(story));
    Utils<ITBTextMarkers> markers;
    if (!range.IsValid() || !definition || !record || !field || !rules || !markers || range.Start() < 1) return kFalse;
    // The name is used whatever the command language reports: an unresolved one finds no rule.
    PMString ruleName;
    PMString error;
    RuleFieldEvaluateName(range, project, record, definition->GetName(), definition->GetRuleName(), ruleName, error);
    TBRuleFieldData data;
    if (context && context->HasCommand()) data.SetCommand(WideString(context->GetCommand()));
    data.SetRuleName(ruleName);
    if (InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(ruleName, nullptr, nullptr)); rule.get())
        data.SetRevision(rule->GetTimeStamp());
    data.SetSourceData(field->GetFormattedContent());
    // Dependencies the record does not have are left out.
    for (const PMString& item : TBStringUtils::GetItems(definition->GetRuleDependencies(),
                                                        PMString(",", PMString::kDontTranslateDuringCall))) {
        ITBField* dependency = record->GetFieldByNameIgnoringWhiteSpace(item);
        PMString value;
        if (dependency && GetFieldDependancyString(project, record, dependency, value, error))
            data.AddDependency(dependency->GetName(), value);
    }
    const PMString packed = data.GetAsString();
    if (packed.IsEmpty()) return kFalse;
    return markers->SetAdditionalMarkerData(story, range.Start() - 1, packed) == kSuccess ? kTrue : kFalse;
}

namespace {

// The rule field data on the start marker at `position`; false when there is none or it
// does not parse.
bool16 RuleFieldStoredData(ITextModel* story, int32 position, TBRuleFieldData& data)
{
    Utils<ITBTextMarkers> markers;
    if (!story || !markers || position < 0) return kFalse;
    try {
        return data.SetFromString(markers->GetAdditionalMarkerData(story, position));
    } catch (const TBError&) {
        return kFalse;
    }
}

// Whether the placement a marker's data describes is out of date, judged by the rule of
// `expression`. An expression that cannot be evaluated leaves the placement as it is.
bool16 RuleFieldIsStale(const InDesign::TextRange& range, const TBRuleFieldData& stored, ITBProject* project,
                        ITBRecord* record, ITBField* field, const PMString& fieldName, const PMString& expression)
{
    InterfacePtr<ITBFormattingRulesMgr> rules(RuleFieldRulesManager(range.GetModel()));
    if (!rules) return kTrue;
    PMString ruleName;
    PMString error;
    if (!RuleFieldEvaluateName(range, project, record, fieldName, expression, ruleName, error)) return kFalse;
    InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(ruleName, nullptr, nullptr));
    if (!rule.get() || ruleName != stored.GetRuleName() || rule->GetTimeStamp() != stored.GetRevision()) return kTrue;
    return stored.ContentMatch(project, record, field) ? kFalse : kTrue;
}

}  // namespace

bool16 TBTagUtils::ShouldUpdateFormattingRuleField(const InDesign::TextRange& range, ITBFieldDefinition* definition,
                                                   ITBProject* project, ITBRecord* record, ITBField* field)
{
    TBRuleFieldData stored;
    if (!definition || !RuleFieldStoredData(range.GetModel(), range.Start() - 1, stored)) return kTrue;
    return RuleFieldIsStale(range, stored, project, record, field, field ? field->GetName() : PMString(),
                            definition->GetRuleName());
}

bool16 TBTagUtils::GetFieldDependancyString(ITBProject* project, ITBRecord* record, ITBField* field, PMString& value,
                                            PMString& error)
{
    if (!field) return kFalse;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition || definition->GetType() != ITBFieldDefinition::kTabular) {
        value = field->GetFormattedContent();
        return kTrue;
    }
    int32 status = 0;
    TBRefCountedPtr<ITBTabularData> table(field->QueryTabularData(project, record, status, error, 1), kFalse);
    if (status != 0 || !table.get()) return kFalse;
    table->CreateHash(value);
    return kTrue;
}

bool16 TBTagUtils::InsertTabularFieldUsingFormattingRule(const InDesign::TextRange& range, ITBProject* project,
                                                         ITBFieldDefinition* definition, ITBRecord* record,
                                                         int32& inserted, PMString& error,
                                                         TBUpdateDocumentStats* statistics)
{
    inserted = 0;
    try {
        ITextModel* story = range.GetModel();
        ITBField* field = project && definition && record ? record->GetFieldByName(definition->GetName()) : nullptr;
        InterfacePtr<ITBFormattingRulesMgr> rules(RuleFieldRulesManager(story));
        if (!field || !story || !rules) throw TBError(__FILE__, __LINE__);
        if (range.Length() > 0) {
            Utils<ITBTextUtils> text;
            if (!text || !text->DeleteText(story, range.Start(), range.Length(), &error))
                throw TBError(kFailure, error);
        }
        const int32 start = range.Start();
        const TBTabularFieldOptions& options = definition->GetTabularFieldOptions();
        PMString ruleName;
        PMString evaluationError;
        if (!RuleFieldEvaluateName(range, project, record, definition->GetName(), options.GetFormattingRule(), ruleName,
                                   evaluationError))
            throw TBError(kFailure, evaluationError);
        if (InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(ruleName, nullptr, nullptr));
            !rule.get()) {
            if (statistics) statistics->AddMissingRule(WideString(ruleName));
            throw TBError(kFailure, RuleFieldMessage("0x53500kTBFormattingRuleNotFoundErrorKey", ruleName), kTrue);
        }
        // The rule's own placement counts what it places.
        TBPlaceCountSuspension suspended(0);
        if (options.GetInsertion() == TBTabularFieldOptions::kInsertRulePerRow) {
            TBRefCountedPtr<ITBTabularData> table(RuleFieldQueryTable(field, project, record), kFalse);
            // One row at a time; the full list comes back whatever happens, an exception included.
            TBRuleFieldRowsGuard rows(table.get(), definition);
            for (int32 i = 0; i < rows.Rows().Length(); ++i) {
                TBRefCountedList<ITBTabularData::IRow> one;
                one.Append(rows.Rows().GetAt(static_cast<uint32>(i)));
                table->SetRows(one);
                table->RebuildCommands(definition);
                RuleFieldInsertOne(rules, definition, project, record, ruleName, story, start + inserted, inserted, 0);
            }
        } else {
            RuleFieldInsertOne(rules, definition, project, record, ruleName, story, start, inserted, 0);
        }
        RuleFieldStripReturns(definition, story, start, inserted);
        return kTrue;
    } catch (const TBError& failed) {
        error = failed.GetErrorText();
        return kFalse;
    } catch (...) {
        return kFalse;
    }
}

bool16 TBTagUtils::InsertFormattingRuleTabularFieldMarkerData(const InDesign::TextRange& range, ITBProject* project,
                                                              ITBRecord* record, ITBField* field, PMString& error)
{
    try {
        if (!project || !record || !field) throw TBError(__FILE__, __LINE__);
        if (!range.IsValid())
            throw TBError(kFailure, PMString("Invalid Text Range", PMString::kDontTranslateDuringCall));
        ITBFieldDefinition* definition = field->GetFieldDefinition();
        ITextModel* story = range.GetModel();
        Utils<ITBTextMarkers> markers;
        if (!definition || !story->GetUIDRef().GetDataBase() || !markers) throw TBError(__FILE__, __LINE__);
        TBRefCountedPtr<ITBTabularData> table(RuleFieldQueryTable(field, project, record), kFalse);
        PMString hash;
        table->CreateHash(hash);
        InterfacePtr<ITBFormattingRulesMgr> rules(RuleFieldRulesManager(story));
        if (!rules) throw TBError(__FILE__, __LINE__);
        const TBTabularFieldOptions& options = definition->GetTabularFieldOptions();
        PMString ruleName;
        PMString evaluationError;
        if (!RuleFieldEvaluateName(range, project, record, definition->GetName(), options.GetFormattingRule(), ruleName,
                                   evaluationError))
            throw TBError(kFailure, evaluationError);
        PMString lookUpError;
        InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(ruleName, &lookUpError, nullptr));
        if (!rule.get() && !lookUpError.IsEmpty()) throw TBError(kFailure, lookUpError);
        TBRuleFieldData data;
        data.SetRuleName(ruleName);
        data.SetRevision(rule.get() ? rule->GetTimeStamp() : 0);
        data.SetSourceData(hash);
        // Every item must name a field: an empty one (a trailing comma) names none.
        for (const PMString& item :
             TBStringUtils::GetItems(options.GetDependencies(), PMString(",", PMString::kDontTranslateDuringCall))) {
            ITBField* dependency = record->GetFieldByNameIgnoringWhiteSpace(item);
            if (!dependency)
                throw TBError(kFailure, RuleFieldMessage("0x53500kTBUnknownFieldNameSpecifiedErrorStringKey", item),
                              kTrue);
            PMString value;
            PMString valueError;
            if (!GetFieldDependancyString(project, record, dependency, value, valueError))
                throw TBError(kFailure, valueError);
            data.AddDependency(dependency->GetName(), value);
        }
        const PMString packed = data.GetAsString();
        if (packed.IsEmpty())
            throw TBError(kFailure, PMString("Failed to create marker data", PMString::kDontTranslateDuringCall));
        markers->SetAdditionalMarkerData(story, range.Start(), packed);
        return kTrue;
    } catch (const TBError& failed) {
        error = failed.GetErrorText();
        return kFalse;
    } catch (...) {
        return kFalse;
    }
}

bool16 TBTagUtils::ShouldUpdateFormattingRuleTabularField(const InDesign::TextRange& range,
                                                          ITBFieldDefinition* definition, ITBProject* project,
                                                          ITBRecord* record, ITBField* field)
{
    if (!field || !definition) return kTrue;
    int32 status = 0;
    PMString error;
    TBRefCountedPtr<ITBTabularData> table(field->QueryTabularData(project, record, status, error, 1), kFalse);
    TBRuleFieldData stored;
    if (status != 0 || !table.get() || !RuleFieldStoredData(range.GetModel(), range.Start(), stored)) return kTrue;
    return RuleFieldIsStale(range, stored, project, record, field, definition->GetName(),
                            definition->GetTabularFieldOptions().GetFormattingRule());
}
