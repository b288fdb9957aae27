/*
 * Implements the parts of a field definition that need more than a plain store: change tracking,
 * copying, comparison, and questions answered from several settings at once. The setters for
 * names, flags and fixed strings compare first and call SetDirty(kTrue) only on a real change,
 * which raises the revision. The option objects track their own changes, and GetDirty combines
 * both sources. Clone pushes the source through the setters, so a copy is tracked like an edit.
 * UsesCustomFieldFunctions looks for computed content and embedded functions, and on a find asks
 * CheckStartupUnsafe about commands that cannot run at startup.
 */
#include "TBFieldDefinition.h"

#include "TBCommandTable.h"
#include "TBStringUtils.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

namespace {

// Separators for imported numbers when the session gives none: the usual Western pair;
// taking "." for both would make every imported "1.5" lose its decimal point when the
// thousands separators are removed first.
constexpr const char* kFallbackThousandsSeparator = ",";
constexpr const char* kFallbackDecimalSeparator = ".";

// Marks the text as not translatable, since a separator has to reach the number import exactly as
// written.
PMString FixedString(const char* text)
{
    PMString value(text);
    value.SetTranslatable(kFalse);
    return value;
}

// bool16 is an integer type, so two true values can differ as numbers: 1 and 2 are the same flag
// here, while a plain == would call them different.
bool16 SameFlag(bool16 a, bool16 b)
{
    return (a != 0) == (b != 0);
}

// Compares the four settings and leaves fChanged out, so an edited and an unedited object with
// equal settings count as the same.
bool16 SameTabularOptions(const TBTabularFieldOptions& a, const TBTabularFieldOptions& b)
{
    return a.GetFormattingRule() == b.GetFormattingRule() && a.GetInsertion() == b.GetInsertion() &&
           a.GetDependencies() == b.GetDependencies() && a.GetGroupPath() == b.GetGroupPath();
}

// Order matters: the lists A, B and B, A differ. The size check comes first so that b[i] stays in
// range.
bool16 SameList(const K2Vector<PMString>& a, const K2Vector<PMString>& b)
{
    if (a.size() != b.size()) return kFalse;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i])) return kFalse;
    }
    return kTrue;
}

bool16 SameTextOptions(const TBTextOptions& mine, const ITBTextOptions& other)
{
    // The usual case compares directly. Another implementation of the interface is first copied
    // into a TBTextOptions, because the comparison needs that type on both sides.
    if (const auto* options = dynamic_cast<const TBTextOptions*>(&other)) return mine == *options;
    TBTextOptions copy;
    copy.Copy(&other);
    return mine == copy;
}

bool16 StartupUnsafe(const PMString& text)
{
    return !text.empty() && TBCommandTable::ContainsCommandsThatCantBeExecutedAtStartup(text);
}

// The session environment's decimal or thousands separator; the usual Western one when
// there is no session or it gives none.
PMString FieldDefinitionSessionSeparator(bool decimal)
{
    PMString separator;
    if (ISession* session = GetExecutionContextSession()) {
        InterfacePtr<ISessionEnvironment> environment(session, IID_ISESSIONENVIRONMENT);
        // With no session or no environment the separator stays empty and gets the fallback below,
        // exactly like an empty user setting.
        if (environment) separator = decimal ? environment->GetDecimalSeparator() : environment->GetThousandsSeparator();
    }
    if (separator.IsEmpty()) return FixedString(decimal ? kFallbackDecimalSeparator : kFallbackThousandsSeparator);
    separator.SetTranslatable(kFalse);
    return separator;
}

}  // namespace

TBFieldDefinition::TBFieldDefinition()
{
    // Both members start empty and the separators are never empty, so each call counts as a change
    // and brings the revision to 2. Clearing the dirty flag afterwards leaves that number alone,
    // and a new definition reports no edits.
    SetImportThousandsSeparator(GetSystemThousandsSeparator());
    SetImportDecimalSeparator(GetSystemDecimalSeparator());
    SetDirty(kFalse);
}

// Read from the session's environment at each call rather than once per process: the host
// sets the user's separators after it starts (and tests change them), and a definition made
// afterwards must take what the field options dialog shows. Each thread keeps its own copy,
// so the reference stays valid until that thread asks again.
const PMString& TBFieldDefinition::GetSystemThousandsSeparator()
{
    thread_local PMString separator;
    separator = FieldDefinitionSessionSeparator(false);
    return separator;
}

const PMString& TBFieldDefinition::GetSystemDecimalSeparator()
{
    // Storage of its own, apart from the thousands separator, so a caller can hold both references
    // at once.
    thread_local PMString separator;
    separator = FieldDefinitionSessionSeparator(true);
    return separator;
}

// ---- setters with their own rules

void TBFieldDefinition::StoreFlag(bool16& member, bool16 value)
{
    // Stores only kTrue or kFalse. Passing 5 while the member is kTrue is therefore no change and
    // does not raise the revision.
    const bool16 normalised = value ? kTrue : kFalse;
    if (SameFlag(normalised, member)) return;
    member = normalised;
    SetDirty(kTrue);
}

void TBFieldDefinition::StoreFixed(PMString& member, const PMString& value)
{
    if (value == member) return;
    member = value;
    // Done after the assignment, so the member ends up untranslatable whatever the incoming string
    // was set to.
    member.SetTranslatable(kFalse);
    SetDirty(kTrue);
}

// fName and its UTF-8 copy must change together, which is why this does not simply use StoreFixed.
// An equal name returns early and leaves the copy as it is.
void TBFieldDefinition::SetName(const PMString& name)
{
    if (name == fName) return;
    fName = name;
    fName.SetTranslatable(kFalse);
    SetNameSTD();
    SetDirty(kTrue);
}

void TBFieldDefinition::SetNameSTD()
{
    try {
        fNameSTD = fName.GetUTF8String();
    } catch (...) {
        // If the conversion throws, the copy becomes empty rather than keeping the text of the
        // previous name, and the caller still gets its new fName.
        fNameSTD.clear();
    }
}

// Number 3 gives the name "Field 3". The number is not checked against other fields, so keeping
// names unique is up to the caller.
void TBFieldDefinition::GenerateDefaultName(int32 number)
{
    PMString name("Field ");
    name.AppendNumber(number);
    name.SetTranslatable(kFalse);
    if (name == fName) return;
    fName = name;
    SetNameSTD();
    SetDirty(kTrue);
}

// Has its own comparison through SameList instead of going through Store; a list with the same
// names in another order is a change.
void TBFieldDefinition::SetTabularFields(const K2Vector<PMString>& fields)
{
    if (SameList(fields, fTabularFields)) return;
    fTabularFields = fields;
    SetDirty(kTrue);
}

void TBFieldDefinition::SetNumericOptions(const TBNumericOptions& options)
{
    fNumericOptions.SetCategory(options.GetCategory());
    fNumericOptions.SetMask(options.GetMask());
    fNumericOptions.SetName(options.GetName());
    // Called last, when category, mask and name are all in place, so nothing is set up from a mix
    // of old and new values.
    fNumericOptions.SetupInternals();
}

void TBFieldDefinition::SetTextOptions(const ITBTextOptions* options)
{
    // Null leaves the present text options untouched; it does not reset them.
    if (options) fTextOptions.Copy(options);
}

void TBFieldDefinition::SetTextOptions(const TBTextOptions& options)
{
    fTextOptions = options;
}

void TBFieldDefinition::SetTabularFieldOptions(const TBTabularFieldOptions& options)
{
    // No SetDirty here: for these options GetDirty looks at their own fChanged flag.
    fTabularFieldOptions.SetFormattingRule(options.GetFormattingRule());
    fTabularFieldOptions.SetInsertion(options.GetInsertion());
    fTabularFieldOptions.SetDependencies(options.GetDependencies());
    fTabularFieldOptions.SetGroupPath(options.GetGroupPath());
}

// ---- derived queries

bool16 TBFieldDefinition::IsFormattingRuleMarkerType() const
{
    if (fType == kFormattingRule) return kTrue;
    // A tabular field counts as a marker unless its insertion is kInsertTable, so the answer can
    // change without a change of type.
    return fType == kTabular && fTabularFieldOptions.GetInsertion() != TBTabularFieldOptions::kInsertTable;
}

bool16 TBFieldDefinition::HasCustomFieldContent() const
{
    // Both conditions are needed, because the content text stays stored when the custom field flag
    // is switched off.
    return IsCustomField() && !fCustomFieldContent.empty();
}

bool16 TBFieldDefinition::IsCustomFieldOfType2() const
{
    return fIsCustomField && GetCustomFieldType() == kCustomFieldType2;
}

bool16 TBFieldDefinition::HasComputedContent() const
{
    // Either source is enough: an ordinary field with a preprocess method counts as computed even
    // if it has no custom content.
    return fIsCustomField || GetPreprocessMethod() != kPreprocessNone;
}

bool16 TBFieldDefinition::IsNumericOrDateTime() const
{
    return fType == kNumeric || fType == kDateTime;
}

bool16 TBFieldDefinition::HasImageURL() const
{
    return fPictureOptions.GetLocationType() == TBPictureOptions::kLocationURL &&
           fPictureOptions.GetImagePath().CharCount() > 0;
}

K2Vector<PMString> TBFieldDefinition::GetImportedTextExtensionList() const
{
    return TBStringUtils::ParseExtensionList(fImportedTextExtensions);
}

bool16 TBFieldDefinition::CanUpdateDataSource() const
{
    // The exclusion flag overrides everything else. After that, only a custom field that has
    // content is refused; a custom field with empty content may still be written back.
    if (GetExcludeFromDataSourceUpdate()) return kFalse;
    return !IsCustomField() || fCustomFieldContent.empty();
}

bool16 TBFieldDefinition::HasPictureSettings() const
{
    // What counts as set up depends on the location: a folder needs a path or an extension list, a
    // URL needs its path, and a live URL needs neither. A path left over under any other location
    // type is ignored.
    switch (fPictureOptions.GetLocationType()) {
    case TBPictureOptions::kLocationFolder:
        return !fPictureOptions.GetImagePath().empty() || !fPictureOptions.GetImageExtensions().empty();
    case TBPictureOptions::kLocationURL:
        return !fPictureOptions.GetImagePath().empty();
    case TBPictureOptions::kLocationURLLive:
        return kTrue;
    default:
        return kFalse;
    }
}

int32 TBFieldDefinition::GetDisplayType() const
{
    // The type is looked at before the picture settings, so a formatting rule field with a
    // leftover image path is still shown as text and a tabular field as tabular.
    if (fType == kTabular) return kDisplayTabular;
    if (fType == kFormattingRule) return kDisplayText;
    return (HasPictureSettings() || HasImageURL()) ? kDisplayImage : kDisplayText;
}

// ---- change tracking

void TBFieldDefinition::SetDirty(bool16 dirty)
{
    // Every call with kTrue raises the revision, even when the field is already dirty. Clearing
    // must reach the option objects too, or GetDirty would go on answering kTrue. The field's own
    // revision is never lowered, so code that remembers an earlier number can still tell that
    // something changed after the flag was cleared.
    fDirty = dirty;
    if (dirty) {
        ++fRevisionNumber;
        return;
    }
    fNumericOptions.SetDirty(kFalse);
    fTextOptions.SetDirty(kFalse);
    fPictureOptions.SetDirty(kFalse);
    fDatabaseOptions.SetDirty(kFalse);
    fTabularFieldOptions.fChanged = kFalse;
}

bool16 TBFieldDefinition::GetDirty() const
{
    // An edit made directly in an option object does not pass through this class, so each of them
    // has to be asked.
    return fDirty || fNumericOptions.IsDirty() || fTextOptions.GetDirty() || fPictureOptions.GetDirty() ||
           fDatabaseOptions.GetDirty() || fTabularFieldOptions.fChanged;
}

int32 TBFieldDefinition::GetRevisionNumber() const
{
    // A sum, useful only for comparing with an earlier value of the same field: an own count of 2
    // with option counts of 1, 0, 3 and 0 gives 6. The tabular options take no part; they show
    // changes through fChanged.
    return fRevisionNumber + fNumericOptions.GetRevisionNumber() + fTextOptions.GetRevisionNumber() +
           fPictureOptions.GetRevisionNumber() + fDatabaseOptions.GetRevisionNumber();
}

// ---- copy and comparison

void TBFieldDefinition::Clone(const ITBFieldDefinition* source)
{
    // Null and self are no-ops. Everything goes through the setters, so fRevisionNumber rises only
    // for values that differ, and the source's own dirty flag and revision are not taken over. A
    // setting added to the class needs a line here, or copies will lack it.
    if (!source || source == this) return;
    SetKeyField(source->IsKeyField());
    SetType(source->GetType());
    SetName(source->GetName());
    SetLogicalPosition(source->GetLogicalPosition());
    SetNumericOptions(source->GetNumericOptions());
    // The getter returns the interface type, so this takes the pointer overload and its Copy
    // instead of the assignment operator.
    SetTextOptions(&source->GetTextOptions());
    SetPictureOptions(source->GetPictureOptions());
    SetDatabaseOptions(source->GetDatabaseOptions());
    SetTabularFieldOptions(source->GetTabularFieldOptions());
    SetStripWhiteSpace(source->GetStripWhiteSpace());
    SetHyperlinkLegend(source->GetHyperlinkLegend());
    SetHyperlinkDestination(source->GetHyperlinkDestination());
    SetImportedTextPath(source->GetImportedTextPath());
    SetImportedTextExtensions(source->GetImportedTextExtensions());
    SetImportThousandsSeparator(source->GetImportThousandsSeparator());
    SetImportDecimalSeparator(source->GetImportDecimalSeparator());
    SetFillDownOnSynchronize(source->GetFillDownOnSynchronize());
    SetUsesPageLevelFormattingRules(source->GetUsesPageLevelFormattingRules());
    SetImportTextFromField(source->GetImportTextFromField());
    SetExcludeFromDocumentUpdate(source->GetExcludeFromDocumentUpdate());
    SetExcludeFromDataSourceUpdate(source->GetExcludeFromDataSourceUpdate());
    SetExcludeFromSynchronize(source->GetExcludeFromSynchronize());
    SetIsCreated(source->IsCreated());
    SetIsCustomField(source->IsCustomField());
    SetCustomFieldContent(source->GetCustomFieldContent());
    SetFieldGroupName(source->GetFieldGroupName());
    SetFieldGroupMatch(source->GetFieldGroupMatch());
    SetDocumentLanguage(source->GetDocumentLanguage());
    SetMissingImageContentIsError(source->GetMissingImageContentIsError());
    SetCustomFieldUpdateType(source->GetCustomFieldUpdateType());
    SetIsRecordTimestamp(source->IsRecordTimestamp());
    SetDateTimeInputFormat(source->GetDateTimeInputFormat());
    SetDateTimeOutputFormat(source->GetDateTimeOutputFormat());
    SetExcludeFromSyncWithDocument(source->GetExcludeFromSyncWithDocument());
    SetExcludeFromStatusFlagging(source->GetExcludeFromStatusFlagging());
    SetRuleName(source->GetRuleName());
    SetRuleMultiples(source->GetRuleMultiples());
    SetRuleDependencies(source->GetRuleDependencies());
    SetDrawCommands(source->GetDrawCommands());
    SetTabularRow(source->GetTabularRow());
    SetTabularColumn(source->GetTabularColumn());
    SetTabularSourceType(source->GetTabularSourceType());
    SetTabularSourceFormat(source->GetTabularSourceFormat());
    SetTabularXSL(source->GetTabularXSL());
    SetTabularDataSource(source->GetTabularDataSource());
    SetTabularMatchField(source->GetTabularMatchField());
    SetTabularWithField(source->GetTabularWithField());
    SetTabularFields(source->GetTabularFields());
    SetTabularRecordID(source->GetTabularRecordID());
    SetTabularFieldID(source->GetTabularFieldID());
    SetTabularLua(source->GetTabularLua());
    SetCustomFieldType(source->GetCustomFieldType());
    SetCheckForOvermatter(source->GetCheckForOvermatter());
    SetNotes(source->GetNotes());
    SetAdvancedCustomFieldDependencies(source->GetAdvancedCustomFieldDependencies());
    SetBarcodeType(source->GetBarcodeType());
    SetPreprocessMethod(source->GetPreprocessMethod());
    SetPreprocess(source->GetPreprocess());
    SetPreprocessFlags(source->GetPreprocessFlags());
    SetBarcodeSwatchName(source->GetBarcodeSwatchName());
}

bool16 TBFieldDefinition::Compare(const ITBFieldDefinition* other) const
{
    if (!other) return kFalse;
    const ITBFieldDefinition& o = *other;
    // The cheap and most telling values come first. Once the types are known to be equal, the
    // checks below may test fType alone and still speak for both fields.
    if (!SameFlag(IsKeyField(), o.IsKeyField()) || GetType() != o.GetType() || !(GetName() == o.GetName()) ||
        GetLogicalPosition() != o.GetLogicalPosition() || !SameFlag(GetStripWhiteSpace(), o.GetStripWhiteSpace()))
        return kFalse;
    // Numeric options count only for numeric fields: two text fields that differ merely in a
    // leftover mask are not told apart by it.
    if (fType == kNumeric && !(fNumericOptions == o.GetNumericOptions())) return kFalse;
    if (!(fDatabaseOptions == o.GetDatabaseOptions())) return kFalse;
    if (!SameTabularOptions(fTabularFieldOptions, o.GetTabularFieldOptions())) return kFalse;
    if (!SameTextOptions(fTextOptions, o.GetTextOptions())) return kFalse;
    if (!(fPictureOptions == o.GetPictureOptions())) return kFalse;
    // Link texts matter for hyperlink fields only, and the path and extensions below for imported
    // text fields only, so leftovers from an earlier type do not make two fields differ.
    if (fType == kHyperlink &&
        (!(GetHyperlinkLegend() == o.GetHyperlinkLegend()) || !(GetHyperlinkDestination() == o.GetHyperlinkDestination())))
        return kFalse;
    if (fType == kImportedText &&
        (!(GetImportedTextPath() == o.GetImportedTextPath()) ||
         !(GetImportedTextExtensions() == o.GetImportedTextExtensions())))
        return kFalse;

    // These count whatever the type. Flags go through SameFlag because another implementation of
    // the interface may return a true value other than kTrue.
    return GetImportThousandsSeparator() == o.GetImportThousandsSeparator() &&
           GetImportDecimalSeparator() == o.GetImportDecimalSeparator() &&
           SameFlag(GetFillDownOnSynchronize(), o.GetFillDownOnSynchronize()) &&
           SameFlag(GetUsesPageLevelFormattingRules(), o.GetUsesPageLevelFormattingRules()) &&
           SameFlag(GetImportTextFromField(), o.GetImportTextFromField()) &&
           SameFlag(GetExcludeFromDocumentUpdate(), o.GetExcludeFromDocumentUpdate()) &&
           SameFlag(GetExcludeFromSynchronize(), o.GetExcludeFromSynchronize()) &&
           SameFlag(GetExcludeFromDataSourceUpdate(), o.GetExcludeFromDataSourceUpdate()) &&
           SameFlag(IsCustomField(), o.IsCustomField()) && SameFlag(IsCreated(), o.IsCreated()) &&
           GetCustomFieldContent() == o.GetCustomFieldContent() && GetFieldGroupName() == o.GetFieldGroupName() &&
           GetFieldGroupMatch() == o.GetFieldGroupMatch() && GetDocumentLanguage() == o.GetDocumentLanguage() &&
           SameFlag(GetMissingImageContentIsError(), o.GetMissingImageContentIsError()) &&
           GetCustomFieldUpdateType() == o.GetCustomFieldUpdateType() &&
           SameFlag(IsRecordTimestamp(), o.IsRecordTimestamp()) &&
           GetDateTimeInputFormat() == o.GetDateTimeInputFormat() &&
           GetDateTimeOutputFormat() == o.GetDateTimeOutputFormat() &&
           SameFlag(GetExcludeFromSyncWithDocument(), o.GetExcludeFromSyncWithDocument()) &&
           SameFlag(GetExcludeFromStatusFlagging(), o.GetExcludeFromStatusFlagging()) &&
           GetRuleName() == o.GetRuleName() && SameFlag(GetRuleMultiples(), o.GetRuleMultiples()) &&
           GetDrawCommands() == o.GetDrawCommands() && GetTabularRow() == o.GetTabularRow() &&
           GetTabularColumn() == o.GetTabularColumn() && GetTabularSourceFormat() == o.GetTabularSourceFormat() &&
           GetTabularSourceType() == o.GetTabularSourceType() && GetTabularXSL() == o.GetTabularXSL() &&
           GetTabularDataSource() == o.GetTabularDataSource() &&
           GetTabularMatchField() == o.GetTabularMatchField() && GetTabularWithField() == o.GetTabularWithField() &&
           SameList(GetTabularFields(), o.GetTabularFields()) && GetTabularFieldID() == o.GetTabularFieldID() &&
           GetTabularRecordID() == o.GetTabularRecordID() && GetTabularLua() == o.GetTabularLua() &&
           GetCustomFieldType() == o.GetCustomFieldType() &&
           SameFlag(GetCheckForOvermatter(), o.GetCheckForOvermatter()) && GetNotes() == o.GetNotes() &&
           GetAdvancedCustomFieldDependencies() == o.GetAdvancedCustomFieldDependencies();
}

// ---- field commands

bool16 TBFieldDefinition::TextHoldsFunctions(const PMString& text) const
{
    return !text.empty() && TBCommandTable::ContainsEmbeddedFunctions(text);
}

// Goes from the cheapest test to the widest scan and stops at the first hit. Computed content and
// tabular fields count without any text being read. *cannotRunAtStartup is written only when the
// answer is true, so the caller must set it beforehand.
bool16 TBFieldDefinition::UsesCustomFieldFunctions(bool16* cannotRunAtStartup) const
{
    bool16 uses = HasComputedContent();
    if (!uses) {
        if (fType == kTabular) {
            uses = kTrue;
        } else if (fType == kFormattingRule && TextHoldsFunctions(fRuleName)) {
            // A rule or hyperlink field whose own texts hold no function does not end the search;
            // it falls through to the prefix, suffix and the rest.
            uses = kTrue;
        } else if (fType == kHyperlink &&
                   (TextHoldsFunctions(fHyperlinkLegend) || TextHoldsFunctions(fHyperlinkDestination))) {
            uses = kTrue;
        } else if (TextHoldsFunctions(fTextOptions.GetPrefix()) || TextHoldsFunctions(fTextOptions.GetSuffix())) {
            uses = kTrue;
        } else {
            // The loop condition tests uses, so the scan ends with the first pair that holds a
            // function on either side.
            for (auto pair = fTextOptions.BeginStringPairs(); pair != fTextOptions.EndStringPairs() && !uses; ++pair)
                uses = TextHoldsFunctions(pair->first) || TextHoldsFunctions(pair->second);
            // Path texts come last and are scanned for every remaining type, not just for imported
            // text or picture fields.
            if (!uses)
                uses = TextHoldsFunctions(fImportedTextPath) || TextHoldsFunctions(fPictureOptions.GetImagePath());
        }
    }
    // The startup check covers all relevant texts again, since the scan above stopped at its first
    // hit and may not have reached the text with the offending command.
    if (uses && cannotRunAtStartup) *cannotRunAtStartup = CheckStartupUnsafe();
    return uses;
}

bool16 TBFieldDefinition::CheckStartupUnsafe() const
{
    // These texts are checked for any type, and the custom content even when the custom field flag
    // is off. The link texts below count only for a hyperlink field.
    if (StartupUnsafe(fCustomFieldContent) || StartupUnsafe(fTextOptions.GetPrefix()) ||
        StartupUnsafe(fTextOptions.GetSuffix()) || StartupUnsafe(fImportedTextPath) ||
        StartupUnsafe(fPictureOptions.GetImagePath()))
        return kTrue;
    if (fType == kHyperlink && (StartupUnsafe(fHyperlinkLegend) || StartupUnsafe(fHyperlinkDestination)))
        return kTrue;
    for (auto pair = fTextOptions.BeginStringPairs(); pair != fTextOptions.EndStringPairs(); ++pair) {
        if (StartupUnsafe(pair->first) || StartupUnsafe(pair->second)) return kTrue;
    }
    return kFalse;
}
