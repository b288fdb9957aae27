#pragma once
// The model plug-in's numbers, one named constant each, grouped by ID space. The same
// number often appears in several spaces (0x5359D is an implementation here and a boss
// class elsewhere); the strong types keep them apart.

#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"

// Plug-in.
constexpr PluginID kTBPluginID{0x53500};  // the model plug-in; also the prefix of its string keys

// Interfaces.
constexpr PMIID IID_ITBERRORUTILS{0x53569};               // error-code texts, on the utility boss
constexpr PMIID IID_ITBREFCOUNTEDOBJECTHOLDER{0x535C8};   // one reference-counted object carried by a host object
constexpr PMIID IID_ITBTAGBOUNDSATTRDATA{0x5350F};        // the field-marker attribute's data

// Boss classes.
constexpr ClassID kTBTagBoundsAttrBoss{0x5351D};       // the field-marker text attribute of every marker character
constexpr ClassID kTBErrorStringServiceBoss{0x53522};  // the plug-in's error-string service and its provider

// Implementations.
constexpr ImplementationID kTBErrorStringServiceImpl{0x53522};      // the plug-in's codes for the host's error strings
constexpr ImplementationID kTBErrorUtilsImpl{0x5359D};              // ITBErrorUtils
constexpr ImplementationID kTBRefCountedObjectHolderImpl{0x535C8};  // ITBRefCountedObjectHolder
constexpr ImplementationID kTBTagBoundsAttrDataImpl{0x53531};       // ITBTagBoundsAttrData (persistent)

// Resources.
constexpr RsrcID kTBErrorStringTableRsrcID{650};  // error code to string key, for the host's error strings

// Error codes (ErrorCode values, not an ID space).
constexpr ErrorCode kTBBadFileFormatErr = 0x53501;              // a file is not in the expected format
constexpr ErrorCode kTBUnknownProviderErr = 0x53502;            // no data provider of that name
constexpr ErrorCode kTBBadProjectNameErr = 0x53503;             // a project name that cannot be used
constexpr ErrorCode kTBNotEnoughMemoryErr = 0x53504;            // an allocation failed
constexpr ErrorCode kTBErrorLoadingProjectErr = 0x53505;        // a project could not be loaded
constexpr ErrorCode kTBProjectExistsErr = 0x53506;              // a project of that name exists
constexpr ErrorCode kTBColumnMismatchErr = 0x53508;             // data columns differ from the definitions
constexpr ErrorCode kTBSilentErr = 0x5350B;                     // a failure already reported, never shown again
constexpr ErrorCode kTBInternalErr = 0x5350C;                   // an internal failure without details
constexpr ErrorCode kTBUnexpectedErr = 0x5350E;                 // message carried by the first parameter
constexpr ErrorCode kTBInvalidDirectoryErr = 0x5350F;           // a folder that does not exist or cannot be used
constexpr ErrorCode kTBKeyFieldIsMissingErr = 0x53512;          // a key field is missing from the data
constexpr ErrorCode kTBOrderOfKeyFieldsChangedErr = 0x53513;    // the key fields came in another order
constexpr ErrorCode kTBFieldNameIsBlankErr = 0x53514;           // a field without a name
constexpr ErrorCode kTBMessageErr = 0x53517;                    // message carried by the first parameter
constexpr ErrorCode kTBFileNotFoundErr = 0x53518;               // ~1: the file
constexpr ErrorCode kTBErrorDeletingPIFFileErr = 0x53519;       // a PIF file could not be deleted
constexpr ErrorCode kTBProductsNotUniqueErr = 0x5351B;          // two products share a key
constexpr ErrorCode kTBFieldNamesNotUniqueErr = 0x5351C;        // two fields share a name
constexpr ErrorCode kTBGroupGeometryErrorCopyingErr = 0x53525;  // a group's geometry could not be copied
constexpr ErrorCode kTBUnhandledExceptionErr = 0x53527;         // internal error; ~1 source file, ~2 line
constexpr ErrorCode kTBErrorReadingXMLErr = 0x53528;            // an XML file could not be read
constexpr ErrorCode kTBErrorCreatingStorageErr = 0x53529;       // storage could not be created
constexpr ErrorCode kTBErrorDeletingStorageErr = 0x5352A;       // storage could not be deleted
constexpr ErrorCode kTBErrorWritingStorageErr = 0x5352B;        // storage could not be written
constexpr ErrorCode kTBErrorReadingStorageErr = 0x5352C;        // storage could not be read
constexpr ErrorCode kTBErrorCopyingStorageErr = 0x5352D;        // storage could not be copied
constexpr ErrorCode kTBNoKeysDefinedErr = 0x5352E;              // no key field defined
constexpr ErrorCode kTBTooManyKeysDefinedErr = 0x5352F;         // more key fields than allowed
constexpr ErrorCode kTBWorkspaceFolderNotFoundErr = 0x5354D;    // the workspace folder is missing
constexpr ErrorCode kTBProviderDoesNotSupportTemplateErr = 0x5354E;  // the provider cannot make a template
constexpr ErrorCode kTBErrorRenamingStorageErr = 0x5355A;       // storage could not be renamed
constexpr ErrorCode kTBXMLModuleNotAvailableErr = 0x53592;      // the XML services are missing
constexpr ErrorCode kTBErrorLoadingRuleDataErr = 0x53596;       // formatting-rule data could not be read
constexpr ErrorCode kTBErrorCreatingFileErr = 0x535E9;          // a file could not be created
