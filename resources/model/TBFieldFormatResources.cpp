// The workspace's catalogue of numeric formats, the command that adds a user's format to
// it, and the names of the built-in formats. The two euro masks live in the string table
// so that each language can place its euro sign and separators.

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"

namespace {

void AddFieldFormatResources(PlugInResources& r)
{
    r.fAddIns.push_back({kWorkspaceBoss, {{IID_ITBFIELDFORMATLIST, kTBFieldFormatListImpl}}});
    r.fClasses.push_back({kTBNewExampleFormatCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBNewExampleFormatCmdImpl}, {IID_ISTRINGDATA, kStringDataImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBEuroPrefixNumericFormattingNoTranslateKey", "\u20AC###,###.##;-\u20AC###,###.##"},
                        {"0x53500kTBEuroSuffixNumericFormattingNoTranslateKey", "###.###,## \u20AC;-###.###,## \u20AC"},
                        {"0x53500kTBDollarNumberFormatStringKey", "Dollar"},
                        {"0x53500kTBPoundNumberFormatStringKey", "Pound"},
                        {"0x53500kTBEuroPrefixNumberFormatStringKey", "Euro (before)"},
                        {"0x53500kTBEuroSuffixNumberFormatStringKey", "Euro (after)"},
                        {"0x53500kTBYuanSuffixNumberFormatStringKey", "Yuan"},
                        {"0x53500kTBJaYenNumberFormatStringKey", "Yen"},
                        {"0x53500kTBWholeNumberFormatStringKey", "Whole number"},
                        {"0x53500kTBOneDPNumberFormatStringKey", "1 decimal place"},
                        {"0x53500kTBTwoDPNumberFormatStringKey", "2 decimal places"},
                        {"0x53500kTBThreeDPNumberFormatStringKey", "3 decimal places"},
                        {"0x53500kTBFourDPNumberFormatStringKey", "4 decimal places"},
                        {"0x53500kTBFiveDPNumberFormatStringKey", "5 decimal places"},
                        {"0x53500kTBSixDPNumberFormatStringKey", "6 decimal places"},
                        {"0x53500kTBCustomPanelTitleKey", "Custom"},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddFieldFormatResources)
