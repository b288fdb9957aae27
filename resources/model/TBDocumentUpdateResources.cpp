// What the document update, the write-back and the content-creation rebuild reach through
// host objects: the wrapper factory on every project, the record list they gather records
// in, the name of an update's undo step, and the warning shown when a key field was edited
// in the document.

#include "ITBProductStyle.h"
#include "TBID.h"
#include "TBResourceParts.h"

namespace {

// Gives each project the wrapper factory, declares two object classes, one for the product
// template and one for a gathered list of records, and adds the texts that report how an update
// went. The classes have no command interface: they are plain objects that hold data or offer
// services while a run works. Most of the part is texts, and many of these are fragments that make
// a sentence only when joined, so their spaces, and whether they hold a number themselves, matter
// as much as their words.
void AddDocumentUpdateResources(PlugInResources& r)
{
    // The same interface and implementation also go on the data source view boss, in
    // AddDSVLifecycleResources. Code can therefore ask either a project or a view for the factory,
    // and a change to the implementation must suit both.
    r.fAddIns.push_back({kTBProjectBoss, {{IID_ITBPRODUCTGROUPWRAPPERFACTORY, kTBProductGroupWrapperFactoryImpl}}});
    // The product template a snippet placed into a frame is filled through.
    r.fClasses.push_back({kTBProductStyleBoss, kInvalidClass, {{IID_ITBPRODUCTSTYLE, kTBProductStyleImpl}}});
    // The organizer sits beside the list on the same object, so code holding one can ask for the
    // other. That is not so for every record list: kTBSetRecordsLibraryStatusCmdBoss uses the same
    // kTBRecordListImpl without an organizer, so code handed a list of unknown origin must not
    // count on finding one.
    r.fClasses.push_back({kTBRecordListObjectBoss, kInvalidClass,
                          {{IID_ITBRECORDLIST, kTBRecordListImpl},
                           {IID_ITBRECORDLISTORGANIZER, kTBRecordListOrganizerImpl}}});
    // The leading spaces are part of the joining: "3", " fields were" and " updated in the
    // document." give "3 fields were updated in the document." The text for one field already
    // holds its number, so no count goes before it, while the rule and rule set texts take theirs
    // through ~1 even when it is one. Texts that end in a colon and a space are followed by a
    // list. In the text on differing placements the order counts: ~1 is the field, ~2 the value
    // written back and ~3 the value that was not.
    AddTBStrings(r, {
                        {"0x53500kTBUpdateDocumentMenuNameKey", "Update Document"},
                        {"0x53500kTBAdoptFieldsCmdName", "Adopt Fields"},
                        {"0x53500kTBUpdateFieldKey", "Update Field"},
                        {"0x53500kTBUpdatingFieldsStringKey", "Updating fields"},
                        // The update statistics' summary: the first clause joins a count
                        // text and a location text, the two after it follow directly.
                        {"0x53500kTBNoFieldsWereTextKey", "No fields were"},
                        {"0x53500kTBOneFieldWasTextKey", "1 field was"},
                        {"0x53500kTBSomeFieldsWereTextKey", " fields were"},
                        {"0x53500kTBDTextKey", " updated in the document."},
                        {"0x53500kTBInTheBookTextKey", " updated in the book."},
                        {"0x53500kTBSomeFieldsNotAvailableTextKey",
                         " Some fields were not updated because their data sources are not open: "},
                        {"0x53500kTBSomeFieldsOnLockedLayersTextKey",
                         " Some fields are on locked layers and were not updated."},
                        {"0x53500kTBOtherDataSourcesUsedInDocumentStringKey",
                         "The document also holds fields of other data sources: ~1"},
                        {"0x53500kTBSomeFieldsNeedRemovingTextKey",
                         "Some fields show records or fields that no longer exist and need removing."},
                        {"0x53500kTBFieldsWithoutRecordTextKey",
                         "These placed fields show records their data sources no longer have: "},
                        {"0x53500kTBCardsOfGoneRecordsTakenOutTextKey",
                         "The cards of ~1 were taken out by the rule set applied again: their records are gone."},
                        {"0x53500kTBCardsPlacedAgainTextKey",
                         "The cards of ~1 were placed again from their rules: changes made to them in the document "
                         "were replaced."},
                        {"0x53500kTBOneFieldSkippedTextKey",
                         "~1 formatting-rule or imported-text field was left as it is: fields of these kinds "
                         "cannot be updated yet."},
                        {"0x53500kTBFieldsSkippedTextKey",
                         "~1 formatting-rule or imported-text fields were left as they are: fields of these "
                         "kinds cannot be updated yet."},
                        {"0x53500kTBOneRuleWasUpdatedTextKey", "~1 formatting rule was updated."},
                        {"0x53500kTBRulesUpdatedTextKey", "~1 formatting rules were updated."},
                        {"0x53500kTBOneRuleWasLockedTextKey", "~1 formatting rule is locked and was not updated."},
                        {"0x53500kTBMultipleRulesWereLockedTextKey",
                         "~1 formatting rules are locked and were not updated."},
                        {"0x53500kTBRuleNotUpdatedOnLockedLayerTextKey",
                         "Some formatting rules are on locked layers and were not updated."},
                        {"0x53500kTBMissingRulesTextKey", "These formatting rules do not exist: "},
                        {"0x53500kTBRulesNotUpdatedTextKey", "These formatting rules could not be updated: "},
                        {"0x53500kTBUpatingFormattingRules", "Updating formatting rules"},
                        {"0x53500kTBOneRuleSetUpdatedTextKey", "~1 rule set was updated."},
                        {"0x53500kTBRulesSetsUpdatedTextKey", "~1 rule sets were updated."},
                        {"0x53500kTBMissingRuleSetsTextKey", "These rule sets do not exist: "},
                        {"0x53500kTBRuleSetsNotReappliedTextKey", "These rule sets could not be applied again: "},
                        {"0x53500kTBMissingOrInvalidTableFormattingRuleTextKey",
                         "These formatting rules are missing or could not be applied: "},
                        {"0x53500kTBWriteBackNotANumberKey",
                         "The text \"~1\" of the numeric field \"~2\" is not a number: the field keeps its value."},
                        {"0x53500kTBWriteBackStyleCodesLostKey",
                         "The field \"~1\" holds styled content whose style codes the document does not keep: "
                         "the field keeps its value."},
                        {"0x53500kTBWriteBackPlacementsDisagreeKey",
                         "The field \"~1\" is placed more than once and its placements were edited differently: "
                         "\"~2\" was written back, \"~3\" was not."},
                        {"0x53500kTBWarnAttemptedKeyUpdate",
                         "A key field was changed in the document. Key fields are not written back to the data "
                         "source."},
                    });
}

}  // namespace

// The function is in an unnamed namespace, so other files cannot call it by name; handing it to
// this macro is its only use here, and without this line nothing above would be added.
TB_RESOURCE_PART(AddDocumentUpdateResources)
