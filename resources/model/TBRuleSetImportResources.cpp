// Applying rule sets to stories and importing rules and rule sets: the import-XML command
// and the texts of the questions asked before an import replaces anything; and the command
// that sets whether dropped items are populated with rules, and the one that takes rules out
// of a set.

#include "ITBWStringListData.h"
#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

// Runs once, from the loop in TBResources(), after the string tables are in place; the
// AddTBStrings() call below depends on that.
void AddRuleSetImportResources(PlugInResources& r)
{
    // The command and its arguments share one boss: the file and the string sit on the same object
    // as IID_ICOMMAND, so each command object carries its own input.
    r.fClasses.push_back({kTBFormattingRulesImportXMLCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBFormattingRulesImportXMLCmdImpl},
                           {IID_IFILEDATA, kFileDataImpl},
                           {IID_IWIDESTRINGDATA, kWideStringDataImpl}}});
    // The one argument is a Boolean, so the same command serves for switching the setting on and
    // off.
    r.fClasses.push_back({kTBFormattingRulesSetPopulateOnDragNDropCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBFormattingRulesSetPopulateOnDragNDropCmdImpl},
                           {IID_IBOOLDATA, kBoolDataImpl}}});
    // A single string and a string list travel together, so one command can name several entries
    // at once.
    r.fClasses.push_back({kTBRemoveRulesFromRuleSetCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBRemoveRulesFromRuleSetCmdImpl},
                           {IID_IWIDESTRINGDATA, kWideStringDataImpl},
                           {IID_ITBWSTRINGLISTDATA, kTBWStringListDataImpl}}});
    // The numbers after the tildes tie each text to the order of the caller's parameters, so they
    // must not be swapped: in the last text ~1 is the storage and ~2 the place where the earlier
    // contents are kept. With "Shared" as ~1, the case clash text begins: The rule storage
    // "Shared" holds names that differ only in letter case. Where a text spans two literals the
    // compiler joins them, so the space at the end of the first one has to stay.
    AddTBStrings(r, {{"0x53500kTBFormattingRulesNewRuleSetStringKey", "New Rule Set"},
                     {"0x53500kTBImportFormattingRulesKey", "Import Formatting Rules"},
                     {"0x53500kTBRemoveRuleFromRuleSetSetMenuStringKey", "Remove Rule from Rule Set"},
                     {"0x53500kTBFormattingRulesOverwriteRulesAndSetsKey",
                      "These already exist and would be overwritten by the import:\r~1\rOverwrite them?"},
                     {"0x53500kTBFormattingRulesReplaceAllRulesAndSetsKey",
                      "The import first removes every formatting rule and rule set of this document:\r~1\rRemove them?"},
                     {"0x53500kTBFormattingRulesImportNamesTakenKey",
                      "The document has formatting rules of these names already: ~1\rReplace them with the "
                      "imported ones, or keep both and give the imported ones new names?"},
                     {"0x53500kTBFormattingRulesImportRenamedKey",
                      "Rules of these names were there already; the imported ones were renamed: ~1"},
                     {"0x53500kTBReplaceButtonKey", "Replace"},
                     {"0x53500kTBKeepBothButtonKey", "Keep Both"},
                     {"0x53500kTBCancelButtonKey", "Cancel"},
                     {"0x53500kTBFormattingRulesImportReplacesSetsKey",
                      "The import replaces the rule sets of this document; these would be lost: ~1\rReplace them?"},
                     {"0x53500kTBRuleStorageImportCaseClashKey",
                      "The rule storage \"~1\" holds names that differ only in letter case, which the import "
                      "cannot keep apart:\r~2\rNothing was imported."},
                     {"0x53500kTBRuleStorageImportNotKeptKey",
                      "The rule storage \"~1\" could not be prepared for the import: nothing was imported."},
                     {"0x53500kTBRuleStorageImportNotRestoredKey",
                      "The import into the rule storage \"~1\" failed, and not all of its files could be put back; "
                      "what they held before is kept in \"~2\"."}});
}

}  // namespace

// The function has internal linkage, so this line must stay in the same file. The macro brings its
// own semicolon.
TB_RESOURCE_PART(AddRuleSetImportResources)
