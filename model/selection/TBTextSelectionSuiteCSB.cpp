// Inserting fields, field specifiers and formatting rules at a text selection or into the
// selected table cell, and the check of the fields' character styles.

#include "TBTextSelectionSuiteCSB.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRuleSetFacade.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBSelectionSuiteFailure.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IFrameList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "selection/ITextSelectionSuite.h"
#include "selection/ITextTarget.h"
#include "tables/ITableModel.h"
#include "tables/ITableTarget.h"
#include "text/IStyleGroupManager.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"
#include "user/CAlert.h"

#include <algorithm>

namespace {

// The message of a missing-style question: the key's text with "~1" filled, not translated again.
PMString MissingStyleQuestion(const char* key, const PMString& names)
{
    // The key is translated while it is still bare; with the names already filled in, the string
    // would no longer match a key.
    PMString message(key);
    message.Translate();
    TBStringUtils::Replace(message, PMString("~1", PMString::kDontTranslateDuringCall), names);
    message.SetTranslatable(kFalse);
    return message;
}

bool16 AskToGoOnWithoutStyles(const PMString& message)
{
    // ModalAlert answers with the number of the button pressed, so Yes is 1 and gives kTrue, while
    // No gives kFalse.
    return CAlert::ModalAlert(message, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kWarningIcon) == 1
               ? kTrue
               : kFalse;
}

}  // namespace

ITextModel* TBTextSelectionSuiteCSB::QueryTextModel() const
{
    InterfacePtr<ITextTarget> target(this, IID_ITEXTTARGET);
    return target ? target->QueryTextModel() : nullptr;
}

ITableModel* TBTextSelectionSuiteCSB::QueryTableModel() const
{
    InterfacePtr<ITableTarget> target(this, IID_ITABLETARGET);
    return target ? target->QueryModel() : nullptr;
}

// Without a text target this is a default range that says nothing about a selection, so callers
// check the story before they use it.
RangeData TBTextSelectionSuiteCSB::GetTextRange() const
{
    InterfacePtr<ITextTarget> target(this, IID_ITEXTTARGET);
    return target ? target->GetRange() : RangeData();
}

ErrorCode TBTextSelectionSuiteCSB::InsertProduct(ITBProject* project, ITBRecord* record, ITBField* field,
                                                 const PMString&, PMString& errorText) const
{
    // The sequence starts out as failed, so an early return or a thrown error undoes the work;
    // only the paths that reach SetState(kSuccess) keep it.
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBInsertFieldStringKey"));
    try {
        if (!PreflightCharStyleSheet(field ? field->GetFieldDefinition() : nullptr)) return kFailure;
        // The call takes a begin and end pointer, so the address of the local variable serves as a
        // list of one record.
        if (project && record) project->RebuildContentCreationCustomFields(&record, &record + 1);
        InterfacePtr<ITextModel> story(QueryTextModel());
        InterfacePtr<ITableTarget> cells(this, IID_ITABLETARGET);
        InterfacePtr<ITableModel> table(QueryTableModel());
        // A table model can only come from a table target on this boss, so testing table also
        // covers cells, which is used without a check of its own.
        if (!story && table && !cells->GetRange().IsEmpty()) {
            // Several cells selected: the field goes into the top-left one only.
            InsertFieldIntoTableCell(project, record, field, cells->GetRange().GetTopLeft(), table, errorText);
            sequence.SetState(kSuccess);
            return kSuccess;
        }
        if (!story || PlaceField(story, GetTextRange(), project, record, field, errorText) != kSuccess) return kFailure;
        sequence.SetState(kSuccess);
        return kSuccess;
    } catch (const TBError& error) {
        // Here the message goes back to the caller through errorText and no alert is shown, unlike
        // in InsertFieldSpecifier.
        errorText = error.GetErrorText();
        return kFailure;
    }
}

ErrorCode TBTextSelectionSuiteCSB::PlaceField(ITextModel* story, const RangeData& range, ITBProject* project,
                                              ITBRecord* record, ITBField* field, PMString& errorText) const
{
    Utils<ITBTagUtils> tags;
    return tags ? tags->InsertField(story, range, project, record, field, &errorText) : kFailure;
}

// The cell is addressed as a stretch of the table's story, whose last character is the one that
// closes the cell. A cell with start 40 and length 6 gives the range 40 to 45, leaving the
// character at 45 outside; an empty cell of length 1 gives the empty range 40 to 40, a plain
// insertion point.
ErrorCode TBTextSelectionSuiteCSB::InsertFieldIntoTableCell(ITBProject* project, ITBRecord* record, ITBField* field,
                                                            const GridAddress& cell, ITableModel* table,
                                                            PMString& errorText) const
{
    if (!project || !record || !field || !table) return kFailure;
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    int32 start = 0;
    int32 length = 0;
    if (!story || !TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return kFailure;
    // The cell keeps its closing character.
    return PlaceField(story, RangeData(start, start + length - 1), project, record, field, errorText);
}

ErrorCode TBTextSelectionSuiteCSB::InsertFieldSpecifier(ITBFieldDefinition* definition) const
{
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBInsertTagStringKey"));
    try {
        InterfacePtr<ITextModel> story(QueryTextModel());
        Utils<ITBTextMarkers> markers;
        if (!story || !definition || !markers) return kFailure;
        RangeData range = GetTextRange();
        // An empty range is a caret: the specifier is inserted there and the selection is left
        // alone. Selected text takes the replacement path below.
        if (range.IsEmpty()) {
            if (!markers->InsertFieldSpecifier(definition, story, range.Start())) return kFailure;
            sequence.SetState(kSuccess);
            return kSuccess;
        }
        if (!markers->InsertFieldSpecifierByReplacement(definition, story, range)) return kFailure;
        // The selection moves onto the new specifier.
        Utils<ISelectionUtils> selections;
        InterfacePtr<ITextSelectionSuite> text(selections ? selections->QueryActiveSuite<ITextSelectionSuite>()
                                                          : nullptr);
        // Selecting is an extra: without an active text selection suite the specifier is still in
        // place, and the operation succeeds all the same.
        if (text) text->SetTextSelection(story->GetUIDRef(), range);
        sequence.SetState(kSuccess);
        return kSuccess;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

// Opens no command sequence of its own and leaves the insertion to the rule set facade found on
// the story. Refusal and thrown error share one ending, in which a non-empty selection is set
// again.
ErrorCode TBTextSelectionSuiteCSB::InsertFormattingRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper,
                                                        PMString& errorText) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!rule || !story) return kFailure;
    InterfacePtr<ITBRuleSetFacade> ruleSet(story, IID_ITBRULESETFACADE);
    if (!ruleSet) return kFailure;
    const RangeData range = GetTextRange();
    // The facade gets these copies, while the const range keeps the original extent for selecting
    // again. A range from 10 to 25 gives start 10 and length 15.
    int32 start = range.Start();
    int32 length = range.Length();
    // Stays kFalse when the facade throws, so control falls through to the reselection below
    // instead of leaving from the catch block.
    bool16 placed = kFalse;
    try {
        placed = ruleSet->InsertRuleIntoText(rule, wrapper, start, length, errorText);
    } catch (const TBError& error) {
        errorText = error.GetErrorText();
    }
    if (placed) return kSuccess;
    // The selected text is given back by the facade; the selection goes back onto it too.
    if (!range.IsEmpty())
        if (Utils<ISelectionUtils> selections; selections)
            selections->SelectText(story->GetUIDRef(), range.Start(), range.Length());
    return kFailure;
}

// A kFalse means that the style could not be confirmed, not just that it is absent: a missing
// story, definition or style manager gives it too. Those checks come before the empty name, which
// therefore passes only once all three are there.
bool16 TBTextSelectionSuiteCSB::CharStylesheetExists(ITBFieldDefinition* definition) const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    if (!story) {
        InterfacePtr<ITableModel> table(QueryTableModel());
        // With cells selected there may be no text story, so the table's own story stands in. It
        // is needed only to reach the database of the document.
        story = InterfacePtr<ITextModel>(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
    }
    if (!story || !definition) return kFalse;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    // The document is the root object of its database, and the style manager is looked up on its
    // workspace. Without a document the null UIDRef yields no manager, and the answer is kFalse.
    InterfacePtr<IDocument> document(db, db->GetRootUID(), IID_IDOCUMENT);
    InterfacePtr<IStyleGroupManager> styles(document ? document->GetDocWorkSpace() : UIDRef::gNull,
                                            IID_ICHARSTYLEGROUPMANAGER);
    if (!styles) return kFalse;
    const PMString& name = definition->GetTextOptions().GetCharacterStyle();
    if (name.IsEmpty()) return kTrue;
    PMString lookup(name);
    // The manager is asked for the name with each colon exchanged for the unit 0xE00B, so
    // "Price:Bold" stays 10 units long. The change is made in a copy, because name refers to the
    // definition's own options.
    for (char16_t& c : lookup.Units())
        if (c == u':') c = 0xE00B;
    return styles->FindByName(lookup).IsValid() ? kTrue : kFalse;
}

bool16 TBTextSelectionSuiteCSB::PreflightCharStyleSheet(ITBFieldDefinition* definition) const
{
    if (CharStylesheetExists(definition)) return kTrue;
    // The definition can be null here, since CharStylesheetExists answers kFalse for that as well;
    // the question then carries an empty name.
    const PMString name = definition ? definition->GetTextOptions().GetCharacterStyle() : PMString();
    return AskToGoOnWithoutStyles(MissingStyleQuestion("0x53500kTBMissingStyleSheetKey", name));
}

// Only the first record's wrapper is examined, and its selected fields stand for those of the
// other records.
bool16 TBTextSelectionSuiteCSB::PreflightCharStyleSheets(ITBProductGroupWrapper* wrapper) const
{
    ITBProductGroupWrapper* product = wrapper ? wrapper->GetFirstRecordWrapper() : nullptr;
    // Answers kFalse without asking the user, so a caller cannot tell this from a No.
    if (!product) return kFalse;
    K2Vector<ITBFieldDefinition*> definitions;
    for (int32 n = 0; n < product->CountSelectedFields(); ++n) {
        ITBField* field = product->GetNthSelectedField(n);
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        // Compares definitions by address. Two different definitions naming the same style both
        // stay in the list and are merged by name later on.
        if (definition && std::find(definitions.begin(), definitions.end(), definition) == definitions.end())
            definitions.push_back(definition);
    }
    return PreflightCharStyleSheets(definitions);
}

// The entries must not be null, because a definition that fails the check is dereferenced for its
// style name. An empty list passes without a question. Missing names are gathered first so that
// the user answers once for all of them.
bool16 TBTextSelectionSuiteCSB::PreflightCharStyleSheets(K2Vector<ITBFieldDefinition*>& definitions) const
{
    K2Vector<PMString> missing;
    for (ITBFieldDefinition* definition : definitions)
        if (!CharStylesheetExists(definition))
            AppendToMissingStylesheetList(missing, definition->GetTextOptions().GetCharacterStyle());
    if (missing.empty()) return kTrue;
    PMString names;
    for (size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) names.Append(", ");
        names.Append(missing[i]);
    }
    // The count of distinct names picks the wording: "Bold" alone uses the singular key, "Bold,
    // Italic" the plural one.
    return AskToGoOnWithoutStyles(MissingStyleQuestion(
        missing.size() == 1 ? "0x53500kTBMissingStyleSheetMultiProdKey" : "0x53500kTBMissingStyleSheetsMultiProdKey",
        names));
}

// The first spelling stays: after "Bold", a later "BOLD" adds nothing, so the count remains 1 and
// the singular question is asked.
void TBTextSelectionSuiteCSB::AppendToMissingStylesheetList(K2Vector<PMString>& list, const PMString& name)
{
    for (const PMString& listed : list)
        if (listed.IsEqual(name, false)) return;
    list.push_back(name);
}

REGISTER_IMPLEMENTATION(TBTextSelectionSuiteCSB, kTBTextSelectionSuiteCSBImpl)
