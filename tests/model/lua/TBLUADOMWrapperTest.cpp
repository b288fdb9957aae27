// The host's scripting object model from Lua: registration of its types, properties,
// methods and collections of documents and page items, the conversions of values both
// ways, and the proxies of the system's own data made by a scripting component.

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "TBLUADOMWrapper.h"
#include "TBLUAGuarded.h"
#include "TBRecordTableBuilder.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptDOMUtils.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptTextRange.h"
#include "scripting/IScriptUtils.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <utility>

namespace {

// ---- The scripting component's proxies, as a plug-in of their own.

constexpr ClassID kDataSourceProxyBoss{0xA4203};
constexpr ClassID kRecordProxyBoss{0xA4207};
constexpr ClassID kFieldProxyBoss{0xA4209};
// An implementation ID appears twice further down, in the interface table of a boss and in the
// line that defines the factory. The two must agree, as the number is what links an interface of a
// proxy to the class behind it.
constexpr ImplementationID kDataSourceProxyScriptImpl{0xFE9501};
constexpr ImplementationID kRecordProxyScriptImpl{0xFE9502};
constexpr ImplementationID kFieldProxyScriptImpl{0xFE9503};
constexpr ImplementationID kProxyReferenceImpl{0xFE9504};
constexpr PluginID kProxyDoublePluginID{0xFE9500};

// The head of the factory list is a local static, so it exists from the first call on, even when
// that comes during static initialisation. It is returned by reference so that the definitions
// below can put themselves into the list.
InterfaceFactory*& ProxyDoubleFactories()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

// One script class serves the three proxies, which differ just in the type code they report. That
// code must equal the one under which the type is described to the host, or the object cannot be
// matched to its name.
template <ScriptID Type>
class ProxyScript : public CPMUnknown<IScript> {
public:
    explicit ProxyScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}
    ScriptID GetObjectType() const override { return Type; }
    // A proxy stands for data outside the documents and has no database of its own, so it answers
    // with that of the request.
    IDataBase* GetDataBase(const ScriptInfo::RequestContext& context) const override { return context.GetDataBase(); }
};
using DataSourceProxyScript = ProxyScript<0x54424453>;
using RecordProxyScript = ProxyScript<0x52454361>;
using FieldProxyScript = ProxyScript<0x464C4461>;

// Stands in for the link from a proxy to the system's own object. The pointer is kept as given,
// without a reference count, so the object has to outlive its use through the proxy; the secondary
// reference is dropped.
class ProxyReference : public CPMUnknown<ITBScriptingProxyReference> {
public:
    explicit ProxyReference(IPMUnknown* boss) : CPMUnknown<ITBScriptingProxyReference>(boss) {}
    void SetReference(void* object) override { fObject = object; }
    void* GetReference() const override { return fObject; }
    void SetSecondaryReference(void*) override {}

private:
    void* fObject = nullptr;
};

const PlugInResources& ProxyDoubleResources()
{
    // The data source proxy has a text but no reference, the record proxy both, and the field
    // proxy a number and a reference. The tests read these interfaces back to see what was stored
    // in them. The table is static because the plug-in reaches it through a function that returns
    // it by reference.
    static const PlugInResources resources{
        kProxyDoublePluginID,
        "Scripting Proxies Double",
        {{kDataSourceProxyBoss,
          kInvalidClass,
          {{IID_ISCRIPT, kDataSourceProxyScriptImpl}, {IID_ISTRINGDATA, kStringDataImpl}}},
         {kRecordProxyBoss,
          kInvalidClass,
          {{IID_ISCRIPT, kRecordProxyScriptImpl},
           {IID_ISTRINGDATA, kStringDataImpl},
           {ITBScriptingProxyReference::kDefaultIID, kProxyReferenceImpl}}},
         {kFieldProxyBoss,
          kInvalidClass,
          {{IID_ISCRIPT, kFieldProxyScriptImpl},
           {IID_IINTDATA, kIntDataImpl},
           {ITBScriptingProxyReference::kDefaultIID, kProxyReferenceImpl}}}},
        {},
        {},
        {}};
    return resources;
}

PlugIn* ProxyDoublePlugIn()
{
    // There is one plug-in for the whole run, so each test that lists it hands the host the same
    // object, and its address stays valid between tests.
    static PlugIn plugIn(&ProxyDoubleResources, &ProxyDoubleFactories);
    return &plugIn;
}

}  // namespace

// These definitions stand between the two halves of the unnamed namespace. Each puts a class into
// this plug-in's own factory list under the ID its boss names; a class missing here would leave
// that interface without an implementation.
TZ_DEFINE_IMPLEMENTATION_(ProxyDoubleFactories, DataSourceProxyScript, kDataSourceProxyScriptImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(ProxyDoubleFactories, RecordProxyScript, kRecordProxyScriptImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(ProxyDoubleFactories, FieldProxyScript, kFieldProxyScriptImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(ProxyDoubleFactories, ProxyReference, kProxyReferenceImpl, nullptr)

namespace {

// The flag keeps a text such as "name" from being treated as a key to translate, so that names,
// labels and scripts reach the host exactly as written.
PMString LUADOMWrapperText(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

// The fixture provides two documents, "First" with one text frame and "Front" with three frames
// named f1 to f3, and a few extra members in the host's scripting description.
class TBLUADOMWrapperTest : public ModelHostTest {
protected:
    TBLUADOMWrapperTest() : ModelHostTest("luadom") {}

    void SetUp() override
    {
        // A fatal failure inside the base class would just leave that function; the macro makes
        // this one stop as well, before it uses a host that did not start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fFirst = DocumentBuilder().Name(LUADOMWrapperText("First")).TextFrame(0, PMRect(36, 36, 136, 86), "a").Build();
        fBuilder.Name(LUADOMWrapperText("Front"))
            .TextFrame(0, PMRect(36, 36, 136, 86), "one")
            .TextFrame(0, PMRect(200, 36, 300, 86), "two")
            .TextFrame(0, PMRect(200, 136, 300, 186), "three");
        fFront = fBuilder.Build();
        // Scripts number the documents from the front, so this makes "Front" documents(1) and
        // "First" documents(2) in the scripts below.
        DocumentManager::Get().SetFrontDocument(fFront);
        // The label stored under the key "name" is what a script reads as the item's name, so
        // frame 0 answers to 'f1', frame 1 to 'f2' and frame 2 to 'f3'.
        for (int32 i = 0; i < 3; ++i) SetLabel(fBuilder.GetFrame(i), "name", std::string("f") + std::to_string(i + 1));
        ASSERT_NO_FATAL_FAILURE(DescribeTestMembers());
    }

    static void SetLabel(const UIDRef& item, const char* key, const std::string& value)
    {
        InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
        ASSERT_TRUE(label);
        label->SetTag(LUADOMWrapperText(key), LUADOMWrapperText(value.c_str()));
    }
    // The context is built anew on each call from the script manager of the DOM boss, which
    // therefore has to be running.
    static ScriptInfo::EngineContext DOMContext()
    {
        InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kScriptDOMManagerBoss));
        return ScriptInfo::EngineContext(manager.get(), 0, PMString());
    }
    // This is the description the host itself uses, not a copy, so elements added to it are seen
    // by the wrappers that scripts create afterwards.
    static ScriptInfoManager* Description() { return Utils<IScriptDOMUtils>()->GetScriptInfoManager(DOMContext()); }
    // Finds the described type by its code, or gives null. The pointer is shared with the
    // description, so members pushed into it become part of the host's type.
    static ScriptInfoManager::ObjectElement Element(ScriptID type)
    {
        for (const auto& element : Description()->GetObjectElements())
            if (element->GetScriptID() == type) return element;
        return nullptr;
    }
    // An enumeration is found by its formatted name, and its element ID is then used as a declared
    // type. A result of 0 means it is not described.
    static ScriptInfo::ScriptElementID ContentTypeEnum()
    {
        for (const auto& enumeration : Description()->GetEnumElements())
            if (enumeration->GetFormattedName(DOMContext(), 32) == LUADOMWrapperText("ContentType")) return enumeration->GetElementID();
        return 0;
    }

    // Members a host may describe that the host's own model lacks: a property and a method
    // of one name, and a method with an enumeration result.
    void DescribeTestMembers()
    {
        ScriptInfoManager* d = Description();
        ASSERT_TRUE(d);
        // One provider answers for the three members. It finds the handler by the code it was
        // registered under, so the code given here and the one in the element below must be the
        // same.
        auto members = std::make_shared<ScriptMemberProvider>();
        members->AddProperty(0x74776E70, {[](IScript*) { return ScriptData::String(LUADOMWrapperText("property")); }});
        members->AddMethod(0x74776E6D, [](IScript*, const ScriptDOMRequest&) {
            return ScriptReturnData{ScriptData::String(LUADOMWrapperText("method"))};
        });
        members->AddMethod(0x6B696E64, [](IScript*, const ScriptDOMRequest&) {
            ScriptData value;
            value.SetEnumeration(0x63545854);  // TEXT_TYPE
            return ScriptReturnData{value};
        });
        auto document = Element(kDocumentObjectScriptElement);
        auto pageItem = Element(kPageItemObjectScriptElement);
        ASSERT_TRUE(document && pageItem);
        // The property and the method share the name "twin" but have different codes and answer
        // with different texts. The result of calling twin() so shows which of the two a script
        // reached.
        ScriptInfo::ProviderPacket<ScriptInfo::PropertyScriptElement> property;
        property.fElement = std::make_shared<ScriptInfo::PropertyScriptElement>(d->NewElementID(), 0x74776E70,
                                                                               LUADOMWrapperText("twin"), ScriptInfo::TypeInfo());
        property.fProvider = members;
        document->fProperties.push_back(property);
        ScriptInfo::ProviderPacket<ScriptInfo::MethodScriptElement> method;
        method.fElement = std::make_shared<ScriptInfo::MethodScriptElement>(
            d->NewElementID(), 0x74776E6D, LUADOMWrapperText("twin"), std::vector<ScriptInfo::MethodParam>{}, ScriptInfo::TypeInfo());
        method.fProvider = members;
        document->fMethods.push_back(method);
        ScriptInfo::ProviderPacket<ScriptInfo::MethodScriptElement> kind;
        // The result type is the enumeration's own ID and not a plain number. That is what lets
        // the wrapper name the value as ContentType.TEXT_TYPE, since the value alone does not say
        // which enumeration it belongs to.
        kind.fElement = std::make_shared<ScriptInfo::MethodScriptElement>(
            d->NewElementID(), 0x6B696E64, LUADOMWrapperText("kind"), std::vector<ScriptInfo::MethodParam>{},
            ScriptInfo::TypeInfo(ContentTypeEnum()));
        kind.fProvider = members;
        // Members are listed per type, so the method is added both to the general page item and to
        // the text frame, the type a script sees for these frames.
        for (const auto& type : {pageItem, Element(kTextFrameObjectScriptElement)}) type->fMethods.push_back(kind);
    }

    // The result text, or "error: " and the message's first line.
    std::string Run(const std::string& script, K2Vector<TBLUACommandProcessor::Variable> variables = {},
                    ITBProject* project = nullptr)
    {
        // The processor is made anew for each script. The project may be null, which is the case
        // for scripts that need no records.
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetProject(project);
        PMString result;
        const bool ran = processor.RunCommand(LUADOMWrapperText(script.c_str()), variables, &result) != 0;
        const std::string text = result.GetUTF8String();
        // A request left open would show up here for whichever script caused it. The check comes
        // before the return and so covers failed scripts too, where an error leaves the call
        // halfway.
        EXPECT_EQ(Utils<IScriptDOMUtils>()->GetOpenRequestCount(), 0) << "every request closed: " << script;
        return ran ? text : "error: " + text.substr(0, text.find('\n'));
    }

    UIDRef fFirst, fFront;
    DocumentBuilder fBuilder;
};

// Registration happens on the first getdom(), not when the state is made. Until then a script's
// own global such as Document = 5 stays; afterwards the name is the type's table.
TEST_F(TBLUADOMWrapperTest, TheTypesRegisterAsMetatablesAndGlobals)
{
    EXPECT_EQ(Run("return tostring(getdom())"), "Application");
    EXPECT_EQ(Run("getdom() return type(Application) .. type(Document) .. type(PageItem) .. type(TextFrame) .. type(Cell) .. "
                  "type(Collection)"),
              "tabletabletabletabletabletable");
    EXPECT_EQ(Run("Document = 5 local before = type(Document) getdom() return before .. ' ' .. type(Document)"),
              "number table")
        << "a type replaces a global of its name from the first use on";
    EXPECT_EQ(Run("return getdom():documents():item(1):twin()"), "method") << "a method beats a property of its name";
    EXPECT_EQ(Run("return tostring(getdom():documents()) .. ' ' .. tostring(getdom():documents():item(1))"),
              "Collection Document");

    // An object of a type never registered has no operations, and is no DOM object.
    lua_State* L = luaL_newstate();
    TBLUADOMWrapper unregistered;
    // The type name was not registered, so there is no metatable to attach. The check on the next
    // line pushes nothing in that case, and index -1 is still the object when it is then tested as
    // a DOM object.
    unregistered.push_dom_wrapper(L, nullptr, "Nothing");
    EXPECT_EQ(lua_getmetatable(L, -1), 0);
    EXPECT_EQ(TBLUADOMWrapper::luaL_checkdomdata(L, -1), 0);
    // A plain table is the other kind of value that is not a DOM object; the check answers 0 for
    // it and raises no error.
    lua_newtable(L);
    EXPECT_EQ(TBLUADOMWrapper::luaL_checkdomdata(L, -1), 0);
    // Nor does it keep the object it was made for once the state has closed.
    InterfacePtr<IScript> cell(static_cast<IScript*>(CreateObject(kCellScriptBoss, IID_ISCRIPT)));
    // The count includes the test's own reference. Pushing the object may add to it, and after the
    // stack is cleared and the state closed it has to be the same again. A difference would mean
    // the host object stays alive after its script.
    const int32 held = ::GetBoss(cell.get())->GetRefCount();
    unregistered.push_dom_wrapper(L, cell.get(), "Nothing");
    lua_settop(L, 0);
    lua_close(L);
    EXPECT_EQ(::GetBoss(cell.get())->GetRefCount(), held);
}

// A member is called without a value to read it and with one to set it. The collections can be
// called with an index directly, documents(2) being short for documents():item(2).
TEST_F(TBLUADOMWrapperTest, PropertiesAndMethodsOfDocumentsAndPageItems)
{
    EXPECT_EQ(Run("return getdom():documents():item(1):name()"), "Front");
    EXPECT_EQ(Run("return getdom():documents(2):name()"), "First");
    EXPECT_EQ(Run("return getdom():name()"), "Tabrova Host");

    const UIDRef frame = fBuilder.GetFrame(0);
    // The value is set and read within the script, then read from the host through the label
    // interface, so a value cached by the wrapper alone would not pass.
    EXPECT_EQ(Run("local f = getdom():documents(1):pageItems(1) f:label('x') return f:label()"), "x");
    InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL);
    EXPECT_EQ(label->GetTag(LUADOMWrapperText("label")).GetUTF8String(), "x");
    // One undo has to take the whole setting back. If the wrapper had used several steps, the
    // label would still be there.
    ASSERT_EQ(CmdUtils::Undo(frame.GetDataBase()), kSuccess);
    EXPECT_EQ(label->GetTag(LUADOMWrapperText("label")).GetUTF8String(), "") << "one undo step";

    EXPECT_EQ(Run("getdom():documents(1):pageItems(1):id(7)"), "error: 1: Property id is read only");
    // A name the type does not have is simply nil, so the error is Lua's own for calling a nil
    // value and not one of the wrapper's.
    EXPECT_NE(Run("getdom():documents(1):pageItems(1):colour()").find("attempt to call a nil value"), std::string::npos);
    EXPECT_EQ(Run("local f = getdom():documents(1):pageItems(1) f:insertLabel('k', 'v') return f:extractLabel('k')"),
              "v");
    EXPECT_EQ(Run("return getdom():documents(1):textFrames(1):contentType()"), "ContentType.TEXT_TYPE");
    EXPECT_EQ(Run("return getdom():documents(1):textFrames(1):kind()"), "ContentType.TEXT_TYPE")
        << "a method's enumeration result is named by its result type";
    // The item comes from the general pageItems collection but is known by its actual type, and so
    // offers the members of a text frame.
    EXPECT_EQ(Run("return tostring(getdom():documents(1):pageItems(1))"), "TextFrame");
    // The specifier addresses the frame by its ID and not by its position, so it still names the
    // same frame when the order of the items changes.
    const std::string specifier = Run("return getdom():documents(1):pageItems(1):toSpecifier()");
    EXPECT_NE(specifier.find(".pageItems.itemByID(" + std::to_string(frame.GetUID().Get()) + ")"), std::string::npos)
        << specifier;
    // The second item is used because the scripts above put labels on the first. It has the one
    // key from SetUp, so the number and the first key join to "1name".
    EXPECT_EQ(Run("local keys = getdom():documents(1):pageItems(2):labelKeys() return #keys .. keys[1]"), "1name");
}

// Each row looks up frames in another way and names the ones it found by f1 to f3. Nothing found
// is nil and no error, while an argument of the wrong kind is an error.
TEST_F(TBLUADOMWrapperTest, CollectionsReachTheirItemsEveryWay)
{
    // The ID is taken from the frame itself because the host assigns it; the rows reach it as the
    // global ID.
    const std::string id = std::to_string(fBuilder.GetFrame(1).GetUID().Get());
    const struct {
        const char* fScript;
        std::string fResult;
    } cases[] = {
        {"return items:item(1):name()", "f1"},
        {"return items(-1):name()", "f3"},
        {"return items:item('f2'):name()", "f2"},
        {"return items:itemByName('f3'):name()", "f3"},
        {"return items:itemByID(ID):name()", "f2"},
        {"return items:firstItem():name() .. items:lastItem():name() .. items:middleItem():name()", "f1f3f2"},
        {"return tostring(items:anyItem())", "TextFrame"},
        {"return items:nextItem(items:item(1)):name() .. items:previousItem(items:item(3)):name()", "f2f2"},
        {"return tostring((items:nextItem(items:item(3))))", "nil"},
        {"return tostring((items:item(9)))", "nil"},
        {"return table.concat(items:itemByRange(1, 3):name(), ',')", "f1,f2,f3"},
        {"local t = items:itemByRange('f2', 3, false) return #t .. t[1]:name()", "2f2"},
        {"items:everyItem():label('all') return table.concat(items:everyItem():label(), ',')", "all,all,all"},
        {"local t = items:everyItem(false) return #t .. tostring(t[2])", "3TextFrame"},
        {"return items:count() .. #items .. items:length()", "333"},
        {"return tostring((Collection.new({})))", "nil"},
        {"return table.concat(Collection.new({items(1), items(3)}):name(), ',')", "f1,f3"},
        {"return doc:pageItems(1.5) == nil", ""},
        {"local c = doc:pageItems(true) return tostring(c)", "Collection"},
        {"items:everyItem(1)", "error: 1: bad argument #1 to 'everyItem' (only parameter is a boolean, true to "
                               "aggregate all objects together)"},
        {"items:itemByRange(1, {})", "error: 1: itemByRange unsupported parameter type"},
        {"Collection.new({items(1), doc})", "error: 1: only objects of the same type can be added to a collection"},
        {"return getdom():documents():everyItem():pageItems():count()",
         "error: 1: accessing object of an aggregated collection object"},
    };
    for (const auto& row : cases) {
        // The prefix gives every row the same three globals, so a row holds just the look-up it is
        // about.
        const std::string script = std::string("ID = ") + id +
                                   " doc = getdom():documents(1) items = doc:textFrames() " + row.fScript;
        EXPECT_EQ(Run(script), row.fResult) << row.fScript;
    }
    // Two documents come from SetUp and the third from add(). This runs after the table, so the
    // rows there still find "Front" as the first document.
    EXPECT_EQ(Run("local d = getdom():documents():add() return getdom():documents():count()"), "3");
}

// A text frame's characters are reached one at a time without the others being made: each
// form of look-up names the character it should, its index and text those of the story, and
// one beyond either end is none.
TEST_F(TBLUADOMWrapperTest, ATextFramesCharactersAreFoundByPosition)
{
    // Positions count from 1 and index() from 0, so in 'Oak Lamp' characters(5) is L and
    // characters(8) has the index 7. Negative positions count from the end, -1 being p and -8 the
    // O; 0, 9 and -9 name no character. With eight characters the middle one is the fourth, the
    // space. An empty text has no characters, not even a first one.
    const struct {
        const char* fScript;
        std::string fResult;
    } cases[] = {
        {"return f:characters(1):contents() .. f:characters(1):index()", "O0"},
        {"return f:characters(5):contents() .. f:characters(8):index()", "L7"},
        {"return f:characters(-1):contents() .. f:characters(-8):contents()", "pO"},
        {"return tostring((f:characters(9))) .. tostring((f:characters(-9))) .. tostring((f:characters(0)))",
         "nilnilnil"},
        {"return f:characters():count() .. #f:characters()", "88"},
        {"local c = f:characters() return c:firstItem():contents() .. c:lastItem():contents() .. "
         "c:middleItem():contents()",
         "Op "},
        {"return table.concat(f:characters():itemByRange(2, 4):contents())", "ak "},
        {"f:contents('') return f:characters():count() .. tostring((f:characters(1)))", "0nil"},
    };
    for (const auto& row : cases) {
        // Each row sets the text again before it looks, so a row that empties the frame cannot
        // affect another.
        const std::string script =
            std::string("f = getdom():documents(1):textFrames(1) f:contents('Oak Lamp') ") + row.fScript;
        EXPECT_EQ(Run(script), row.fResult) << row.fScript;
    }
}

// What a script needs to build a document and keep it: the documents' add with the page
// size and count, frames added on a page with their properties, save, export, close and
// open, each with the Lua forms of records, enumerations and a value offered to the next
// parameter.
TEST_F(TBLUADOMWrapperTest, ScriptsMakeDocumentsLayThemOutAndKeepThem)
{
    const std::string folder = fSandbox.string();
    const std::string made = Run("local doc = getdom():documents():add({pageWidth = 420, pageHeight = 297, "
                                 "pagesPerDocument = 2}) "
                                 "doc:pages(2):textFrames():add({geometricBounds = {10, 20, 60, 200}, "
                                 "contents = '\\u{D6}l 12,50 \\u{20AC}', label = 'price'}) "
                                 "doc:pages():add() "
                                 "doc:save('" + folder + "/Lua.tzdoc') "
                                 "doc:exportFile('" + folder + "/Lua.pdf') "
                                 "doc:close('SaveOptions.NO') "
                                 "local again = getdom():open('" + folder + "/Lua.tzdoc') "
                                 "local frame = again:textFrames(1) "
                                 "return again:pages():count() .. ' ' .. again:pageWidth() .. ' ' .. frame:contents() "
                                 ".. ' ' .. frame:label() .. ' ' .. table.concat(frame:geometricBounds(), ' ') .. ' ' "
                                 ".. frame:parentPage():name() .. ' ' .. tostring(again:saved())");
    // Two pages at creation and one added make 3. The bounds come back in the order they were
    // given, top, left, bottom, right, and as decimals, because the host's measurements are not
    // integers. The text is compared as UTF-8 bytes, and a document just opened counts as saved.
    EXPECT_EQ(made, "3 420.0 \xC3\x96l 12,50 \xE2\x82\xAC price 10.0 20.0 60.0 200.0 2 true");
    EXPECT_TRUE(std::filesystem::is_regular_file(fSandbox / "Lua.pdf"));

    // One of the messages names the frame by its ID, which is known just at run time.
    const std::string frame = std::to_string(fBuilder.GetFrame(0).GetUID().Get());
    // A refused call has to say what it needs or what is wrong with the value: the missing bounds,
    // two numbers instead of four, no file yet, a folder or a file that does not exist. Saving
    // does not create the missing folder.
    const struct {
        std::string fScript;
        std::string fResult;
    } cases[] = {
        {"doc:textFrames():add({contents = 'x'})",
         "error: 1: method failed 'a new TextFrame on Page 1 of \"Front\": it needs its geometricBounds: four "
         "numbers, top, left, bottom, right'"},
        {"doc:textFrames(1):geometricBounds({1, 2})",
         "error: 1: Invalid value for parameter geometricBounds. TextFrame " + frame +
             ": geometricBounds are four numbers (top, left, bottom, right), not 2"},
        {"doc:save()",
         "error: 1: Call to save failed. Document \"Front\": the document has no file yet: save it to a file "
         "(save(to))"},
        {"doc:save('" + folder + "/none/Front.tzdoc')",
         "error: 1: Call to save failed. Document \"Front\": the folder " + folder + "/none does not exist"},
        {"getdom():open('" + folder + "/none.tzdoc')",
         "error: 1: Call to open failed. the document file " + folder + "/none.tzdoc does not exist"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Run("local doc = getdom():documents('Front') " + row.fScript), row.fResult) << row.fScript;
}

// A text handed to the host's scripting is UTF-8 without NUL: a Latin-1 byte, a broken sequence
// or a NUL is refused naming it, and the frame keeps what it had, the file is not saved under
// another name.
TEST_F(TBLUADOMWrapperTest, TextsThatAreNotUTF8OrHoldANulAreRefused)
{
    const std::string folder = fSandbox.string();
    // Builds a script that first stores 'kept', then tries the text under test in a protected call
    // and returns the failure and the contents. The part after the bar so shows whether the
    // refused text changed the frame; a text that is accepted gives nil before the bar.
    const auto setting = [](const std::string& text) {
        return "local frame = getdom():documents('Front'):textFrames(1) frame:contents('kept') "
               "local ok, failure = pcall(function() frame:contents('" +
               text +
               "') end) "
               "return tostring(failure) .. '|' .. frame:contents()";
    };
    const struct {
        std::string fScript;
        std::string fResult;
    } cases[] = {
        {setting("Caf\\xE9"), "the text is not UTF-8: byte 4 is 0xE9|kept"},
        {setting("a\\xC3"), "the text is not UTF-8: byte 2 is 0xC3|kept"},
        {setting("\\xED\\xA0\\x80"), "the text is not UTF-8: byte 1 is 0xED|kept"},
        {setting("before\\0after"), "the text holds a NUL character at byte 7|kept"},
        {setting("Caf\\u{E9}"), "nil|Caf\xC3\xA9"},
        {"getdom():documents('Front'):save('" + folder + "/Kept.tzdoc\\0.pdf')", "the text holds a NUL character"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.fScript);
        const std::string out = Run(row.fScript);
        // The result is searched and not compared, because an error's text also carries the
        // script's name and line.
        EXPECT_NE(out.find(row.fResult), std::string::npos) << out;
    }
    // Read as a C string, the path would end at the NUL and the document would have been saved
    // under this shorter name.
    EXPECT_FALSE(std::filesystem::exists(fSandbox / "Kept.tzdoc"));
}

// Lua that comes with the data (the text content profile) reaches no host object, so no file
// through one either: the same call saves from a script of the full profile.
TEST_F(TBLUADOMWrapperTest, LuaThatComesWithTheDataOpensAndWritesNoFiles)
{
    // The frame is handed in as a page item variable, so the script holds an object of the
    // document from the start and needs no getdom() of its own to reach one.
    TBLUACommandProcessor::Variable frame;
    frame.fName = LUADOMWrapperText("frame");
    frame.fType = TBLUACommandProcessor::kVariablePageItem;
    frame.fDocument = fBuilder.GetFrame(0);
    K2Vector<TBLUACommandProcessor::Variable> variables;
    variables.push_back(frame);
    const std::string file = (fSandbox / "Front.tzdoc").string();
    const std::string script = "frame:getdom('document'):save('" + file + "')";
    // The order matters: the text content profile runs first, while the file does not exist yet.
    // After the full profile has saved it, a check that no file was written could not succeed.
    for (const auto profile : {TBLUACommandProcessor::kTextContentLibraries, TBLUACommandProcessor::kFullLibraries}) {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetLibraryProfile(profile);
        PMString result;
        const bool ran = processor.RunCommand(LUADOMWrapperText(script.c_str()), variables, &result) != 0;
        const bool full = profile == TBLUACommandProcessor::kFullLibraries;
        EXPECT_EQ(ran, full) << result.GetUTF8String();
        if (!full) {
            // The refusal has to come from the profile and name the operation. Any other error
            // would also make the script fail and leave no file, and the test would pass for the
            // wrong reason.
            EXPECT_NE(result.GetUTF8String().find("FRAME:getdom is not available in text content"), std::string::npos)
                << result.GetUTF8String();
        }
        // The full profile has to write the file with the very same script. That shows the path
        // and the call are good, and that the profile is what stopped the first run.
        EXPECT_EQ(std::filesystem::exists(file), full);
    }
}

// The host's indices and IDs are 32 bits: a number beyond them is refused, not wrapped onto
// another item (4294967297 is no item 1).
TEST_F(TBLUADOMWrapperTest, IndicesBeyondThirtyTwoBitsAreRefused)
{
    const char* prefix = "doc = getdom():documents(1) items = doc:textFrames() ";
    // An ordinary index works with the same prefix, so the failures below come from the numbers
    // and not from the set-up.
    EXPECT_EQ(Run(std::string(prefix) + "return items:item(1):name()"), "f1");
    // Cut to 32 bits, each of these numbers would fall on a small valid one: 4294967297 and
    // -4294967295 on 1, and 4294967296 + 2 on 2. The message is therefore looked for, since a
    // wrapped index could quietly return a frame.
    for (const char* call : {"return items:item(4294967297):name()", "return items(4294967297):name()",
                             "return items:itemByID(4294967296 + 2):name()", "return doc:textFrames(4294967297):name()",
                             "return items:item(-4294967295):name()"})
        EXPECT_NE(Run(std::string(prefix) + call).find("number out of range"), std::string::npos) << call;
}

// A script may call a DOM object's finalizer itself, twice even: the object then refuses every
// call.
TEST_F(TBLUADOMWrapperTest, AFinalizedObjectRefusesEveryCall)
{
    // The method can still be looked up, as the object keeps its metatable; the refusal comes when
    // it is called with the object. Called through pcall, the function has no name Lua could
    // report, hence the '?' in the message.
    EXPECT_EQ(Run("local d = getdom():documents(1) d:__gc() d:__gc() collectgarbage() "
                  "local ok, e = pcall(d.name, d) return tostring(ok) .. ' ' .. e:gsub('^.-%]:%d+: ', '')"),
              "false bad argument #1 to '?' (the Document was finalized)");
    // A Collection is an object of another kind than the Document and has to refuse calls in the
    // same way, with its own name in the message.
    EXPECT_EQ(Run("local c = getdom():documents() c:__gc() c:__gc() collectgarbage() "
                  "local ok, e = pcall(c.count, c) return tostring(ok) .. ' ' .. e:gsub('^.-%]:%d+: ', '')"),
              "false bad argument #1 to '?' (the Collection was finalized)");
}

// Tests the conversion without a script run around it: a bare Lua state supplies the values, and
// the wrapper is called directly. A value of the wrong kind makes the conversion return false,
// while one out of range or a faulty record raises an error.
TEST_F(TBLUADOMWrapperTest, ValuesConvertByTheDeclaredType)
{
    using ScriptInfo::TypeInfo;
    lua_State* L = luaL_newstate();
    TBLUADOMWrapper wrapper;
    // The wrapper reads the host's description here, and the assertion makes sure it got one.
    // Enumeration names and record keys are checked against that description.
    wrapper.CacheDOM();
    ASSERT_TRUE(wrapper.IsRegistered());
    const TypeInfo int16Type(ScriptInfo::kInt16Type), int32Type(ScriptInfo::kInt32Type),
        int64Type(ScriptInfo::kInt64Type), textType(ScriptInfo::kStringType), boolType(ScriptInfo::kBooleanType),
        enumType(ContentTypeEnum()), listType(ScriptInfo::kStringType, 2);
    TypeInfo recordType(ScriptInfo::kRecordType);
    // The record type points to the page item, whose properties decide which keys a record may
    // have and which values they take.
    recordType.fRecordObject = Element(kPageItemObjectScriptElement)->GetElementID();
    TypeInfo nestedType(ScriptInfo::kInt32Type, 2);

    // Clears the stack, evaluates the Lua expression and converts its value, which is then at
    // index 1. The conversion runs outside a protected call, so a failure it raises comes out as a
    // C++ exception.
    auto convert = [&](const char* lua, const TypeInfo& type, ScriptData& out) {
        lua_settop(L, 0);
        EXPECT_EQ(luaL_dostring(L, (std::string("return ") + lua).c_str()), 0);
        return wrapper.GetScriptData(L, 1, type, out) != 0;
    };
    // In Lua 2^31 is a decimal number, and "| 0" turns it into an integer, so both kinds are tried
    // at the limits of 32 bits. Decimals are cut towards zero, 2.9 to 2 and -2.9 to -2. A number
    // may become a text, but the text '12' does not become a number; true becomes 1. Enumeration
    // values need their exact name, and a list may not hold a named key.
    const struct {
        const char* fLua;
        const TypeInfo* fType;
        bool fConverts;
        ScriptData fExpected;
    } cases[] = {
        {"2^31 - 1 | 0", &int32Type, true, ScriptData::Int32(2147483647)},
        {"-2^31 | 0", &int32Type, true, ScriptData::Int32(-2147483647 - 1)},
        {"(1 << 32) + 5", &int64Type, true,
         [] {
             ScriptData d;
             d.SetInt64((int64(1) << 32) + 5);
             return d;
         }()},
        {"2.9", &int16Type, true,
         [] {
             ScriptData d;
             d.SetInt16(2);
             return d;
         }()},
        {"2.9", &int32Type, true, ScriptData::Int32(2)},
        {"-2.9", &int64Type, true,
         [] {
             ScriptData d;
             d.SetInt64(-2);
             return d;
         }()},
        {"'12'", &int32Type, false, ScriptData()},
        {"12", &textType, true, ScriptData::String(LUADOMWrapperText("12"))},
        {"true", &boolType, true, ScriptData::Boolean(true)},
        {"true", &int32Type, true, ScriptData::Int32(1)},
        {"'ContentType.TEXT_TYPE'", &enumType, true,
         [] {
             ScriptData d;
             d.SetEnumeration(0x63545854);
             return d;
         }()},
        {"'contenttype.text_type'", &enumType, false, ScriptData()},
        {"1", &enumType, false, ScriptData()},
        {"{'a', 'b'}", &listType, true,
         ScriptData::List({ScriptData::String(LUADOMWrapperText("a")), ScriptData::String(LUADOMWrapperText("b"))})},
        {"{'a', x = 'b'}", &listType, false, ScriptData()},
        {"{{1, 2}, {3}}", &nestedType, true,
         ScriptData::List({ScriptData::List({ScriptData::Int32(1), ScriptData::Int32(2)}),
                           ScriptData::List({ScriptData::Int32(3)})})},
    };
    for (const auto& row : cases) {
        ScriptData out;
        EXPECT_EQ(convert(row.fLua, *row.fType, out), row.fConverts) << row.fLua;
        // The output is compared just where a conversion is expected, as nothing is promised about
        // it otherwise.
        if (row.fConverts) {
            EXPECT_TRUE(out == row.fExpected) << row.fLua;
        }
    }
    // A number the declared type cannot hold is refused, not wrapped onto another.
    for (const auto& [lua, type] : {std::pair<const char*, const TypeInfo*>{"2^32 + 5 | 0", &int32Type},
                                    {"2^31", &int32Type},
                                    {"-2^31 - 1", &int32Type},
                                    {"40000", &int16Type},
                                    {"1e300", &int32Type}}) {
        // Wrapped to 32 bits, 2^32 + 5 would become 5, and 40000 does not fit 16 bits, whose
        // highest value is 32767. 2^31 and -2^31 - 1 are one beyond the limits on either side, and
        // 1e300 is beyond 64 bits too.
        ScriptData out;
        EXPECT_THROW(convert(lua, *type, out), LuaFailure) << lua;
    }

    ScriptData record;
    ASSERT_TRUE(convert("{name = 'n', label = 'l'}", recordType, record));
    ScriptRecordData fields;
    // The record is unpacked again to see that both keys arrived, since a conversion that dropped
    // one would still report success.
    ASSERT_EQ(record.GetRecord(fields), kSuccess);
    EXPECT_EQ(fields.fKeys.size(), 2u);
    // A key that names no property, or a value its property cannot take, is an error naming
    // the type, the key and what it takes: never dropped unseen.
    for (const auto& [lua, said] : {std::pair<const char*, const char*>{"{name = 'n', colour = 'red'}",
                                                                         "PageItem has no property colour; its properties are "},
                                    {"{name = 'n', label = function() end}", "PageItem.label takes a text, not function"}}) {
        ScriptData out;
        try {
            convert(lua, recordType, out);
            // This line is reached just when no error was raised, so a record that is accepted by
            // mistake counts as a failure.
            ADD_FAILURE() << lua << " converted";
        } catch (const LuaFailure& failure) {
            EXPECT_NE(failure.fMessage.find(said), std::string::npos) << failure.fMessage;
        }
    }

    // Back to Lua: a list of lists nests, two objects asked for as one give nothing.
    lua_settop(L, 0);
    const ScriptData nested = ScriptData::List({ScriptData::List({ScriptData::Int32(1), ScriptData::Int32(2)})});
    // The call returns how many values it pushed, here one table. Its first element is the inner
    // list and the second element of that is 2, which a flattened list would not give.
    ASSERT_EQ(wrapper.push_ScriptReturnData(L, nullptr, nullptr, nested, TBLUADOMWrapper::kTable), 1);
    lua_rawgeti(L, -1, 1);
    lua_rawgeti(L, -1, 2);
    EXPECT_EQ(lua_tointeger(L, -1), 2);
    lua_settop(L, 0);
    InterfacePtr<IScript> a(fFront, IID_ISCRIPT), b(fFirst, IID_ISCRIPT);
    ScriptData two;
    two.SetObjectList({ScriptObjectData(a.get()), ScriptObjectData(b.get())});
    // A caller that asks for a single object cannot be given two, and picking one of them would
    // hide the ambiguity; the call pushes nothing and returns 0.
    EXPECT_EQ(wrapper.push_ScriptReturnData(L, nullptr, nullptr, two, TBLUADOMWrapper::kSingle), 0);
    lua_close(L);
}

// With a data source of records.
class TBLUADOMProxiesTest : public TBLUADOMWrapperTest {
protected:
    // Opens a project named "Shop" in a workspace inside the sandbox and gives it one record, SKU
    // "K1" and Name "Lamp", with SKU as the key field. Scripts find that record by
    // RECORD.get('K1').
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBLUADOMWrapperTest::SetUp());
        const std::filesystem::path workspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        // The project home has to be set before the project is opened, so that it is looked for in
        // the sandbox and not in a folder of the user.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        fHost->RunIdle();
        ASSERT_NE(OpenTestProject(PMString("Shop")), UIDRef::gNull);
        fProject.reset(QueryTestProject(PMString("Shop")));
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        TBRecordTableBuilder builder({PMString("SKU"), PMString("Name")}, {PMString("SKU")});
        builder.AddRow({PMString("K1"), PMString("Lamp")});
        PMString error;
        // The table is delivered first, as the unique identifiers and the index made after it are
        // built from the records it puts into the project.
        ASSERT_TRUE(builder.Deliver(records, definitions, error)) << error.GetUTF8String();
        fProject->BuildUniqueIdentifiers(records);
        fProject->BuildIndex();
        // The record is borrowed from the project's list, without a reference of its own, and is
        // used while fProject is held.
        fRecord = records->GetAt(0);
    }
    void TearDown() override
    {
        // The project is released before the base class takes the host down, because letting it go
        // afterwards would call into a host that is no longer there.
        fProject.reset();
        TBLUADOMWrapperTest::TearDown();
    }
    InterfacePtr<ITBProject> fProject;
    ITBRecord* fRecord = nullptr;
};

TEST_F(TBLUADOMProxiesTest, WithoutTheScriptingComponentThereAreNoProxies)
{
    // This fixture does not load the proxies' plug-in, so their bosses are unknown to the host. A
    // script gets an error it can read, and the direct call gives null.
    K2Vector<TBLUACommandProcessor::Variable> variables;
    variables.push_back(TBLUACommandProcessor::Variable(LUADOMWrapperText("ds"), fProject.get()));
    EXPECT_EQ(Run("return RECORD.get('K1'):getdom()", variables, fProject.get()),
              "error: 1: scripting module not available");
    EXPECT_EQ(Run("return ds:getdom()", variables, fProject.get()), "error: 1: scripting module not available");
    InterfacePtr<IPMUnknown> none(TBLUADOMWrapper::QueryScriptingProxy("Tabrova RECORD", fProject.get(), fRecord, nullptr));
    EXPECT_FALSE(none);
}

class TBLUADOMComponentTest : public TBLUADOMProxiesTest {
protected:
    // Adds the plug-in with the three proxies to the host. This is the one difference in what is
    // loaded from the fixture above, where the same calls find no proxies.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {ProxyDoublePlugIn()}; }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBLUADOMProxiesTest::SetUp());
        // The component describes its proxies' types to the host.
        ScriptInfoManager* d = Description();
        // These codes are the ones the proxies report as their type. With a description under the
        // same code, tostring on a proxy gives the name listed here.
        for (const auto& [type, name] : {std::pair{0x54424453u, "DataSource"}, std::pair{0x52454361u, "Record"},
                                         std::pair{0x464C4461u, "Field"}})
            d->AddObjectElement(std::make_shared<ScriptInfo::ObjectScriptElement>(d->NewElementID(), type, LUADOMWrapperText(name),
                                                                                  PMString()));
        // A method that says what type of object it was handed.
        auto members = std::make_shared<ScriptMemberProvider>();
        // The method reports the type code of its argument as a decimal text, and an empty text
        // when no object arrived. The key it reads the argument by must equal the one in the
        // parameter's description below.
        members->AddMethod(0x74797065, [](IScript*, const ScriptDOMRequest& request) {
            ScriptData object;
            request.ExtractData(0x6F626A20, object);
            InterfacePtr<IScript> script(object.QueryObject());
            PMString type;
            if (script) type.AppendNumber(static_cast<int32>(script->GetObjectType()));
            return ScriptReturnData{ScriptData::String(type)};
        });
        ScriptInfo::ProviderPacket<ScriptInfo::MethodScriptElement> method;
        // The parameter is declared as an object reference. That declaration is what makes the
        // wrapper turn a RECORD into its proxy before the host's method is called.
        ScriptInfo::MethodParam object{0x6F626A20, LUADOMWrapperText("object"), ScriptInfo::TypeInfo(ScriptInfo::kObjectReferenceType),
                                       kTrue, ScriptData()};
        method.fElement = std::make_shared<ScriptInfo::MethodScriptElement>(
            d->NewElementID(), 0x74797065, LUADOMWrapperText("typeOf"), std::vector<ScriptInfo::MethodParam>{object},
            ScriptInfo::TypeInfo());
        method.fProvider = members;
        // The method goes to the application, the object getdom() returns, so scripts can call it
        // without opening anything.
        Element(kApplicationObjectScriptElement)->fMethods.push_back(method);
    }
};

TEST_F(TBLUADOMComponentTest, RecordsAndDataSourcesBecomeTheComponentsProxies)
{
    K2Vector<TBLUACommandProcessor::Variable> variables;
    variables.push_back(TBLUACommandProcessor::Variable(LUADOMWrapperText("ds"), fProject.get()));
    EXPECT_EQ(Run("return tostring(RECORD.get('K1'):getdom()) .. ' ' .. tostring(ds:getdom())", variables,
                  fProject.get()),
              "Record DataSource");
    // The number expected is the record proxy's type code. The script passes the RECORD itself,
    // without getdom(), so the conversion has to happen on the way to the method.
    EXPECT_EQ(Run("return getdom():typeOf(RECORD.get('K1'))", variables, fProject.get()),
              std::to_string(0x52454361)) << "a RECORD where a host object is expected";

    // A record is passed along although a data source is asked for; the name in the proxy is that
    // of the project, which shows that the class name decides what the proxy stands for.
    InterfacePtr<IPMUnknown> dataSource(
        TBLUADOMWrapper::QueryScriptingProxy("Tabrova DATASOURCE", fProject.get(), fRecord, nullptr));
    InterfacePtr<IStringData> name(dataSource, IID_ISTRINGDATA);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Get().GetUTF8String(), "Shop");
    InterfacePtr<IPMUnknown> record(TBLUADOMWrapper::QueryScriptingProxy("Tabrova RECORD", fProject.get(), fRecord, nullptr));
    InterfacePtr<ITBScriptingProxyReference> reference(record, ITBScriptingProxyReference::kDefaultIID);
    ASSERT_TRUE(reference);
    // The proxy has to refer to the very record it was made for, so the pointers are compared and
    // not the contents.
    EXPECT_EQ(reference->GetReference(), fRecord);
    // The proxy returned by a query is owned by the caller. The temporary pointer takes it over,
    // so a proxy made by mistake would still be released.
    EXPECT_FALSE(InterfacePtr<IPMUnknown>(
        TBLUADOMWrapper::QueryScriptingProxy("Tabrova FIELD", fProject.get(), fRecord, nullptr)))
        << "no field, no field proxy";
    EXPECT_FALSE(InterfacePtr<IPMUnknown>(TBLUADOMWrapper::QueryScriptingProxy("Tabrova RECORD", nullptr, fRecord, nullptr)))
        << "a record without a project gives no proxies";

    // A field the record does not hold has the index -1.
    ITBField* foreign = Utils<ITBClassFactory>()->NewField();
    ASSERT_TRUE(foreign);
    // The test holds its own reference just while the proxy is made. The index checked below is a
    // number stored in the proxy, so reading it does not need the field any more.
    foreign->AddRef();
    foreign->SetName(LUADOMWrapperText("Elsewhere"));
    InterfacePtr<IPMUnknown> field(TBLUADOMWrapper::QueryScriptingProxy("Tabrova FIELD", fProject.get(), fRecord, foreign));
    foreign->Release();
    InterfacePtr<IIntData> index(field, IID_IINTDATA);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->Get(), -1);
}

// A script-object variable: the cell a cell finder is handed.
TEST_F(TBLUADOMWrapperTest, ACellVariableIsACellObject)
{
    InterfacePtr<IScript> cell(static_cast<IScript*>(CreateObject(kCellScriptBoss, IID_ISCRIPT)));
    InterfacePtr<IScriptTextRange> range(cell, IID_ISCRIPTTEXTRANGE);
    ASSERT_TRUE(range);
    // GetStory(1) is the story of the second frame. The range covers four characters, and
    // contents() gives "two" without the closing one.
    range->Set(fBuilder.GetStory(1), 0, 4);  // "two" and the closing character
    K2Vector<TBLUACommandProcessor::Variable> variables;
    // The variable is made from the script object itself, so the script finds a finished DOM
    // object under the name cell and does not need to call getdom() first.
    variables.push_back(TBLUACommandProcessor::Variable(LUADOMWrapperText("cell"), cell.get()));
    EXPECT_EQ(Run("return tostring(cell) .. ' ' .. cell:contents()", variables), "Cell two");
}

// Without a host (no script manager), a wrapper registers nothing and its objects offer no
// operations.
TEST(TBLUADOMWrapperWithoutHostTest, NothingRegistersWithoutTheScriptManager)
{
    // This test has no fixture and therefore starts no host; the Lua state is all there is, and
    // the wrapper has to cope with that.
    lua_State* L = luaL_newstate();
    TBLUADOMWrapper wrapper;
    wrapper.RegisterDOM(L);
    EXPECT_FALSE(wrapper.IsRegistered());
    // Not even Collection, which is no type of the host, is registered, so a script cannot find a
    // half-made object model.
    EXPECT_EQ(lua_getglobal(L, "Collection"), LUA_TNIL);
    EXPECT_EQ(lua_getglobal(L, "Application"), LUA_TNIL);
    // The two look-ups above left their nil values on the stack; it is cleared so that the object
    // pushed next is the one value there.
    lua_settop(L, 0);
    wrapper.push_dom_wrapper(L, nullptr, "Application");
    EXPECT_EQ(lua_getmetatable(L, -1), 0) << "an object without operations";
    lua_close(L);
}

}  // namespace
