/*
 * Holds the base set of English texts in one constant table, built on the first call and returned
 * by reference on every call. TBResources() copies it into the plug-in's resources, and the parts
 * append their own texts to that copy, so this table never contains them. Texts that belong to one
 * area come from that area's part.
 */
#include "TBResources.h"

// The caller gets a reference to a constant object that it does not own; to add entries it must
// copy the table first, as TBResources() does.
const StringTable& TBEnglishStrings()
{
    // The locale comes first, then the list of key and text pairs. Keys follow no single ending
    // (some end in TextKey, some in ErrorKey, some in neither), so a key has to be copied exactly
    // as it stands here. Parameters are numbered in the order the caller gives them: with 5 and 7
    // the text on inconsistent fields reads "A record has 5 fields where the data source has 7."
    // In the storage texts ~1 is the data source and ~2 the location. Where the quotation marks
    // are part of the text, the caller passes the bare name.
    static const StringTable table{
        "en_US",
        {
            // Documents.
            {"0x53500kTBEditedWithoutPlugin",
             "This document was edited while Tabrova Zodi was not loaded. Field markers may no longer match "
             "their content; update the document from its data before relying on it."},
            // Errors.
            {"0x53500kTBBadFileFormatErrTextKey", "The file is not in a format that can be read."},
            {"0x53500kTBUnknownProviderErrTextKey", "The data provider \"~1\" is not known."},
            {"0x53500kTBErrorBadProjectNameErrorKey",
             "\"~1\" cannot be used as the name of a data source. Choose a name that is not empty and has no "
             "special characters."},
            {"0x53500kTBNotEnoughMemoryTextKey", "There is not enough memory to complete the operation."},
            {"0x53500kTBErrorLoadingProjectTextKey", "The data source \"~1\" could not be loaded."},
            {"0x53500kTBProjectExistsTextKey", "A data source named \"~1\" already exists."},
            {"0x53500kTBColumnMismatchErrTextKey",
             "The columns of the data do not match the field definitions of the data source."},
            {"0x53500kTBInternalErrTextKey", "An internal error has occurred."},
            {"0x53500kTBUnexpectedErrorStringKey", "An unexpected error has occurred."},
            {"0x53500kTBInvalidDirectoryTextKey", "The folder \"~1\" does not exist or cannot be used."},
            {"0x53500kTBKeyFieldIsMissingKey", "The key field \"~1\" is missing from the data."},
            {"0x53500kTBOrderOfKeyFieldsHasChanged", "The order of the key fields in the data has changed."},
            {"0x53500kTBFieldNameIsBlankErrorKey", "A field of the data has no name."},
            {"0x53500kTBProductsNotUniqueTextKey",
             "The key fields do not identify every record: these keys belong to more than one record: ~1"},
            {"0x53500kTBDataContainsIllegalControlChars", "Control characters were removed from the data."},
            {"0x53500kTBSyncErrTextKey", "The data source could not be read: ~1"},
            {"0x53500kTBInconsistentFieldsTextKey", "A record has ~1 fields where the data source has ~2."},
            {"0x53500kTBFieldNamesAreNotUniqueTextKey", "The field name \"~1\" is used more than once."},
            {"0x53500kTBGroupGeometryErrorCopyingText", "The geometry of the group could not be copied."},
            {"0x53500kTBUnhandledExceptionStringKey", "An internal error has occurred in ~1 at line ~2."},
            {"0x53500kTBErrorReadingXMLStringKey", "The XML file \"~1\" could not be read: ~2"},
            {"0x53500kTBErrorCreatingStorageErrorKey",
             "The storage of the data source \"~1\" could not be created at \"~2\"."},
            {"0x53500kTBErrorDeletingStorageErrorKey",
             "The storage of the data source \"~1\" could not be deleted at \"~2\"."},
            {"0x53500kTBErrorWritingStorageErrorKey",
             "The storage of the data source \"~1\" could not be written at \"~2\"."},
            {"0x53500kTBErrorReadingStorageErrorKey",
             "The storage of the data source \"~1\" could not be read at \"~2\"."},
            {"0x53500kTBErrorCopyingStorageErrorKey", "\"~1\" could not be copied to \"~2\"."},
            {"0x53500kTBNoKeysDefinedErrorKey", "No key field is defined for the data source."},
            {"0x53500kTBTooManyKeysDefinedErrorKey", "Too many key fields are defined for the data source."},
            {"0x53500kTBWorkspaceFolderNotFoundKey", "The workspace folder \"~1\" cannot be found."},
            {"0x53500kTBProviderDoesNotSupportTemplate",
             "The data provider of this data source cannot create a template."},
            {"0x53500kTBErrorRenamingStorageErrorKey", "The data source \"~1\" could not be renamed to \"~2\"."},
            {"0x53500kTBTableDataMismatchKey", "The table data does not fit the table."},
            {"0x53500kTBTableCollapsedKey", "The table was removed: every body row collapsed."},
            {"0x53500kTBErrorLoadingRuleData", "The data source \"~1\" could not be found or opened."},
            {"0x53500kTBErrorCreatingFileErrorKey", "The file \"~1\" could not be created at \"~2\"."},
            {"0x53500kTBProjectNameAlreadyOpenTextKey",
             "A data source of that name is open in a panel: close the panel first."},
            {"0x53500kTBConfimOverwriteProjectKey", "A data source of that name exists. Replace it?"},
            {"0x53500kTBNewProjectDialogTitleKey", "New Data Source"},
        },
    };
    // The reference stays valid until static objects are destroyed at exit. The language
    // guarantees that the table is built only once, even if two threads make the first call
    // together.
    return table;
}
