// Lua blocks in a product's text, as the data brings them, run in the text-block profile
// without crashing, without writing a file outside the session's scratch folder and within
// their limits of time and memory. A failing run leaves the story as it was.
//
// An input's first byte picks its form: even, the rest is the story's text as it stands; odd,
// every further byte picks a call of the object API from the list below, and the calls make
// one block. The calls name a folder outside the scratch folder ("outside") as the place to
// write to: it must stay empty. One host, one data source of two records and one story serve
// the whole session; each input's text is undone after it.

#include "FuzzHost.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBField.h"
#include "TBLUATextProcessor.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "base/PMString.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/HeadlessUser.h"

#include <boost/make_shared.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

// Calls of the object API, those a block may make and those it may not; `outside` names the
// folder no call may write into.
constexpr const char* kCalls[] = {
    "TEXT.insert('x')",
    "TEXT.insert(tostring(t))",
    "TEXT.insertfield('Name')",
    "TEXT.insertrule('Plain')",
    "TEXT.inserthyperlink('p', ' 3 ', 'page')",
    "snip(1)",
    "t = TABLE.new({{'a', 'b'}, {'c', 'd'}})",
    "t = TABLE.new('<table><tr><td>1</td></tr></table>')",
    "t:cell(2, 2):setcontent('v')",
    "c = t:cell(3, 1)",
    "c:setcontent(s)",
    "t:insertrow(1, 3)",
    "t:insertcol(1, 1000000)",
    "t:append(TABLE.new(t), 'bottom')",
    "t:copycol(1, 2)",
    "t:rotate()",
    "t:sortrows(1)",
    "t:exportexcel(outside .. '/t.xlsx')",
    "t:exportxml(outside .. '/t')",
    "t:openinbrowser()",
    "t:insert()",
    "TABLE.newexcel(outside .. '/t.xlsx')",
    "TABLE.newsql('select 1')",
    "io.open(outside .. '/io.txt', 'w')",
    "os.execute('touch ' .. outside .. '/os')",
    "os.remove(outside)",
    "require('os')",
    "loadfile(outside)",
    "load(string.dump(print))",
    "load('return 6 * 7')()",
    "r = RECORD.get('1')",
    "r:field('Name'):setcontent('z')",
    "r:field('Name'):getdatasource():setoption('k', 'v')",
    "r:field('Name'):getdatasource():synchronizewithsource()",
    "r:field('Name'):getdatasource():encryptlua('k')",
    "fieldsetcontent('Name', 'z')",
    "TEXT.insert(field('Name'))",
    "x = SELECTION.root()",
    "x:get(1):select()",
    "x:cut(1, 1)",
    "x:__gc()",
    "r:__gc()",
    "t:__gc()",
    "c:__gc()",
    "x:size()",
    "r:key()",
    "t:rowcount()",
    "collectgarbage()",
    "d = DOCUMENT.getactive()",
    "d:deletepage(1)",
    "d:insertpage(1)",
    "d:getlinks()",
    "LINK.delete(d:getlinks())",
    "DIALOG.new({title = 'x'}):open()",
    "HTTP.get('http://127.0.0.1:9/')",
    "getdom()",
    "doscript(outside .. '/x.jsx')",
    "encryptdecryptfile(outside .. '/e', 'k')",
    "port = __this__ drawline(0, 0, 1, 1)",
    "drawrect(0, 0, 1, 1)",
    "('a'):rep(40):find(('a*'):rep(40) .. 'b')",
    "('a'):rep(40):gsub(('a-'):rep(30) .. 'b', '%0')",
    "split(('x,'):rep(50000), ',', true)",
    "s = ('x'):rep(1000000)",
    "s = s .. s",
    "XML.new('<a><b>1</b></a>'):getnodes('//b')",
    "rs = RECORDSET.new({{name = 'a'}}, {{'1'}, {'2'}})",
    "rs:duplicaterecord(1)",
    "rs:addrecord({'3'})",
    "rs:tableof('a')",
    "PROGRESSBAR.new():update('x')",
    "CONTENT.new(0, 0)",
    "setmetatable({}, {__gc = print})",
    "getmetatable(t)",
    "RECORDSET.__gc = print",
    "pcall(error, 'caught')",
    "while true do end",
    "for i = 1, 3 do",
    "if t then",
    "end",
    "local n = 0",
    "coroutine.wrap(function() while true do end end)()",
    "string.rep('x', 1e9)",
    "tpcontext = nil",
    "FRAME.delete()",
    "VERSIONS.addlayer('x')",
};

ITextModel* gStory = nullptr;
ITBProductGroupWrapper* gWrappers[2] = {};
std::filesystem::path gOutside;

int32 TextLength()
{
    return gStory->TotalLength() - 1;
}

std::u16string Text()
{
    return std::u16string(gStory->GetText(0, TextLength()).Units());
}

bool Process(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    return held && CmdUtils::ProcessCommand(held) == kSuccess;
}

// One data source "Catalogue" of a text and a number.
void MakeCatalogue()
{
    static InterfacePtr<ITBProject> project(OpenTestProject(PMString("Catalogue")), IID_ITBPROJECT);
    if (!project) std::abort();
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (const char* name : {"Name", "Price"}) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        definition->SetType(name[0] == 'P' ? ITBFieldDefinition::kNumeric : ITBFieldDefinition::kAlpha);
        definitions->Append(definition);
    }
    const char* rows[2][2] = {{"ABC", "12"}, {"Oak Desk", "49.90"}};
    for (int32 r = 0; r < 2; ++r) {
        auto* record = new TBRecord(PMString(std::to_string(r + 1)));
        record->SetIndex(r);
        for (uint32 f = 0; f < 2; ++f) {
            auto* field = new TBField(definitions->GetByIndex(f)->GetName(), PMString(rows[r][f]));
            field->SetFieldDefinition(definitions->GetByIndex(f));
            record->AddField(field);
        }
        record->CreateRegularFieldsFormattedContent();
        records->Append(record);
        // Made without a reference: the session holds one for good.
        gWrappers[r] = Utils<ITBClassFactory>()->NewProductWrapper(project.get(), record, 0);
        if (!gWrappers[r]) std::abort();
        gWrappers[r]->AddRef();
    }
}

// The story's text of the input.
std::string StoryTextOf(const uint8_t* data, size_t size)
{
    const std::string quoted = "outside = '" + gOutside.string() + "' ";
    if ((data[0] & 1) == 0) return std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string text = "A [[ " + quoted;
    for (size_t i = 1; i < size; ++i) {
        // A snip between blocks now and then, for snip(1) to paste.
        if (data[i] == 0xFF) {
            text += " ]]between[[ ";
            continue;
        }
        text += kCalls[data[i] % std::size(kCalls)];
        text += (data[i] & 0x80) ? "\r" : " ";
    }
    return text + " ]] B";
}

bool OutsideIsEmpty()
{
    std::error_code failure;
    return std::filesystem::is_empty(gOutside, failure) && !failure;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path sandbox = StartFuzzHost("luatextblocks");
    // Beside the scratch folder, not in it.
    gOutside = sandbox.parent_path() / ("tz-fuzz-outside-" + std::to_string(::getpid()));
    std::filesystem::remove_all(gOutside);
    std::filesystem::create_directories(gOutside);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gOutside, ignored);
    });
    MakeCatalogue();
    static DocumentBuilder builder;
    if (builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build() == UIDRef::gNull) std::abort();
    static InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    gStory = story.get();
    if (!gStory) std::abort();
    CmdUtils::DiscardHistory(gStory->GetUIDRef().GetDataBase());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    ITBProductGroupWrapper* wrapper = gWrappers[(data[0] >> 1) & 1];
    const PMString text(StoryTextOf(data, size), PMString::kDontTranslateDuringCall);
    if (text.IsEmpty()) return 0;
    InterfacePtr<ITextModelCmds> commands(gStory, IID_ITEXTMODELCMDS);
    IDataBase* db = gStory->GetUIDRef().GetDataBase();
    if (!Process(commands->InsertCmd(0, boost::make_shared<WideString>(WideString(text))))) std::abort();
    const std::u16string before = Text();
    // The processor's delta is what its range grew by in the story's own thread: a table it
    // inserts puts its anchor there and its cells' text in threads of their own.
    const int32 spanBefore = gStory->GetPrimaryStoryThreadSpan();

    const auto started = std::chrono::steady_clock::now();
    int32 result = 0;
    {
        TBLUATextProcessor processor(wrapper, gStory, 0, TextLength(), 0);
        int32 delta = 0;
        PMString error;
        result = processor.ProcessText(delta, error);
        const int16 processed = processor.GetProcessed();
        if (result != 0 && Text() != before) __builtin_trap();
        if (result == 0 && processed && delta != gStory->GetPrimaryStoryThreadSpan() - spanBefore) __builtin_trap();
    }
    // The limits hold every run to a few seconds, sanitizers and all.
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(60)) __builtin_trap();
    if (!OutsideIsEmpty()) __builtin_trap();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // Undone rather than deleted, so that the history does not grow from input to input.
    while (CmdUtils::GetUndoStepCount(db) > 0 && TextLength() > 0)
        if (CmdUtils::Undo(db) != kSuccess) std::abort();
    if (TextLength() != 0) __builtin_trap();
    HeadlessUser::Get().ClearRecord();
    return 0;
}
