#pragma once
// The customers' own space analyses, on the utility boss: the space usage report by product
// blocks ("HARTOWE") or by offers ("ZELK") in place of the standard one. The tag toolbox
// chooses by the customer-variant setting and reaches them here.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBProject;
class PMString;
class UIDRef;

class ITBCustomerSpaceAnalysis : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCUSTOMERSPACEANALYSIS;

    // Walks the document's stories and frames with the variant's processor and writes its
    // report. False when the variant is none of the two, the reference is no document or the
    // report was not written (a cancelled save included).
    virtual bool16 ReportSpaceUsage(const UIDRef& document, const PMString& variant) = 0;
};
