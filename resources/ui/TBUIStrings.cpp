// The user interface's English texts by string key.

#include "TBUIResources.h"

// Hands out one table of English interface texts, built from a locale name and a list of key and
// text pairs. Texts are found by key, so the key is what ties an entry to the rest of the program,
// while the wording can change without touching other code. Some texts carry the marks ~1 and ~2
// where a name, a number or a reason is to be put in. The table is built during the first call and
// later calls return the same object, so no setup step has to run beforehand.
const StringTable& TBUIEnglishStrings()
{
    // Keys have to be kept character for character. Some begin with 0x53500KTB, with a capital K,
    // and others with 0x53500kTB, so evening out the spelling would make different keys of them.
    // Three entries use their own text as the key, "xml" for one; rewording such a text must leave
    // its key alone. A reworded or translated text has to keep its marks: in the script failure
    // message ~1 is the column and ~2 the reason. Adjacent literals are joined with nothing
    // between them, so the space that ends "while dropping to " keeps "to" and "copy" apart.
    static const StringTable table{
        "en_US",
        {
            {"0x53500kTBSetDefaultWorkspaceQuestionKey",
             "No workspace folder is set. Set up the default workspace folder now?"},
            {"0x53500kTBDefaultWorkspaceFolderInfoKey", "The workspace folder is now \"~1\"."},
            {"0x53500kTBWorkspaceFolderMissingKey", "The workspace folder \"~1\" cannot be found."},
            {"0x53500kTBLoggingTurnedOnWarningStringKey",
             "The debug log is switched on, which slows everything down. Switch it off for this session?"},
            {"0x53500kTBDataSourceLoadFailed", "The data source could not be loaded."},
            {"0x53500kTBHeaderScriptFailedKey", "The drawing script of the column \"~1\" failed: ~2"},
            {"0x53500kTBPanelsMenuNameTextKey", "Data Source Panels"},
            {"0x53500kTBQuickSearchNMatchesTextKey", "~1 matches"},
            {"0x53500kTBRecordPanelOneMatchKey", "1 match"},
            {"0x53500kTBRecordPanelNoMatchesKey", "No matches"},
            {"0x53500kTBEnterNumericValueErrorKey", "Please enter a number."},
            {"0x53500kTBFilterDialogTitleKey", "Filter"},
            {"0x53500kTBSaveAsButtonKey", "Save As..."},
            {"0x53500kTBRemoveTextKey", "Remove"},
            {"0x53500kTBUndefinedTextKey", "<undefined>"},
            {"0x53500kTBNumberFormatErrorKey",
             "A condition cannot be used: its field is unknown or cannot be filtered, or its value is not a number."},
            {"0x53500kTBRemoveFilterFromTableStringKey", "Remove the filter from this table?"},
            {"0x53500kTBSubsetAlreadyExistsKey", "A subset of this name exists already. Replace it?"},
            {"0x53500kTBConfirmDeleteThisSubsetKey", "Delete this subset?"},
            {"0x53500kTBEnterSubsetNameKey", "Please enter a name for the subset."},
            {"0x53500kTBFilterSubsetNotStoredKey", "The subset could not be stored."},
            {"0x53500kTBDefineHomeFolderErrorTextKey", "Please choose a workspace folder."},
            {"0x53500kTBWhereIsYourFolderName", "Where is your workspace folder?"},
            {"0x53500kTBSuggestTurningOnMultipleUsersShareThisWorkspaceStringKey",
             "The workspace folder lies on a server. If several people share it, switch on the multi-user workspace."},
            {"0x53500kTBCheckForUpdatesLatestVersionStringKey", "You have the latest version."},
            {"0x53500kTBCheckForUpdatesNewVersionContactUsStringKey",
             "A newer version is available. Please contact us to receive it."},
            {"0x53500kTBCheckForUpdatesNewVersionAvailableStringKey",
             "A newer version is available. Open its download page now?"},
            {"0x53500kTBCheckForUpdatesUnableToCheckStringKey", "The check for a newer version could not be made."},
            {"0x53500kTBScopeProviderTextKey", "Scope"},
            {"0x53500kTBTitleKey", "Tabrova Zodi"},
            {"XML Import", "XML Import"},
            // The grouping dialog.
            {"0x53500KTBFieldsAvailableTextKey", "Available fields"},
            {"0x53500KTBGroupingConfigurationTextKey", "Grouping levels"},
            {"0x53500kTBSortAsFilePriorToGroupTextKey", "As in the data source"},
            {"0x53500kTBMaximumGroupLimitHitTextKey", "No more grouping levels can be added: 999 is the limit."},
            {"0x53500kTBGroupingNotAppliedKey", "The grouping could not be applied to the panel."},
            // The operators of rule filters.
            {"0x53500kTBGreaterThanNameKey", "greater than"},
            {"0x53500kTBGreaterThanEqualsNameKey", "greater than or equal to"},
            {"0x53500kTBLessThanNameKey", "less than"},
            {"0x53500kTBLessThanEqualsNameKey", "less than or equal to"},
            {"0x53500kTBNotEqualsNameKey", "not equal to"},
            {"0x53500kTBEqualsNameKey", "equal to"},
            {"0x53500kTBContainsNameKey", "contains"},
            {"0x53500kTBDoesNotContainNameKey", "does not contain"},
            {"0x53500kTBRegularExpressionKey", "regular expression"},
            {"0x53500KTBIsEmptyStringKey", "is empty"},
            {"0x53500KTBIsNotEmptyStringKey", "is not empty"},
            {"xml", "xml"},
            {"Choose Tabrova Preference File", "Choose Tabrova Preference File"},

            {"0x53500kTBInformCantDropBecauseOfLock",
             "This panel is locked: records from another panel cannot be dropped into it."},
            {"0x53500kTBInformCantDropBecauseOfGroup",
             "This panel is grouped: records cannot be dropped into it until it is ungrouped."},
            {"0x53500kTBInformFiltersTurnedOff", "The panel's filters were turned off so that the dropped records show."},
            {"0x53500kTBConfirmOverwriteLibraryItemKey", "This row has page items stored already. Replace them?"},
            {"0x53500kTBGroupGeometryCopyingInfoText",
             "The page items are stored for the group; its records keep their own. Hold Shift while dropping to "
             "copy them to the group's records too."},
            {"0x53500kTBGeometryFileMissingKey", "The page items stored for \"~1\" cannot be found: ~2 is missing."},
            {"0x53500kTBAskCreateMissingRecordsKey",
             "The data source lacks records that the document names. Create them? Yes: as records no longer in "
             "the data source; No: as new records; Cancel: create none."},
        },
    };
    // The reference stays valid until static objects are destroyed at program exit, so a caller
    // can hold on to it without copying the table. C++ also guarantees that two threads making the
    // first call together build it once. Some texts state a rule in plain words, with no link to
    // the code that applies it: the limit of 999 grouping levels is typed into its message, and
    // the question about missing records spells out what Yes, No and Cancel do. Such a rule and
    // its text have to be changed together.
    return table;
}
