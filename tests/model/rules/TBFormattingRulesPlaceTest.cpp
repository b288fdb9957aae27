// Rules placed as page items, reworked by their scripts and put into text: the placed items'
// geometry, what stays after a failure, the script results, and what the document dump
// shows afterwards.

#include "ModelHostTest.h"
#include "PaginationModuleDouble.h"
#include "RuleSnippet.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBFieldDefinition.h"
#include "ITBUtils.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBRuleData.h"
#include "ITBRuleSetFacade.h"
#include "ITBRulePersistData.h"
#include "ITBScriptingModuleUtils.h"
#include "TBFormattingRulesMgr.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBRuleDataSaver.h"
#include "TBError.h"

#include "base/MemoryStream.h"
#include "base/RangeData.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "objectmodel/Boss.h"
#include "scripting/IScript.h"
#include "scripting/IScriptEngineUtils.h"
#include "scripting/ScriptData.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

#include <string>
#include <utility>

namespace {

// The companion scripting module as the tests give it: the rule's JavaScript runs in the
// host's JavaScript engine; a run whose value is "delete" deletes the item it ran on, one
// whose value is "two" puts two frames in its place.
InterfaceFactory*& TestFactoryList()
{
    // A static inside a function exists as soon as it is first asked for, even during static
    // initialisation, so registration does not depend on the order of globals. It is returned by
    // reference so that a factory can make itself the new head.
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTestPluginID{0x1915D4};
// This id joins two places: the resource table below names it as the implementation of the
// scripting interface, and the macro after the namespace registers the class under it.
constexpr ImplementationID kScriptingModuleDoubleImpl{0x1915D5};

class ScriptingModuleDouble : public CPMUnknown<ITBScriptingModuleUtils> {
public:
    explicit ScriptingModuleDouble(IPMUnknown* boss) : CPMUnknown<ITBScriptingModuleUtils>(boss) {}
    // Runs the script first and touches the document afterwards, so a script that fails returns
    // its code with the item still in place. On success the text value of the result decides what
    // happens to the item.
    ErrorCode RunScript(const ScriptData& script, IScript* target, ITBProject*, ITBRecordList*, int32,
                        PMString& error) override
    {
        Utils<IScriptEngineUtils> engines;
        if (!engines) return kFailure;
        engines->CreateEngine(PMString("rules-test"));
        ScriptData result;
        const ErrorCode code = engines->RunScriptInEngine(PMString("rules-test"), script, {}, result, error, kFalse,
                                                          kFalse, 0, PMString());
        if (code != kSuccess) return code;
        const PMString value = result.GetPMString();
        // A script with any other value, such as "keep", counts as done, and the item stays as the
        // script left it.
        if (value != PMString("delete") && value != PMString("two")) return kSuccess;
        const UIDRef item = ::GetUIDRef(target);
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        // The parent is fetched before the item is deleted, because the new frames go into it and
        // the deleted item can no longer be asked.
        InterfacePtr<IHierarchy> parent(hierarchy->QueryParent());
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(item)));
        if (const ErrorCode removed = CmdUtils::ProcessCommand(remove); removed != kSuccess) return removed;
        if (value == PMString("two")) {
            for (const PMRect& bounds : {PMRect(0, 0, 10, 10), PMRect(20, 0, 30, 10)}) {
                const UIDRef frame = PageItemUtils::CreateSplineItem(::GetUIDRef(parent), bounds);
                // Frames a script copies from a placed rule carry its name.
                InterfacePtr<ICommand> name(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, UIDList(frame)));
                InterfacePtr<ITBRulePersistData> data(name, IID_ITBRULEPERSISTDATA);
                // The name gives the manager something to clear: a later test expects the two
                // frames to have no rule name once they are grouped.
                data->SetRuleName(WideString("Copied"));
                CmdUtils::ProcessCommand(name);
            }
        }
        return kSuccess;
    }
    ErrorCode RunScriptIntoText(const ScriptData&, ITextModel*, int32, ITBProject*, ITBRecordList*, bool16, eAccess,
                                PMString&) override
    {
        // Fails whatever it is given; the JavaScript rules in these tests run on placed items
        // through RunScript.
        return kFailure;
    }
};

const PlugInResources& TestResources()
{
    // Adds the double to the existing utilities boss, where code that asks for the scripting
    // utility through Utils finds it. The table is static because the plug-in is given a function
    // that returns a reference to it.
    static const PlugInResources resources{kTestPluginID,
                                           "rules-place-test",
                                           {},
                                           {{kUtilsBoss, {{IID_ITBSCRIPTINGMODULEUTILS, kScriptingModuleDoubleImpl}}}},
                                           {},
                                           {}};
    return resources;
}

PlugIn* TestPlugIn()
{
    // One plug-in object serves the whole test run; the fixtures hand out its address, so it has
    // to outlive them.
    static PlugIn plugIn(&TestResources, &TestFactoryList);
    return &plugIn;
}

}  // namespace

// Registers the class in the list that TestPlugIn passes on, under the id its resources name. List
// and id have to agree with those two, or the boss would name an implementation that has no
// factory.
TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, ScriptingModuleDouble, kScriptingModuleDoubleImpl, nullptr)

namespace {

// Passed as a coordinate, this stands for no position. With both coordinates set to it a rule is
// centred; one real coordinate is enough to make a position.
const PMReal kNoPosition(8.98846567431158e307);

// Fixture for placing rules. Its one page has two text frames: the first story, "Before after",
// receives rules and anchored items, and the second frame, "Content", can be turned into a rule's
// snippet. The page, its spread and the layer that takes new items are kept as references, so
// tests can compare positions and count what a call leaves behind.
class TBFormattingRulesPlaceTest : public ModelHostTest {
protected:
    TBFormattingRulesPlaceTest() : ModelHostTest("ruleplace") {}

    // Loads the doubles for the pagination and the scripting module. A derived fixture that
    // overrides this replaces the whole list and has to name again what it still needs.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn(), TestPlugIn()}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        builder.Pages(1)
            .TextFrame(0, PMRect(36, 36, 300, 200), "Before after")
            .TextFrame(0, PMRect(36, 300, 300, 400), "Content");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = builder.GetStory(0);
        fContentFrame = builder.GetFrame(1);
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fPage = UIDRef(DB(), pages->GetNthPageUID(0));
        InterfacePtr<IHierarchy> page(fPage, IID_IHIERARCHY);
        fSpread = UIDRef(DB(), page->GetSpreadUID());
        // This is the parent that new items on the page are given. Items made and placed here
        // become its children, which is what ItemsOnLayer counts.
        fLayer = PageItemUtils::GetPageItemParent(fPage);
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }
    InterfacePtr<ITBFormattingRulesMgr> Rules() const
    {
        return InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
    }
    // Gives the class behind the interface, for the calls that are made on it directly. The
    // interface pointer is released on return, so the raw pointer is good for as long as the
    // document keeps its manager.
    TBFormattingRulesMgr* Manager() const { return static_cast<TBFormattingRulesMgr*>(Rules().get()); }

    static PMRect Bounds(const UIDRef& item)
    {
        // Pasteboard coordinates are common to the document, so items with different parents, such
        // as a page and a placed frame, can be compared.
        return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    }

    // The items' snippet; the items themselves go again.
    std::string SnippetOf(const UIDList& items)
    {
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        EXPECT_EQ(Utils<ISnippetExport>()->ExportToStream(stream.get(), items), kSuccess);
        // The source items are deleted once exported, so that they do not count as items on the
        // layer. The caller's references are dead after this call.
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(items));
        EXPECT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
        const std::vector<uint8>& bytes = stream->GetBytes();
        // The string is built from the byte range, so zero bytes inside a snippet are kept.
        return std::string(bytes.begin(), bytes.end());
    }
    std::string FrameSnippet(const PMRect& bounds) { return SnippetOf(UIDList(PageItemUtils::CreateSplineItem(fLayer, bounds))); }

    void MakeRule(const char* name, const std::string& snippet, ITBRuleData::eRuleType type = ITBRuleData::eSnippet,
                  const char* function = "", const char* keyScript = "")
    {
        UIDRef rule;
        ASSERT_EQ(Rules()->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        InterfacePtr<ITBRuleData> current(rule, IID_ITBRULEDATA);
        // The copy carries over the stored rule's name and other fields; the settings below then
        // replace the ones a test cares about. The update command writes everything back at once,
        // with a null name to keep the old one.
        data->Copy(current);
        SetRuleSnippet(data.get(), snippet);
        data->SetType(type);
        data->SetFunction(WideString(function));
        data->SetRegenerationKeyGenerationScript(WideString(keyScript));
        ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }

    InterfacePtr<ITBRuleData> Rule(const char* name)
    {
        return InterfacePtr<ITBRuleData>(Rules()->QueryRuleByName(PMString(name), nullptr, nullptr));
    }

    UIDRef PlaceCentred(const char* name)
    {
        // The coordinates are variables because the call takes them along with its other results;
        // fresh ones for a call keep one placement from affecting the next.
        PMReal x = kNoPosition;
        PMReal y = kNoPosition;
        UIDRef placed;
        PMString error;
        EXPECT_EQ(Rules()->PlaceRuleOnSpread(WideString(name), nullptr, fSpread, x, y, PMRect::kTopLeft, placed,
                                             error, kTrue),
                  kSuccess)
            << error.GetUTF8String();
        return placed;
    }

    int32 ItemsOnLayer() const
    {
        // Counts direct children, so a group is one item however many frames it holds.
        InterfacePtr<IHierarchy> layer(fLayer, IID_IHIERARCHY);
        return layer->GetChildCount();
    }

    UIDRef fDocument;
    UIDRef fStory;
    UIDRef fContentFrame;
    UIDRef fPage;
    UIDRef fSpread;
    UIDRef fLayer;
};

TEST_F(TBFormattingRulesPlaceTest, WithoutAPositionTheRuleIsCentredOnTheSpreadAndCarriesTheRulesName)
{
    MakeRule("Card", FrameSnippet(PMRect(0, 0, 100, 50)));
    const UIDRef placed = PlaceCentred("Card");
    ASSERT_NE(placed, UIDRef::gNull);
    const PMPoint centre = Bounds(placed).GetPoint(PMRect::kCenter);
    const PMPoint page = Bounds(fPage).GetPoint(PMRect::kCenter);
    EXPECT_EQ(centre.X(), page.X());
    EXPECT_EQ(centre.Y(), page.Y());
    InterfacePtr<ITBRulePersistData> data(placed, IID_ITBRULEPERSISTDATA);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetRuleName(), WideString("Card"));
    // The placed item's revision number is the time stamp its rule had when it was placed.
    EXPECT_EQ(data->GetRevisionNo(), Rule("Card")->GetTimeStamp());

    // One real coordinate is a position: the top-left corner lands there.
    PMReal x = 10.0;
    PMReal y = kNoPosition;
    UIDRef second;
    PMString error;
    ASSERT_EQ(Rules()->PlaceRuleOnSpread(WideString("Card"), nullptr, fSpread, x, y, PMRect::kTopLeft, second, error,
                                         kTrue),
              kSuccess);
    // Just the left edge is checked, as y was left without a position.
    EXPECT_EQ(Bounds(second).Left(), PMReal(10.0));
}

TEST_F(TBFormattingRulesPlaceTest, RulesInARowStandSideBySideAndAnUnknownNameStopsAfterTheRulesPlaced)
{
    // The three sizes all differ, so edges that meet and tops that agree come from the placement
    // and not from equal frames.
    MakeRule("A", FrameSnippet(PMRect(0, 0, 40, 30)));
    MakeRule("B", FrameSnippet(PMRect(0, 0, 20, 60)));
    MakeRule("C", FrameSnippet(PMRect(0, 0, 30, 10)));
    const int32 before = ItemsOnLayer();
    K2Vector<PMString> names{PMString("A"), PMString("B"), PMString("C")};
    ASSERT_EQ(Rules()->PlaceRulesInDocument(names, fSpread), kSuccess);
    InterfacePtr<IHierarchy> layer(fLayer, IID_IHIERARCHY);
    ASSERT_EQ(layer->GetChildCount(), before + 3);
    PMRect rects[3];
    // Placed items are appended to the layer, so the new ones stand at before, before + 1 and
    // before + 2, in the order of the names.
    for (int32 i = 0; i < 3; ++i) rects[i] = Bounds(UIDRef(DB(), layer->GetChildUID(before + i)));
    EXPECT_EQ(rects[0].GetPoint(PMRect::kCenter).X(), Bounds(fPage).GetPoint(PMRect::kCenter).X());
    for (int32 i = 1; i < 3; ++i) {
        // The first rule is centred like a single one. A later one starts at the right edge of its
        // neighbour and shares its top, so the row as a whole is not centred.
        EXPECT_EQ(rects[i].Left(), rects[i - 1].Right()) << i;
        EXPECT_EQ(rects[i].Top(), rects[i - 1].Top()) << i;
    }

    K2Vector<PMString> broken{PMString("A"), PMString("Missing"), PMString("C")};
    EXPECT_EQ(Rules()->PlaceRulesInDocument(broken, fSpread), kFailure);
    // Three items came from the first call and one from this one: A is placed, "Missing" ends the
    // call, and C is not reached.
    EXPECT_EQ(layer->GetChildCount(), before + 4) << "the first rule stays placed";
}

TEST_F(TBFormattingRulesPlaceTest, ReplacingAnInlineGraphicAnchorsTheRuleAtTheSameIndexWithoutAReturn)
{
    MakeRule("Badge", FrameSnippet(PMRect(0, 0, 12, 12)));
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    const UIDRef graphic = PageItemUtils::CreateSplineItem(fLayer, PMRect(0, 0, 5, 5));
    // Index 6 lies between "Before" and the space. It is a variable because the anchoring call may
    // change it.
    int32 at = 6;
    ASSERT_EQ(Manager()->AnchorFormattingRule(graphic, story, at, kFalse), kSuccess);
    // Measured after the graphic was anchored, so it includes the graphic's placeholder character.
    // The replacement must take out one character and put in one; a return added on the way would
    // make the story longer.
    const int32 length = story->TotalLength();

    UIDRef item = graphic;
    // The second argument goes in as the graphic to replace and comes out as the item that took
    // its place.
    ASSERT_EQ(Rules()->ReplacePageItemWithRule(PMString("Badge"), item), kSuccess);
    ASSERT_NE(item, graphic);
    InterfacePtr<IOwnedItem> owned(static_cast<IOwnedItem*>(Manager()->QueryOwnedItem(item)));
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->GetTextIndex(), 6);
    EXPECT_EQ(story->TotalLength(), length);
    EXPECT_FALSE(graphic.ExistsInDB());
}

TEST_F(TBFormattingRulesPlaceTest, AnInlineRulePlacedAgainStaysAtItsTextIndex)
{
    MakeRule("Badge", FrameSnippet(PMRect(0, 0, 12, 12)));
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    UIDRef item = PlaceCentred("Badge");
    int32 at = 6;
    ASSERT_EQ(Manager()->AnchorFormattingRule(item, story, at, kFalse), kSuccess);
    const int32 length = story->TotalLength();

    // The list goes in with the old item and comes back with the new one. The update places the
    // rule afresh, so the old reference has to be gone from the database afterwards.
    UIDList items(item);
    PMString error;
    ASSERT_EQ(Rules()->UpdatePlacedRule(item, items, error, nullptr, kTrue, kTrue), kSuccess) << error.GetUTF8String();
    ASSERT_EQ(items.Length(), 1);
    EXPECT_FALSE(item.ExistsInDB());
    InterfacePtr<IOwnedItem> owned(static_cast<IOwnedItem*>(Manager()->QueryOwnedItem(items.GetRef(0))));
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->GetTextIndex(), 6);
    EXPECT_EQ(story->TotalLength(), length);
    InterfacePtr<ITBRulePersistData> data(items.GetRef(0), IID_ITBRULEPERSISTDATA);
    EXPECT_EQ(data->GetRuleName(), WideString("Badge"));
    // The spread on which a rule is built before it moves to its destination shows up in the dump
    // under this name. Tests below search for it in the same way, after failures too.
    EXPECT_EQ(DocumentDumper::Dump(fDocument).find("SnippetImport"), std::string::npos) << "no scratch spread left";
}

TEST_F(TBFormattingRulesPlaceTest, AnchoringWithAReturnAfterInsertsTwoCharacters)
{
    MakeRule("Badge", FrameSnippet(PMRect(0, 0, 12, 12)));
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    const int32 length = story->TotalLength();
    const UIDRef placed = PlaceCentred("Badge");
    int32 at = 0;
    ASSERT_EQ(Manager()->AnchorFormattingRule(placed, story, at, kTrue), kSuccess);
    // The two characters are the placeholder U+FFFC for the anchored item and the return after it.
    EXPECT_EQ(story->TotalLength(), length + 2);
    EXPECT_EQ(story->GetText(0, 2), WideString(std::u16string_view(u"\uFFFC\r")));
}

TEST_F(TBFormattingRulesPlaceTest, DiffUIDListKeepsTheSecondListsNewItemsInOrder)
{
    UIDList first(DB());
    for (UID uid : {UID(1), UID(2), UID(3)}) first.Append(uid);
    UIDList second(DB());
    // The second list shares 1 and 2 with the first, in another order; 4 and 5 are new and keep
    // the order they have here, although 1 stands between them. That 3 is missing from this list
    // plays no part.
    for (UID uid : {UID(2), UID(4), UID(1), UID(5)}) second.Append(uid);
    UIDList result;
    DiffUIDList(first, second, result);
    ASSERT_EQ(result.Length(), 2);
    EXPECT_EQ(result[0], UID(4));
    EXPECT_EQ(result[1], UID(5));
}

TEST_F(TBFormattingRulesPlaceTest, TheUpdateKeyIsTheScriptsTextResult)
{
    struct Case {
        const char* script;
        ErrorCode result;
        const char* key;
    } cases[] = {
        {"return 42", kSuccess, "42"},
        {"return {}", kSuccess, ""},
        {"return", kSuccess, ""},
    };
    // A number result turns into its text, while a table or no result at all gives an empty key
    // and still counts as success.
    MakeRule("Keyed", FrameSnippet(PMRect(0, 0, 10, 10)));
    for (const Case& c : cases) {
        InterfacePtr<ITBRuleData> rule(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        rule->SetRegenerationKeyGenerationScript(WideString(c.script));
        // The key starts with some text, so an empty result shows that it was really cleared.
        WideString key("untouched");
        EXPECT_EQ(Rules()->RunUpdateKeyGenerationScript(key, nullptr, rule), c.result) << c.script;
        EXPECT_EQ(key.GetUTF8String(), c.key) << c.script;
    }
    InterfacePtr<ITBRuleData> failing(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    failing->SetRegenerationKeyGenerationScript(WideString("error('no key')"));
    WideString key;
    EXPECT_EQ(Rules()->RunUpdateKeyGenerationScript(key, nullptr, failing), kFailure);
    // On failure the key argument brings back the script's error message, so a caller has to look
    // at the result code before using it as a key.
    EXPECT_NE(key.GetUTF8String().find("no key"), std::string::npos) << key.GetUTF8String();
}

TEST_F(TBFormattingRulesPlaceTest, ALuaScriptPlacingTwoFramesGivesThemFollowedByThePlacedItem)
{
    const UIDRef one = PageItemUtils::CreateSplineItem(fLayer, PMRect(0, 0, 50, 50));
    const UIDRef two = PageItemUtils::CreateSplineItem(fLayer, PMRect(60, 0, 100, 50));
    UIDList pair(one);
    pair.Append(two.GetUID());
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(pair));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    MakeRule("Small", FrameSnippet(PMRect(0, 0, 5, 5)));
    // The snippet is a group and the script places "Small" twice by name, the second time 10 to
    // the right and 10 down.
    MakeRule("Group", SnippetOf(group->GetItemListReference()), ITBRuleData::eSnippet,
             "formattingrule:placerule('Small', 0, 0) formattingrule:placerule('Small', 10, 10)");
    const UIDRef placed = PlaceCentred("Group");
    ASSERT_NE(placed, UIDRef::gNull);

    UIDList results(DB());
    PMString error;
    ASSERT_EQ(Manager()->PerformPostProcessing(error, nullptr, Rule("Group"), nullptr, placed, results), kSuccess)
        << error.GetUTF8String();
    ASSERT_EQ(results.Length(), 3);
    // The items the script placed come first, in the order of its calls, and the item it ran on is
    // last.
    EXPECT_EQ(results.GetRef(2), placed);
    const PMRect rule = Bounds(placed);
    // The script's coordinates count from the placed rule's own corner and not from the page: an x
    // of 10 lands 10 to the right of the rule's left edge.
    EXPECT_EQ(Bounds(results.GetRef(1)).Left(), rule.Left() + 10.0);

    // A script that fails gives 1 and its message.
    InterfacePtr<ITBRuleData> failing(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    // A free rule is enough here: post-processing takes the rule data as an argument and does not
    // look it up in the document.
    failing->SetFunction(WideString("formattingrule:placerule('Nowhere', 0, 0)"));
    EXPECT_EQ(Manager()->PerformPostProcessing(error, nullptr, failing, nullptr, placed, results), kFailure);
    EXPECT_NE(error.GetUTF8String().find("formatting rule does not exist"), std::string::npos) << error.GetUTF8String();

    // Rules travel with documents and rule files: a script that runs away or grows without
    // end is stopped with its error, and one reaches no library or object that writes files
    // or takes the bound off.
    for (const auto& [function, expected] :
         {std::pair<const char*, const char*>{"while true do end", "the code was stopped after"},
          {"local s = 'x' while true do s = s .. s end", "not enough memory"},
          {"io.open('written', 'w')", "attempt to index a nil value (global 'io')"},
          {"os.execute('touch executed')", "attempt to call a nil value (field 'execute')"},
          {"package.loadlib('liblua5.3.so', 'luaopen_debug')", "attempt to index a nil value (global 'package')"},
          {"getdom()", "getdom is not available in text content"}}) {
        // One rule object is given the scripts in turn. The messages differ by what is missing: io
        // and package are nil as a whole, while os is there without its execute. The second script
        // doubles its string each round, so it meets the memory bound before the bound on running
        // time.
        failing->SetFunction(WideString(function));
        EXPECT_EQ(Manager()->PerformPostProcessing(error, nullptr, failing, nullptr, placed, results), kFailure)
            << function;
        EXPECT_NE(error.GetUTF8String().find(expected), std::string::npos) << error.GetUTF8String();
    }
}

TEST_F(TBFormattingRulesPlaceTest, AFailingJavaScriptReturnsItsCodeAndLeavesNoDuplicate)
{
    MakeRule("Scripted", FrameSnippet(PMRect(0, 0, 40, 40)), ITBRuleData::eSnippetJavascript, "throw new Error('bad');");
    const UIDRef placed = PlaceCentred("Scripted");
    const int32 before = ItemsOnLayer();
    UIDList results(placed);
    PMString error;
    // The code is the one the script engine reports, so the test asks for something other than
    // success and does not name a value.
    EXPECT_NE(Manager()->PerformPostProcessing(error, nullptr, Rule("Scripted"), nullptr, placed, results), kSuccess);
    EXPECT_NE(error.GetUTF8String().find("bad"), std::string::npos) << error.GetUTF8String();
    // The script runs on a duplicate of the placed item. The unchanged count shows that the
    // duplicate was removed, and the check after it that the original is still the one standing.
    EXPECT_EQ(ItemsOnLayer(), before);
    EXPECT_TRUE(placed.ExistsInDB());
}

TEST_F(TBFormattingRulesPlaceTest, WhatAJavaScriptLeavesReplacesThePlacedItemAndCarriesItsRuleData)
{
    // The script's value is the string itself; "keep" is none of the words the scripting double
    // acts on, so the item survives the script.
    MakeRule("Scripted", FrameSnippet(PMRect(0, 0, 40, 40)), ITBRuleData::eSnippetJavascript, "'keep'");
    MakeRule("Gone", FrameSnippet(PMRect(0, 0, 40, 40)), ITBRuleData::eSnippetJavascript, "'delete'");
    const UIDRef placed = PlaceCentred("Scripted");
    const int32 before = ItemsOnLayer();
    UIDList results(placed);
    PMString error;
    ASSERT_EQ(Manager()->PerformPostProcessing(error, nullptr, Rule("Scripted"), nullptr, placed, results), kSuccess)
        << error.GetUTF8String();
    ASSERT_EQ(results.Length(), 1);
    // Even a script that changes nothing yields a new item: the duplicate it ran on stays and the
    // original goes. Callers must go on with the result list and not with the reference they
    // passed in.
    EXPECT_NE(results.GetRef(0), placed);
    EXPECT_FALSE(placed.ExistsInDB());
    EXPECT_EQ(ItemsOnLayer(), before);
    InterfacePtr<ITBRulePersistData> data(results.GetRef(0), IID_ITBRULEPERSISTDATA);
    EXPECT_EQ(data->GetRuleName(), WideString("Scripted"));

    MakeRule("Pair", FrameSnippet(PMRect(0, 0, 40, 40)), ITBRuleData::eSnippetJavascript, "'two'");
    const UIDRef pairRule = PlaceCentred("Pair");
    UIDList grouped(pairRule);
    ASSERT_EQ(Manager()->PerformPostProcessing(error, nullptr, Rule("Pair"), nullptr, pairRule, grouped), kSuccess)
        << error.GetUTF8String();
    // The two frames left by the script are put into one group, so a placed rule stays a single
    // item.
    ASSERT_EQ(grouped.Length(), 1);
    InterfacePtr<IHierarchy> group(grouped.GetRef(0), IID_IHIERARCHY);
    ASSERT_EQ(group->GetChildCount(), 2);
    for (int32 i = 0; i < 2; ++i) {
        InterfacePtr<ITBRulePersistData> child(DB(), group->GetChildUID(i), IID_ITBRULEPERSISTDATA);
        // The frames arrived with the name "Copied". It is cleared and the group carries the
        // rule's name; otherwise one placement would look like several placed rules.
        EXPECT_TRUE(child->GetRuleName().empty()) << i;
    }
    InterfacePtr<ITBRulePersistData> groupData(grouped.GetRef(0), IID_ITBRULEPERSISTDATA);
    EXPECT_EQ(groupData->GetRuleName(), WideString("Pair"));

    const UIDRef other = PlaceCentred("Gone");
    UIDList none(other);
    ASSERT_EQ(Manager()->PerformPostProcessing(error, nullptr, Rule("Gone"), nullptr, other, none), kSuccess);
    // A script that deletes its item is a success with nothing left: the result list is empty, and
    // the original is removed as well.
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(other.ExistsInDB());
}

TEST_F(TBFormattingRulesPlaceTest, ARuleMadeFromPageItemsPlacesThemAgainAndUndoesAsOneStep)
{
    const UIDRef frame = PageItemUtils::CreateSplineItem(fLayer, PMRect(0, 0, 100, 50));
    UIDRef rule;
    // Exporting the frame, creating the rule and storing the snippet form one sequence, which is
    // why a single undo below removes the rule.
    ASSERT_EQ(Rules()->ProcessNewRuleFromPageItemCmdSequence(WideString("Made"), UIDList(frame), &rule), kSuccess);
    InterfacePtr<ITBRuleData> data(rule, IID_ITBRULEDATA);
    ASSERT_TRUE(data);
    EXPECT_FALSE(RuleSnippet(data).empty());
    EXPECT_EQ(data->GetUsage(), ITBRuleData::eOncePerRecord);
    const UIDRef placed = PlaceCentred("Made");
    ASSERT_NE(placed, UIDRef::gNull);
    // The width of the source frame shows that the snippet brought back the item itself and not
    // just an empty rule.
    EXPECT_EQ(Bounds(placed).Width(), PMReal(100.0));

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);  // the placement
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);  // the new rule
    EXPECT_EQ(Rules()->P_GetRuleCount(), 0);
    EXPECT_TRUE(frame.ExistsInDB()) << "making a rule leaves its items";
}

TEST_F(TBFormattingRulesPlaceTest, APageNumberOutsideTheDocumentPlacesNothing)
{
    MakeRule("Card", FrameSnippet(PMRect(0, 0, 10, 10)));
    const int32 before = ItemsOnLayer();
    // Page numbers start at 1 and the document has one page, so 0 and 2 are the nearest numbers
    // outside on both sides.
    for (int32 page : {0, 2}) {
        PMReal x = 0.0;
        PMReal y = 0.0;
        UIDRef placed;
        PMString error;
        EXPECT_EQ(Rules()->PlaceRule(PMString("Card"), fDocument, static_cast<ITBProductGroupWrapper*>(nullptr), page,
                                     x, y, PMRect::kTopLeft, placed, error),
                  kFailure)
            << page;
    }
    EXPECT_EQ(ItemsOnLayer(), before);
    PMReal x = 20.0;
    PMReal y = 30.0;
    UIDRef placed;
    PMString error;
    ASSERT_EQ(Rules()->PlaceRule(PMString("Card"), fDocument, static_cast<ITBProductGroupWrapper*>(nullptr), 1, x, y,
                                 PMRect::kTopLeft, placed, error),
              kSuccess);
    // With a page number, the coordinates count from the top-left corner of that page: 20 across
    // and 30 down.
    EXPECT_EQ(Bounds(placed).LeftTop().X(), Bounds(fPage).Left() + 20.0);
    EXPECT_EQ(Bounds(placed).LeftTop().Y(), Bounds(fPage).Top() + 30.0);
}

TEST_F(TBFormattingRulesPlaceTest, ARulePutIntoAParentIsItsLastChildAndTheScratchSpreadGoes)
{
    const UIDRef one = PageItemUtils::CreateSplineItem(fLayer, PMRect(0, 0, 50, 50));
    const UIDRef two = PageItemUtils::CreateSplineItem(fLayer, PMRect(60, 0, 100, 50));
    UIDList pair(one);
    pair.Append(two.GetUID());
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(pair));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    InterfacePtr<IHierarchy> parent(group->GetItemListReference().GetRef(0), IID_IHIERARCHY);
    MakeRule("Small", FrameSnippet(PMRect(0, 0, 5, 5)));
    UIDRef placed;
    PMString error;
    ASSERT_EQ(Rules()->PlaceRuleInParent(parent, PMString("Small"), error, placed), kSuccess) << error.GetUTF8String();
    ASSERT_EQ(parent->GetChildCount(), 3);
    // The group had two children, at 0 and 1, so the rule added last is at 2.
    EXPECT_EQ(parent->GetChildUID(2), placed.GetUID());
    EXPECT_EQ(DocumentDumper::Dump(fDocument).find("SnippetImport"), std::string::npos);
    // An unknown name must fail with a message before the parent is touched; its three children
    // stay.
    EXPECT_NE(Rules()->PlaceRuleInParent(parent, PMString("Missing"), error, placed), kSuccess);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(parent->GetChildCount(), 3);
}

TEST_F(TBFormattingRulesPlaceTest, AReplacedMasterOverrideLeavesTheNewItemOverridingTheSameMasterItem)
{
    InterfacePtr<ICommand> newMaster(PageCommandUtils::CreateNewMasterSpreadCmd(
        fDocument, 1, PMString("B", PMString::kDontTranslateDuringCall),
        PMString("Master", PMString::kDontTranslateDuringCall)));
    ASSERT_EQ(CmdUtils::ProcessCommand(newMaster), kSuccess);
    const UIDRef masterSpread = newMaster->GetItemListReference().GetRef(0);
    InterfacePtr<ISpread> master(masterSpread, IID_ISPREAD);
    const UIDRef masterPage(DB(), master->GetNthPageUID(0));
    const UIDRef masterItem =
        PageItemUtils::CreateSplineItem(PageItemUtils::GetPageItemParent(masterPage), PMRect(36, 36, 136, 86));
    // The master has to be applied to the page before its item can be overridden there; the
    // override then makes a local item that stands for the master's.
    InterfacePtr<ICommand> apply(PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(fPage), masterSpread));
    ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    UIDRef local;
    ASSERT_TRUE(Utils<ITBUtils>()->OverrideItem(fPage, masterItem, local));

    MakeRule("Card", FrameSnippet(PMRect(0, 0, 30, 30)));
    const UIDRef placed = PlaceCentred("Card");
    // The corner is read before the replacement, which deletes the local item. The new item was
    // placed in the centre, so it has to move to match.
    const PMPoint corner = Bounds(local).LeftTop();
    ASSERT_EQ(Rules()->ReplaceObject(local, placed), kSuccess);
    EXPECT_FALSE(local.ExistsInDB());
    EXPECT_EQ(Bounds(placed).LeftTop().X(), corner.X());
    EXPECT_EQ(Bounds(placed).LeftTop().Y(), corner.Y());
    InterfacePtr<IMasterOverrideList> overrides(fPage, IID_IMASTEROVERRIDELIST);
    ASSERT_TRUE(overrides);
    // The page's override list has to name the new item in place of the old one; without that
    // entry the link to the master item would be lost.
    const int32 at = overrides->FindOverrideItem(placed.GetUID());
    ASSERT_GE(at, 0);
    EXPECT_EQ(overrides->GetNthMasterItem(at), masterItem.GetUID());
}

TEST_F(TBFormattingRulesPlaceTest, FunctionRulesAndDuplicatesAreNewDocumentRules)
{
    ASSERT_EQ(Rules()->P_ProcessNewFunctionRuleCmdSequence(WideString("Chooser")), kSuccess);
    EXPECT_EQ(Rule("Chooser")->GetType(), ITBRuleData::eFunction);
    EXPECT_EQ(Rule("Chooser")->GetUsage(), ITBRuleData::eOncePerRecord);
    MakeRule("Card", FrameSnippet(PMRect(0, 0, 30, 30)), ITBRuleData::eSnippet, "return 1");
    // The source is found without regard to case. The copy takes its own name, while the snippet
    // and the function come from "Card".
    ASSERT_EQ(Rules()->P_ProcessDuplicateRuleCmd(WideString("card"), WideString("Copy")), kSuccess);
    EXPECT_EQ(Rule("Copy")->GetName(), WideString("Copy"));
    EXPECT_EQ(RuleSnippet(Rule("Copy")), RuleSnippet(Rule("Card")));
    EXPECT_EQ(Rule("Copy")->GetFunction(), WideString("return 1"));
    const int32 count = Rules()->P_GetRuleCount();
    EXPECT_EQ(Rules()->P_ProcessDuplicateRuleCmd(WideString("Missing"), WideString("Other")), kFailure);
    // Both counts are taken after the successful duplicate, so they show whether a rule was
    // created before the missing source was noticed.
    EXPECT_EQ(Rules()->P_GetRuleCount(), count) << "a failed duplicate leaves no rule behind";
}

// A product template that makes a second item beside the first.
InterfaceFactory*& TemplateFactoryList()
{
    // A list of its own keeps this class out of the scripting plug-in, so that just the fixture
    // which loads the template plug-in gets the template.
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTemplatePluginID{0x1915D6};
constexpr ImplementationID kTwoItemTemplateImpl{0x1915D7};

// Stands in for a product template. Initialise stores the items, the population adds a frame to
// them, and GetUIDList hands over both, so the three have to be called in that order.
class TwoItemTemplate : public CPMUnknown<ITBProductStyle> {
public:
    explicit TwoItemTemplate(IPMUnknown* boss) : CPMUnknown<ITBProductStyle>(boss) {}
    bool16 ApplyPostPaginationRules(IHierarchy*, ITBProductGroupWrapper*, PMString*) override { return kTrue; }
    void Initialise(const UIDList& items, ITBProductGroupWrapper*, int32, int32, int16, int32) override
    {
        fItems = items;
    }
    ErrorCode PopulateAndApplyPaginationRules(PMString*) override
    {
        // Takes the first stored item without a check, so Initialise must have been given at least
        // one. The new frame goes into the same parent, beside it.
        InterfacePtr<IHierarchy> first(fItems.GetRef(0), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> parent(first->QueryParent());
        const UIDRef second = PageItemUtils::CreateSplineItem(::GetUIDRef(parent), PMRect(0, 0, 10, 10));
        fItems.Append(second.GetUID());
        return kSuccess;
    }
    UIDList GetUIDList() const override { return fItems; }

private:
    UIDList fItems;
};

const PlugInResources& TemplateResources()
{
    // Unlike the scripting double, which joins an existing boss, this table defines the product
    // style boss itself, with the template as its implementation.
    static const PlugInResources resources{
        kTemplatePluginID,
        "rules-template-test",
        {{kTBProductStyleBoss, kInvalidClass, {{IID_ITBPRODUCTSTYLE, kTwoItemTemplateImpl}}}},
        {},
        {},
        {}};
    return resources;
}

PlugIn* TemplatePlugIn()
{
    static PlugIn plugIn(&TemplateResources, &TemplateFactoryList);
    return &plugIn;
}

class TBFormattingRulesTwoItemTest : public TBFormattingRulesPlaceTest {
protected:
    // The plug-in is added here and not through ExtraPlugIns, as overriding that would drop the
    // two doubles of the base fixture.
    std::vector<PlugIn*> EarlierPlugIns() const override { return {TemplatePlugIn()}; }
};

TEST_F(TBFormattingRulesTwoItemTest, APopulationMakingTwoItemsFromAGivenWrapperSucceedsWithBoth)
{
    MakeRule("Card", FrameSnippet(PMRect(0, 0, 40, 40)));
    const UIDRef placed = PlaceCentred("Card");
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(nullptr),
                                                    kTrue);
    ASSERT_TRUE(wrapper);
    UIDList results(DB());
    PMString error;
    EXPECT_EQ(Manager()->PopulateVirginFormattingRuleWithData(placed, results, Rule("Card"), error, wrapper.get()),
              kSuccess);
    ASSERT_EQ(results.Length(), 2);
    // The placed item stays first and the item the template added follows it, so a caller can
    // still tell the rule's own item.
    EXPECT_EQ(results.GetRef(0), placed);
}

class TBFormattingRulesNoScriptingTest : public TBFormattingRulesPlaceTest {
protected:
    // Names the pagination double alone, so the scripting interface is not added and the manager
    // has to cope without it.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }
};

TEST_F(TBFormattingRulesNoScriptingTest, WithoutTheScriptingModuleAJavaScriptRuleFailsSayingSo)
{
    MakeRule("Scripted", FrameSnippet(PMRect(0, 0, 40, 40)), ITBRuleData::eSnippetJavascript, "'keep'");
    const UIDRef placed = PlaceCentred("Scripted");
    const int32 before = ItemsOnLayer();
    UIDList results(placed);
    PMString error;
    EXPECT_EQ(Manager()->PerformPostProcessing(error, nullptr, Rule("Scripted"), nullptr, placed, results), kFailure);
    // The missing module has to be told in words, with the placed item untouched and no duplicate
    // left on the layer.
    EXPECT_NE(error.GetUTF8String().find("scripting module"), std::string::npos) << error.GetUTF8String();
    EXPECT_TRUE(placed.ExistsInDB());
    EXPECT_EQ(ItemsOnLayer(), before);
}

class TBFormattingRulesTextTest : public TBFormattingRulesPlaceTest {
protected:
    // A rule whose frame the pagination module puts inline, with a return after it, and the
    // paragraph style given.
    void MakeInlineRule(const char* name, const char* style)
    {
        const UIDRef frame = PageItemUtils::CreateSplineItem(fLayer, PMRect(0, 0, 20, 20));
        {
            // The attributes are changed on the frame directly, so a sequence has to be open
            // around them. The block closes it before the snippet is exported.
            CmdUtils::SequenceContext sequence;
            PaginationModuleDouble* attributes = PaginationModuleDouble::Of(frame);
            ASSERT_TRUE(attributes);
            attributes->SetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                            ITBPaginationPageItemAttributes::kPaginateAsInline);
            attributes->SetIndexedAttribute(ITBPaginationPageItemAttributes::kReturnAfterInline,
                                            ITBPaginationPageItemAttributes::kReturnAfterInlineYes);
            attributes->SetIndexedAttribute(ITBPaginationPageItemAttributes::kInlineParagraphStyle, style);
        }
        // The attributes travel inside the snippet: the manager reads them from the items it
        // builds from the rule, not from the frame used here, which is deleted.
        MakeRule(name, SnippetOf(UIDList(frame)));
    }
    // "Text": the second frame's text ("Content"), which the pagination module puts in as text.
    void MakeContentsRule()
    {
        {
            CmdUtils::SequenceContext sequence;
            PaginationModuleDouble::Of(fContentFrame)
                ->SetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                      ITBPaginationPageItemAttributes::kPaginateAsContents);
        }
        // Exporting deletes the second frame, so fContentFrame is dead after this and the method
        // can be used once in a test.
        MakeRule("Text", SnippetOf(UIDList(fContentFrame)));
    }
};

TEST_F(TBFormattingRulesTextTest, InlineWithAReturnAfterInsertsTwoCharactersAndLeavesNoScratchSpread)
{
    MakeInlineRule("Inline", "");
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    int32 inserted = 0;
    UIDRef anchored;
    ASSERT_EQ(Rules()->InsertFormattingRuleIntoText_ObeyingPaginationRules(PMString("Inline"), nullptr, story, 6,
                                                                          &inserted, kFalse, &anchored),
              kSuccess);
    // The count covers the placeholder for the frame and the return that the snippet's attribute
    // asks for, so a caller can step past both.
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(story->GetText(6, 2), WideString(std::u16string_view(u"\uFFFC\r")));
    ASSERT_NE(anchored, UIDRef::gNull);
    EXPECT_EQ(DocumentDumper::Dump(fDocument).find("SnippetImport"), std::string::npos);
}

TEST_F(TBFormattingRulesTextTest, AnUnknownParagraphStyleRaisesItsErrorAndStillLeavesNoScratchSpread)
{
    MakeInlineRule("Styled", "No Such Style");
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    int32 inserted = 0;
    try {
        Rules()->InsertFormattingRuleIntoText_ObeyingPaginationRules(PMString("Styled"), nullptr, story, 0, &inserted,
                                                                     kFalse, nullptr);
        FAIL() << "no error raised";
    } catch (const TBError& error) {
        // The style's absence is noticed after the rule has been built, so the error passes
        // through the code that holds the scratch spread, and the spread must be removed on that
        // way out as well.
        EXPECT_EQ(error.GetErrorCode(), kTBStyleNotFoundErr);
    }
    EXPECT_EQ(DocumentDumper::Dump(fDocument).find("SnippetImport"), std::string::npos);

    // An unknown rule through the field insertion is a message, not an exception; a field
    // treated as text for the call keeps its type.
    PMString error;
    // A new definition comes without a reference: its first owner takes one.
    TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    definition->SetType(ITBFieldDefinition::kNumeric);
    EXPECT_EQ(Rules()->InsertRule(definition.get(), nullptr, nullptr, PMString("Missing"), story, 0, inserted, 0, 0, error, 1),
              kFailure);
    // The type was numeric before the call, and the failure must not leave the field with the type
    // it was given for the duration of the call.
    EXPECT_EQ(definition->GetType(), ITBFieldDefinition::kNumeric);
    EXPECT_NE(error.GetUTF8String().find("\"Missing\""), std::string::npos) << error.GetUTF8String();
}

TEST_F(TBFormattingRulesTextTest, WhatCannotGoIntoTextLeavesTheStoryAndNoScratchSpread)
{
    MakeRule("Empty", std::string());
    const UIDRef frame = PageItemUtils::CreateSplineItem(fLayer, PMRect(0, 0, 20, 20));
    {
        CmdUtils::SequenceContext sequence;
        // None of the named pagination modes; the insertion is expected to do nothing with it
        // rather than fail.
        PaginationModuleDouble::Of(frame)->SetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                                               "sideways");
    }
    MakeRule("Sideways", SnippetOf(UIDList(frame)));
    const UIDRef graphic = PageItemUtils::CreateSplineItem(fLayer, PMRect(0, 0, 20, 20));
    {
        CmdUtils::SequenceContext sequence;
        PaginationModuleDouble::Of(graphic)->SetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                                                 ITBPaginationPageItemAttributes::kPaginateAsContents);
    }
    MakeRule("NoText", SnippetOf(UIDList(graphic)));
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    // The whole story is kept, its final return included, so a stray return or placeholder would
    // show.
    const WideString text = story->GetText(0, story->TotalLength());
    const struct {
        const char* rule;
        bool raises;
    } cases[] = {{"Empty", false}, {"Sideways", false}, {"NoText", true}, {"Missing", true}};
    // The outcomes differ in kind. An empty snippet or an unknown mode succeeds and inserts
    // nothing, while a frame without text in contents mode and a missing rule raise an error. The
    // story and the spreads must be the same after either.
    for (const auto& c : cases) {
        int32 inserted = -1;
        bool raised = false;
        try {
            EXPECT_EQ(Rules()->InsertFormattingRuleIntoText_ObeyingPaginationRules(PMString(c.rule), nullptr, story, 0,
                                                                                  &inserted, kFalse, nullptr),
                      kSuccess);
        } catch (const TBError&) {
            raised = true;
        }
        EXPECT_EQ(raised, c.raises) << c.rule;
        EXPECT_TRUE(story->GetText(0, story->TotalLength()) == text) << c.rule;
        EXPECT_EQ(DocumentDumper::Dump(fDocument).find("SnippetImport"), std::string::npos) << c.rule;
    }
}

TEST_F(TBFormattingRulesTextTest, ContentsModeCopiesTheStagedFramesTextIntoTheStory)
{
    MakeContentsRule();
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    int32 inserted = 0;
    ASSERT_EQ(Rules()->InsertFormattingRuleIntoText_ObeyingPaginationRules(PMString("Text"), nullptr, story, 6,
                                                                          &inserted, kFalse, nullptr),
              kSuccess);
    EXPECT_EQ(inserted, 7);
    // The last character is the story's closing return, which is left out of the comparison. The
    // seven characters of "Content" stand at index 6, before the space.
    EXPECT_EQ(story->GetText(0, story->TotalLength() - 1).GetUTF8String(), "BeforeContent after");
    EXPECT_EQ(DocumentDumper::Dump(fDocument).find("SnippetImport"), std::string::npos);

    inserted = 0;
    ASSERT_EQ(Rules()->InsertFormattingRuleContentIntoText(PMString("Text"), UIDRef::gNull, story, 0, &inserted),
              kSuccess);
    EXPECT_EQ(inserted, 7);

    // Into a paragraph of record markers only: the markers stand directly before the text.
    auto* paragraph = new WideString;
    paragraph->Append(static_cast<textchar>(0x000D));
    // The index of the story's closing return. A return inserted there starts a new last paragraph
    // at end + 1, and the two markers then take end + 1 and end + 2.
    const int32 end = story->TotalLength() - 1;
    InterfacePtr<ICommand> newParagraph(Utils<ITBCommands>()->QueryInsertTextCmd(story, end, paragraph));
    ASSERT_EQ(CmdUtils::ProcessCommand(newParagraph), kSuccess);
    Utils<ITBRecordMarkerFacade> markers;
    ASSERT_EQ(markers->InsertMarkerCharacter(story, end + 1, ITBRecordMarkerAttrData::eStartMarker, nullptr, nullptr),
              kSuccess);
    ASSERT_EQ(markers->InsertMarkerCharacter(story, end + 2, ITBRecordMarkerAttrData::eEndMarker, nullptr, nullptr),
              kSuccess);
    // The index end + 2 lies between the start and the end marker, yet the text is expected after
    // both: the position is moved past the markers when the paragraph holds nothing else.
    ASSERT_EQ(Rules()->InsertFormattingRuleIntoText_ObeyingPaginationRules(PMString("Text"), nullptr, story, end + 2,
                                                                          &inserted, kFalse, nullptr),
              kSuccess);
    EXPECT_EQ(DocumentDumper::EscapeText(story->GetText(end, story->TotalLength() - end)),
              "<000D><FEFF><FEFF>Content<000D>");
}

// Through the story's rule-set facade: the range's text makes way for the rule, the return
// that keeps the paragraph apart meanwhile goes again, and the whole is one undo step.
TEST_F(TBFormattingRulesTextTest, ARuleReplacesATextRangeAsOneUndoStep)
{
    MakeContentsRule();
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    InterfacePtr<ITBRuleSetFacade> facade(fStory, IID_ITBRULESETFACADE);
    ASSERT_TRUE(facade);
    // In "Before after" the range 7 to 12 is the word "after"; 6 to 6 is empty, so nothing is
    // removed and the rule is inserted before the space; 0 to 12 is the whole text without the
    // closing return.
    const struct {
        RangeData range;
        const char* after;
    } cases[] = {{RangeData(7, 12), "Before Content"}, {RangeData(6, 6), "BeforeContent after"},
                 {RangeData(0, 12), "Content"}};
    for (const auto& c : cases) {
        const std::string text = story->GetText(0, story->TotalLength() - 1).GetUTF8String();
        int32 inserted = -1;
        PMString message;
        ASSERT_EQ(facade->InsertFormattingRuleIntoTextRange(Rule("Text"), WideString("Text"), nullptr, fDocument, story,
                                                            c.range, &inserted, kFalse, &message),
                  kSuccess)
            << message.GetUTF8String();
        EXPECT_EQ(inserted, 7) << c.after;
        EXPECT_EQ(story->GetText(0, story->TotalLength() - 1).GetUTF8String(), c.after);
        // One undo must restore the removed text and take out the rule, and it gives the next case
        // its starting text.
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(story->GetText(0, story->TotalLength() - 1).GetUTF8String(), text) << c.after;
    }

    // A rule that cannot be placed leaves the range, and the story's length, as they were.
    const int32 length = story->TotalLength();
    // The number of steps is taken before the failing call, so that a removal which was put back
    // by a second step, and not rolled back, would be noticed.
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    int32 inserted = -1;
    PMString message;
    EXPECT_NE(facade->InsertFormattingRuleIntoTextRange(nullptr, WideString("Missing"), nullptr, fDocument, story,
                                                        RangeData(7, 12), &inserted, kFalse, &message),
              kSuccess);
    EXPECT_FALSE(message.IsEmpty());
    // The variable started at -1, so 0 shows that the failing call set it.
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(story->TotalLength(), length);
    EXPECT_EQ(story->GetText(0, length - 1).GetUTF8String(), "Before after");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);
}

// A rule put over the selected text: the text makes way for it in the same undo step, and a
// rule that cannot be placed gives the text back.
TEST_F(TBFormattingRulesTextTest, ARuleInsertedOverSelectedTextIsOneUndoStepAndAFailureKeepsTheText)
{
    MakeContentsRule();
    const UIDRef graphic = PageItemUtils::CreateSplineItem(fLayer, PMRect(0, 0, 20, 20));
    {
        CmdUtils::SequenceContext sequence;
        PaginationModuleDouble::Of(graphic)->SetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                                                 ITBPaginationPageItemAttributes::kPaginateAsContents);
    }
    // This rule exists but has no text to give, so it fails while being placed, whereas "Missing"
    // has no entry in the document. The two reach the failure at different points, and the
    // selected text must survive both.
    MakeRule("NoText", SnippetOf(UIDList(graphic)));
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    InterfacePtr<ITBRuleSetFacade> facade(fStory, IID_ITBRULESETFACADE);
    ASSERT_TRUE(facade);
    auto text = [&] { return story->GetText(0, story->TotalLength() - 1).GetUTF8String(); };
    ASSERT_EQ(text(), "Before after");
    const int32 steps = CmdUtils::GetUndoStepCount(DB());

    InterfacePtr<ITBRuleData> missing(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    missing->SetName(WideString("Missing"));
    // The rule is held in a variable so that the raw pointer in the loop's list stays valid
    // through the loop.
    const InterfacePtr<ITBRuleData> noText = Rule("NoText");
    for (ITBRuleData* rule : {missing.get(), noText.get()}) {
        // Start and length describe the word "after". They are variables the call may change, so
        // they are set again for the next rule.
        int32 start = 7;
        int32 length = 5;
        PMString error;
        EXPECT_FALSE(facade->InsertRuleIntoText(rule, nullptr, start, length, error))
            << rule->GetName().GetUTF8String();
        EXPECT_EQ(text(), "Before after") << rule->GetName().GetUTF8String();
        EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps) << rule->GetName().GetUTF8String();
        EXPECT_EQ(DocumentDumper::Dump(fDocument).find("SnippetImport"), std::string::npos);
    }

    int32 start = 7;
    int32 length = 5;
    PMString error;
    ASSERT_TRUE(facade->InsertRuleIntoText(Rule("Text").get(), nullptr, start, length, error)) << error.GetUTF8String();
    EXPECT_EQ(text(), "Before Content");
    // The length comes back as that of the inserted text: 5 characters were selected and "Content"
    // has 7.
    EXPECT_EQ(length, 7);
    // Removing the selected text and inserting the rule count as one step together, so the undo
    // below restores "after" in one go.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps + 1);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(text(), "Before after");
}

}  // namespace

// Puts the template into the list that TemplatePlugIn passes on, under the id that the product
// style boss names.
TZ_DEFINE_IMPLEMENTATION_(TemplateFactoryList, TwoItemTemplate, kTwoItemTemplateImpl, nullptr)
