#pragma once
// Which customer's processing stands in for the standard behaviour. One setting chooses it,
// "CustomerVariant" of the scope "Tabrova", compared exactly: any other text, a different
// letter case included, is the standard. The two older switches, "UseKestrelbyAutoPickup" and
// "MarlowfenTableHeaderPickup", still turn their variant on, so stored settings of either form
// keep working.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"

namespace TBCustomerVariant {

enum eVariant : int32 {
    kStandard = 0,
    kKestrelby,
    kLumivar,
    kMarlowfen,
    kWexmoor,
    kHartowe,
    kZelk,
};

// What a variant stands in for; the variant-to-object table names one entry per variant.
enum eService : int32 {
    kNoService = 0,
    kAutoPickupOfTextAndLayout,  // the auto pickup of text and layout selections
    kTablePickupAction,          // the user interface's auto-pickup action over a document's tables
    kTableHeaderPickup,          // the header pickup inside the cell-selection pickup
    kFolderScanImport,           // the picture import of the folder-scan dialog
    kSpaceUsageReport,           // the space usage request
};

struct Entry {
    const char* fName;
    eVariant fVariant;
    eService fService;
    ClassID fBoss;  // the object made in place of the standard one, or kInvalidClass
};

// The whole table, in a fixed order.
const Entry* Table(int32& count);

// The variant a setting's text names: exact comparison, the standard for anything else.
eVariant FromText(const PMString& text);
// The variant of the session's setting (the standard without a settings store).
eVariant Current();
// True when the variant of `service` is chosen: by "CustomerVariant", or for the auto pickup
// and the header pickup by their own boolean setting.
bool16 IsChosen(eService service);
// The auto pickup to make for a selection: the customer's for text and layout selections when
// chosen; the standard one for the default selection (`defaultSelection`) whatever is chosen.
ClassID AutoPickupBoss(bool16 defaultSelection);

}  // namespace TBCustomerVariant
