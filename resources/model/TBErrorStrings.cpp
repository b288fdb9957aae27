#include "TBResources.h"

#include "TBID.h"

// Every code of the plug-in that has a key of its own, so that the host's global error
// string and its alerts show the same text as the plug-in's own messages. Codes whose
// message travels in a parameter, the three with fixed English texts and the silent code
// have no key and so no entry.
const ErrorStringTable& TBErrorStringTable()
{
    static const ErrorStringTable table{
        kTBErrorStringTableRsrcID,
        {
            {kTBBadFileFormatErr, "0x53500kTBBadFileFormatErrTextKey"},
            {kTBUnknownProviderErr, "0x53500kTBUnknownProviderErrTextKey"},
            {kTBBadProjectNameErr, "0x53500kTBErrorBadProjectNameErrorKey"},
            {kTBNotEnoughMemoryErr, "0x53500kTBNotEnoughMemoryTextKey"},
            {kTBErrorLoadingProjectErr, "0x53500kTBErrorLoadingProjectTextKey"},
            {kTBProjectExistsErr, "0x53500kTBProjectExistsTextKey"},
            {kTBColumnMismatchErr, "0x53500kTBColumnMismatchErrTextKey"},
            {kTBSyncErr, "0x53500kTBSyncErrTextKey"},
            {kTBInternalErr, "0x53500kTBInternalErrTextKey"},
            {kTBInvalidDirectoryErr, "0x53500kTBInvalidDirectoryTextKey"},
            {kTBKeyFieldIsMissingErr, "0x53500kTBKeyFieldIsMissingKey"},
            {kTBOrderOfKeyFieldsChangedErr, "0x53500kTBOrderOfKeyFieldsHasChanged"},
            {kTBFieldNameIsBlankErr, "0x53500kTBFieldNameIsBlankErrorKey"},
            {kTBProductsNotUniqueErr, "0x53500kTBProductsNotUniqueTextKey"},
            {kTBFieldNamesNotUniqueErr, "0x53500kTBFieldNamesAreNotUniqueTextKey"},
            {kTBGroupGeometryErrorCopyingErr, "0x53500kTBGroupGeometryErrorCopyingText"},
            {kTBUnhandledExceptionErr, "0x53500kTBUnhandledExceptionStringKey"},
            {kTBErrorReadingXMLErr, "0x53500kTBErrorReadingXMLStringKey"},
            {kTBErrorCreatingStorageErr, "0x53500kTBErrorCreatingStorageErrorKey"},
            {kTBErrorDeletingStorageErr, "0x53500kTBErrorDeletingStorageErrorKey"},
            {kTBErrorWritingStorageErr, "0x53500kTBErrorWritingStorageErrorKey"},
            {kTBErrorReadingStorageErr, "0x53500kTBErrorReadingStorageErrorKey"},
            {kTBErrorCopyingStorageErr, "0x53500kTBErrorCopyingStorageErrorKey"},
            {kTBNoKeysDefinedErr, "0x53500kTBNoKeysDefinedErrorKey"},
            {kTBTooManyKeysDefinedErr, "0x53500kTBTooManyKeysDefinedErrorKey"},
            {kTBWorkspaceFolderNotFoundErr, "0x53500kTBWorkspaceFolderNotFoundKey"},
            {kTBProviderDoesNotSupportTemplateErr, "0x53500kTBProviderDoesNotSupportTemplate"},
            {kTBErrorRenamingStorageErr, "0x53500kTBErrorRenamingStorageErrorKey"},
            {kTBErrorLoadingRuleDataErr, "0x53500kTBErrorLoadingRuleData"},
            {kTBTableDataMismatchErr, "0x53500kTBTableDataMismatchKey"},
            {kTBTableCollapsedErr, "0x53500kTBTableCollapsedKey"},
            {kTBCellStyleFieldMissingErr, "0x53500kTBCellStyleFieldMissingKey"},
            {kTBCellStyleNotFoundErr, "0x53500kTBCellStyleNotFoundKey"},
            {kTBCellStyleNotAppliedErr, "0x53500kTBCellStyleNotAppliedKey"},
            {kTBVerticalMergeFailedErr, "0x53500kTBVerticalMergeFailedKey"},
            {kTBCopyCellFailedErr, "0x53500kTBCopyCellFailedKey"},
            {kTBCellTextNotFoundErr, "0x53500kTBCellTextNotFoundKey"},
            {kTBInsertRowsFailedErr, "0x53500kTBInsertRowsFailedKey"},
            {kTBMergeMarkerErr, "0x53500kTBMergeMarkerKey"},
            {kTBUnmergeFailedErr, "0x53500kTBUnmergeFailedKey"},
            {kTBTableLabelParseErr, "0x53500kTBTableLabelParseKey"},
            {kTBScriptLabelUnknownCommandErr, "0x53500kTBScriptLabelUnknownCommandKey"},
            {kTBAlternateMergeColumnErr, "0x53500kTBAlternateMergeColumnKey"},
            {kTBColumnWidthUnreadableErr, "0x53500kTBColumnWidthUnreadableKey"},
            {kTBColumnWidthFieldEmptyErr, "0x53500kTBColumnWidthFieldEmptyKey"},
            {kTBColumnWidthFieldMissingErr, "0x53500kTBColumnWidthFieldMissingKey"},
            {kTBColumnWidthNotAppliedErr, "0x53500kTBColumnWidthNotAppliedKey"},
            {kTBErrorCreatingFileErr, "0x53500kTBErrorCreatingFileErrorKey"},
            {kTBPackageDataSourceNotFoundErr, "0x53500kTBPackageDataSourceNotFoundKey"},
            {kTBPackageInsideWorkspaceErr, "0x53500kTBPackageInsideWorkspaceKey"},
            {kTBBase64DecodeError, "0x53500kTBBase64DecodeErrorKey"},
            {kTBBase64PlaceFailedError, "0x53500kTBBase64PlaceFailedErrorKey"},
            {kTBBase64NothingToUpdateError, "0x53500kTBBase64NothingToUpdateErrorKey"},
            {kTBBarcodeEPSFileError, "0x53500kTBGeneratedImageFileErrorKey"},
            {kTBBarcodeCannotEmbedError, "0x53500kTBGeneratedImageCannotEmbedErrorKey"},
            {kTBBarcodeInvalidCharacterError, "0x53500kTBBarcodeInvalidCharacterErrorKey"},
            {kTBBarcodeInvalidLengthError, "0x53500kTBBarcodeInvalidLengthErrorKey"},
            {kTBBarcodeNothingToUpdateError, "0x53500kTBBarcodeNothingToUpdateErrorKey"},
            {kTBBarcodePlaceFailedError, "0x53500kTBBarcodePlaceFailedErrorKey"},
            {kTBBarcodeInvalidTypeError, "0x53500kTBBarcodeInvalidTypeErrorKey"},
            {kTBBarcodeSwatchError, "0x53500kTBBarcodeSwatchErrorKey"},
        },
    };
    return table;
}
