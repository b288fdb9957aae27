#pragma once
// The vocabulary every unit of both plug-ins shares: the names of the script events
// (each also the base name of its script file), the names of the values handed to an
// event script, the link schemes, and the point that stands for "no point".

#include "base/PMPoint.h"

#include <array>

namespace TBScriptEventKey {

// Event names.
inline constexpr const char* kPreSynchronizeWithDataSource = "PreSynchronizeWithDataSource";
inline constexpr const char* kPostSynchronizeWithDataSource = "PostSynchronizeWithDataSource";
inline constexpr const char* kPreUpdateDocument = "PreUpdateDocument";
inline constexpr const char* kPostUpdateDocument = "PostUpdateDocument";
inline constexpr const char* kPreUpdateSnapshot = "PreUpdateSnapshot";
inline constexpr const char* kPostUpdateSnapshot = "PostUpdateSnapshot";
inline constexpr const char* kPreUpdateDataSource = "PreUpdateDataSource";
inline constexpr const char* kPostUpdateDataSource = "PostUpdateDataSource";
inline constexpr const char* kPostLoadDataSource = "PostLoadDataSource";
inline constexpr const char* kPostPurgeDeleted = "PostPurgeDeleted";
inline constexpr const char* kPreImageImport = "PreImageImport";
inline constexpr const char* kPostImageImport = "PostImageImport";
inline constexpr const char* kCustomImageImport = "CustomImageImport";
inline constexpr const char* kCustomCheckImage = "CustomCheckImage";
inline constexpr const char* kPrePaginateDocument = "PrePaginateDocument";
inline constexpr const char* kPostPaginateDocument = "PostPaginateDocument";
inline constexpr const char* kPostPaginateItem = "PostPaginateItem";
inline constexpr const char* kPaginationProgress = "PaginationProgress";
inline constexpr const char* kPostDropOnDocument = "PostDropOnDocument";
inline constexpr const char* kPostDropOnRuleSet = "PostDropOnRuleSet";
inline constexpr const char* kPostSavePDF = "PostSavePDF";
inline constexpr const char* kPostSaveDocument = "PostSaveDocument";
inline constexpr const char* kPreSaveVersionedDocument = "PreSaveVersionedDocument";
inline constexpr const char* kPreCloseVersionedDocument = "PreCloseVersionedDocument";

// Names of the values handed to an event script.
inline constexpr const char* kDataSource = "datasource";
inline constexpr const char* kKey = "key";
inline constexpr const char* kField = "field";
inline constexpr const char* kFieldContent = "fieldContent";
inline constexpr const char* kId = "id";
inline constexpr const char* kPath = "path";
inline constexpr const char* kDocumentTitle = "documentTitle";
inline constexpr const char* kStepIndex = "stepindex";
inline constexpr const char* kStepCount = "stepcount";
inline constexpr const char* kStepMessage = "stepmessage";
inline constexpr const char* kErrorId = "errorId";            // set by a script to report failure
inline constexpr const char* kErrorMessage = "errorMessage";  // set by a script with the failure's text

// Every event name and every value name, in the order above.
extern const std::array<const char*, 24> kEventNames;
extern const std::array<const char*, 12> kEventKeys;

// Link schemes.
inline constexpr const char* kLinkSchemeCCLibraries = "cclibraries";
inline constexpr const char* kLinkSchemeFile = "file";
inline constexpr const char* kLinkSchemeHTTP = "http";
inline constexpr const char* kLinkSchemeHTTPS = "https";
extern const std::array<const char*, 4> kLinkSchemes;

// Stands for "no point" where a position is optional.
inline constexpr PMPoint kInvalidPoint{-32767.0, -32767.0};

}  // namespace TBScriptEventKey
