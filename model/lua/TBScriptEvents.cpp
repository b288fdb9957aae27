/*
 * Defines the arrays that let callers loop over the event names, value names and link schemes
 * instead of naming each constant. The header's extern declarations give these const arrays
 * external linkage, so it has to be included here.
 */
#include "TBScriptEvents.h"

namespace TBScriptEventKey {

// The size is written here and in the header: a size larger than the list would leave null
// pointers at the end.
const std::array<const char*, 24> kEventNames{
    kPreSynchronizeWithDataSource,
    kPostSynchronizeWithDataSource,
    kPreUpdateDocument,
    kPostUpdateDocument,
    kPreUpdateSnapshot,
    kPostUpdateSnapshot,
    kPreUpdateDataSource,
    kPostUpdateDataSource,
    kPostLoadDataSource,
    kPostPurgeDeleted,
    kPreImageImport,
    kPostImageImport,
    kCustomImageImport,
    kCustomCheckImage,
    kPrePaginateDocument,
    kPostPaginateDocument,
    kPostPaginateItem,
    kPaginationProgress,
    kPostDropOnDocument,
    kPostDropOnRuleSet,
    kPostSavePDF,
    kPostSaveDocument,
    kPreSaveVersionedDocument,
    kPreCloseVersionedDocument,
};

const std::array<const char*, 12> kEventKeys{
    kDataSource,    kKey,       kField,     kFieldContent, kId,      kPath,
    kDocumentTitle, kStepIndex, kStepCount, kStepMessage,  kErrorId, kErrorMessage,
};

const std::array<const char*, 4> kLinkSchemes{kLinkSchemeCCLibraries, kLinkSchemeFile, kLinkSchemeHTTP,
                                              kLinkSchemeHTTPS};

}  // namespace TBScriptEventKey
