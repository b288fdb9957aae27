// The exchange handlers of the plug-in's five drag flavours, as the session's drag and drop
// finds them: their codes, never empty, the rule handler taking in anything as rules, and
// a panel table promising each flavour only through its handler.

#include "UIHostTest.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IDataExchangeHandler.h"
#include "drawing/IDragDropController.h"
#include "drawing/IPMDataObject.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

namespace {

// Checks the handlers that the session's drag and drop controller gives for the plug-in's flavour
// codes. Handler looks one up by flavour, and Item builds a fresh data object that promises the
// flavours given without putting data behind them. The first test goes through the codes one by
// one and the second compares how the handlers answer for data that is not their own. Both ask the
// controller anew for each handler, so no state is kept in the fixture.
class TBUIDataExchangeHandlersTest : public UIHostTest {
protected:
    IDataExchangeHandler* Handler(PMFlavor flavor) const
    {
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        // Null stands both for a session without a controller and for a flavour without a handler,
        // so the callers assert on the result before they use it.
        return controller ? controller->QueryHandler(flavor) : nullptr;
    }
    static InterfacePtr<IPMDataObject> Item(std::initializer_list<PMFlavor> promised)
    {
        InterfacePtr<IPMDataObject> item(static_cast<IPMDataObject*>(CreateObject(kPMDataObjectBoss, IID_IPMDATAOBJECT)));
        for (PMFlavor flavor : promised) item->PromiseFlavor(flavor);
        return item;
    }
};

}  // namespace

TEST_F(TBUIDataExchangeHandlersTest, EachFlavourHasItsHandlerWithExactlyItsCodeAndNoneIsEverEmpty)
{
    const struct {
        const char* fCode;
        PMFlavor fValue;
    } cases[] = {{"PROD", 0x50524F44}, {"TBRf", 0x54425266}, {"TBRs", 0x54425273},
                 {"TBIm", 0x5442496D}, {"TBDs", 0x54424473}};
    for (const auto& c : cases) {
        PMFlavor flavor = 0;
        // Each pass shifts the earlier characters up one byte: "PROD" goes 0x50, 0x5052, 0x50524F,
        // 0x50524F44. The cast to unsigned char keeps a character above 0x7F from being
        // sign-extended over the bytes already there.
        for (int i = 0; i < 4; ++i) flavor = (flavor << 8) | static_cast<unsigned char>(c.fCode[i]);
        ASSERT_EQ(flavor, c.fValue) << c.fCode << ": the first character is the most significant byte";
        IDataExchangeHandler* handler = Handler(flavor);
        ASSERT_TRUE(handler) << c.fCode;
        EXPECT_EQ(handler->GetFlavor(), c.fValue) << c.fCode;
        EXPECT_FALSE(handler->IsEmpty()) << c.fCode;
        // Taking in a promise without data leaves it as it was: still not empty.
        InterfacePtr<IPMDataObject> item = Item({flavor});
        EXPECT_EQ(handler->Internalize(item), kSuccess) << c.fCode;
        EXPECT_TRUE(handler->GetScrap().fText.empty() && handler->GetScrap().fBytes.empty()) << c.fCode;
        EXPECT_FALSE(handler->IsEmpty()) << c.fCode;
    }
    // A missing controller would give null here too, but the assertions in the loop above have
    // already ruled that out.
    EXPECT_FALSE(Handler(MakeFlavor("TBRx"))) << "no handler of a flavour the plug-in does not have";
}

TEST_F(TBUIDataExchangeHandlersTest, TheRuleHandlerTakesInAnythingAsRulesTheOthersOnlyTheirOwnPromise)
{
    InterfacePtr<IPMDataObject> nothing = Item({});
    InterfacePtr<IPMDataObject> text = Item({kTextFlavor});

    IDataExchangeHandler* rules = Handler(MakeFlavor("TBRf"));
    ASSERT_TRUE(rules);
    // The cast gives the null entry the same type as the other two; a bare nullptr in the braced
    // list would leave the loop's element type undeducible.
    for (IPMDataObject* item : {nothing.get(), text.get(), static_cast<IPMDataObject*>(nullptr)}) {
        const DataExchangeResponse response = rules->CanInternalizeData(item);
        EXPECT_TRUE(response.fCanDo);
        EXPECT_EQ(response.fInternalFlavor, MakeFlavor("TBRf"));
        // No external flavour is named even for the item that promises text, so the answer is the
        // same for all three items.
        EXPECT_EQ(response.fExternalFlavor, kNoFlavor);
        EXPECT_EQ(response.fFlags, 0);
    }
    for (PMFlavor external : {kTextFlavor, kNoFlavor, MakeFlavor("TBRs")})
        EXPECT_TRUE(rules->CanConvertExternalFlavor(external));

    for (PMFlavor code : {MakeFlavor("TBRs"), MakeFlavor("TBIm"), MakeFlavor("PROD"), MakeFlavor("TBDs")}) {
        IDataExchangeHandler* handler = Handler(code);
        ASSERT_TRUE(handler) << FlavorName(code);
        EXPECT_FALSE(handler->CanInternalizeData(text).fCanDo) << FlavorName(code);
        EXPECT_FALSE(handler->CanConvertExternalFlavor(kTextFlavor)) << FlavorName(code);
        // The promise is made with the handler's own flavour, so a refusal of text above and an
        // acceptance here differ only in the flavour promised.
        InterfacePtr<IPMDataObject> own = Item({handler->GetFlavor()});
        const DataExchangeResponse response = handler->CanInternalizeData(own);
        EXPECT_TRUE(response.fCanDo) << FlavorName(code);
        EXPECT_EQ(response.fInternalFlavor, handler->GetFlavor()) << FlavorName(code);
    }
}
