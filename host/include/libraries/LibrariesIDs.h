#pragma once
// IDs of the object libraries module: files of stored page items that the user opens
// beside documents.

#include "objectmodel/IDs.h"

// Services.
constexpr ServiceID kLibraryService{0x9801};  // the library service: open, close and create libraries

// Boss classes.
constexpr ClassID kLibraryServiceBoss{0xF15001};  // the default provider of the library service
constexpr ClassID kLibraryBoss{0xF15002};         // one open object library
constexpr ClassID kLibraryAssetBoss{0xF15110};    // one asset handed out by a library

// Interfaces.
constexpr PMIID IID_ILIBRARYSERVICE{0x9801};  // ILibraryService: the open libraries
constexpr PMIID IID_ILIBRARY{0x9803};         // ILibrary: one open library
constexpr PMIID IID_ILIBRARYASSETCOLLECTION{0x9804};  // ILibraryAssetCollection: the assets of a library
constexpr PMIID IID_ILIBRARYDATA{0x980A};             // ILibraryData: texts stored in a library
constexpr PMIID IID_ILIBRARYASSET{0xF15120};          // ILibraryAsset: one asset
constexpr PMIID IID_ILIBRARYASSETCOMMANDS{0x9809};    // ILibraryAssetCommands (utility): page items as an asset

// Implementations.
constexpr ImplementationID kLibraryServiceProviderImpl{0xF15010};  // IK2ServiceProvider of the library service
constexpr ImplementationID kLibraryServiceImpl{0xF15011};
constexpr ImplementationID kLibraryImpl{0xF15012};
constexpr ImplementationID kLibraryAssetCollectionImpl{0xF15111};
constexpr ImplementationID kLibraryDataImpl{0xF15112};
constexpr ImplementationID kLibraryAssetImpl{0xF15113};
constexpr ImplementationID kLibraryAssetCommandsImpl{0xF15114};

// Error codes.
constexpr ErrorCode kLibraryNotALibraryError = 0xF15101;  // the file is missing or holds no library
constexpr ErrorCode kLibraryExistsError = 0xF15102;       // a library is not created over an existing file
constexpr ErrorCode kLibraryLockedError = 0x2F7101;       // the library is locked against changes
