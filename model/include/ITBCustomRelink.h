#pragma once
// The passes of the custom relink, on the utility boss: the customer-specific relink
// processor collects the links of the field markers and tagged frames it meets, works out
// their new references with the relink script in a dry run, or applies the links the dry
// run changed. Which passes run, in which order, is the caller's.

#include "TBCustomRelinkTagData.h"
#include "TBID.h"
#include "TBRefCountedList.h"

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBProject;
class PMString;
class UIDRef;

class ITBCustomRelink : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCUSTOMRELINK;

    enum ePass : int32 { kCollectLinkInformation = 0, kDryRunLinkChanges = 1, kApplyLinkChanges = 2 };
    using Links = TBRefCountedList<TBCustomRelinkTagData>;

    // One pass over the document: its frames first, then its stories. The processor is made
    // with the project, a copy of `links` (the records shared), the relink script and the
    // progress bar's `total`; `scripted` marks a run that a script asked for. Answers the
    // links the pass ended with; `error` takes the message of the last script run that
    // failed, empty when none did.
    virtual Links RunPassOverDocument(ITBProject* project, ePass pass, Links& links, const PMString& script,
                                      int32 total, int16 scripted, const UIDRef& document, PMString& error) const = 0;
    // The same over one page item or story, walked as the general utilities walk an item.
    virtual Links RunPassOverItem(ITBProject* project, ePass pass, Links& links, const PMString& script, int32 total,
                                  int16 scripted, const UIDRef& item, PMString& error) const = 0;
};
