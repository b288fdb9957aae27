// The HTML text parser as a service (see ITBHTMLTextUtils): each answer is a fragment's,
// made for the one call.

#include "ITBHTMLTable.h"
#include "ITBHTMLTextUtils.h"
#include "TBHTMLTextFragment.h"
#include "TBID.h"

#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBHTMLTextUtils : public CPMUnknown<ITBHTMLTextUtils> {
public:
    explicit TBHTMLTextUtils(IPMUnknown* boss) : CPMUnknown<ITBHTMLTextUtils>(boss) {}

    bool16 ParseFirstHTMLTable(const WideString& html, int32 htmlFlags, int32 maxRows, int32 maxColumns,
                               ITBHTMLTable*& table, bool16& cut, PMString& error) const override
    {
        table = nullptr;
        cut = kFalse;
        TBHTMLTextFragment fragment(htmlFlags);
        fragment.SetTableGridLimits(maxRows, maxColumns);
        if (!fragment.ParseForTabularField(html)) {
            error = PMString(fragment.GetErrorText());
            return kFalse;
        }
        // The table outlives the fragment: its cells share the fragment's parse.
        table = fragment.GetFirstHTMLTable();
        if (!table) return kTrue;
        table->AddRef();
        cut = fragment.WasTableCut();
        return kTrue;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBHTMLTextUtils, kTBHTMLTextUtilsImpl)
