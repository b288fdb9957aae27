/*
 * Runs Lua blocks that stand in a story's text, using documents built for the purpose. The first
 * block asks for os.execute and is expected to be refused; only after that refusal does the second
 * run, over a group made from all the catalogue's records. Both go through ProcessText, which
 * works on a range of the story and reports failure as a nonzero number with an error text.
 */
#include "LuaRunsDemo.h"

#include "CatalogueProject.h"
#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordList.h"
#include "ITBLUARuns.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <ostream>
#include <string>

namespace {

// A story's Lua block that walks the group it is placed for and inserts each product's name.
bool ShowGroupText(ITBProject* catalogue, std::ostream& out)
{
    // The loop selects a product before it inserts the field, so that each Name is taken from the
    // product just selected. The separator follows every product, the last one included.
    const char* text = "Names: [[ local g = SELECTION.root() for i = 1, g:size() do g:get(i):select() "
                       "TEXT.insertfield('Name') TEXT.insert(', ') end ]]";
    Utils<ITBClassFactory> factory;
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    ITBProductGroupWrapper* group = factory && records ? factory->NewTopLevelGroupWrapper(catalogue) : nullptr;
    if (!group) {
        out << "The catalogue's group could not be made.\n";
        return false;
    }
    // This reference keeps the group alive while the script walks it, and is given back right
    // after the run.
    group->AddRef();
    for (int32 i = 0; i < records->Length(); ++i)
        if (ITBProductGroupWrapper* product = factory->NewProductWrapper(catalogue, records->GetAt(i), 0))
            group->Append(product);
    DocumentBuilder builder;
    builder.Name("Lua Group Text").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), text);
    InterfacePtr<ITextModel> story(builder.Build() == UIDRef::gNull ? UIDRef::gNull : builder.GetStory(0), IID_ITEXTMODEL);
    int32 delta = 0;
    int16 processed = 0;
    PMString error;
    // The range stops one character short of the story's length, leaving its last character out. A
    // story that could not be had counts as a failure, so the code below never reads from a null
    // story.
    const int32 failed = story ? Utils<ITBLUARuns>()->ProcessText(group, story.get(), 0, story->TotalLength() - 1, 0,
                                                                  delta, error, processed)
                               : 1;
    // Released before the result is looked at, so that the failing and the succeeding return both
    // leave the group given back.
    group->Release();
    out << "  Placed for a group of " << records->Length() << " products: " << text << "\n";
    if (failed) {
        out << "  The block failed: " << error.GetUTF8String() << "\n";
        return false;
    }
    // Field markers are shown as |.
    std::string placed = story->GetText(0, story->TotalLength() - 1).GetUTF8String();
    // The three bytes are U+FEFF in UTF-8, the character a marker occupies in the text. Each is
    // replaced by one character, so the bytes EF BB BF 41 become "|A", and the search goes on from
    // the same position.
    for (size_t at = placed.find("\xEF\xBB\xBF"); at != std::string::npos; at = placed.find("\xEF\xBB\xBF", at))
        placed.replace(at, 3, "|");
    out << "  The story: " << placed << "\n";
    return true;
}

}  // namespace

bool ShowLuaRuns(std::ostream& out)
{
    out << "Lua runs:\n";
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, kTrue) : nullptr);
    Utils<ITBLUARuns> runs;
    if (!catalogue || !runs) {
        out << "The catalogue could not be handed to Lua.\n";
        return false;
    }
    // Lua that comes with the text runs without the libraries that reach outside its state.
    DocumentBuilder builder;
    builder.Name("Lua Text").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "Run: [[os.execute('true')]]");
    if (builder.Build() == UIDRef::gNull) {
        out << "The Lua text document could not be built.\n";
        return false;
    }
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    int32 delta = 0;
    int16 processed = 0;
    PMString refusal;
    const int32 failed =
        story ? runs->ProcessText(nullptr, story.get(), 0, story->TotalLength() - 1, 0, delta, refusal, processed) : 0;
    const std::string message = refusal.GetUTF8String();
    // Only the first line of the error is shown. When it has no line break, find gives npos and
    // substr keeps the whole message.
    out << "  A text block asking for os.execute: "
        << (failed ? "refused, " + message.substr(0, message.find('\n')) : "ran") << "\n";
    // Success is reversed for the first block: if it ran, the demo fails, and the group's block is
    // not tried.
    if (!failed || !ShowGroupText(catalogue.get(), out)) return false;
    out << "\n";
    return true;
}
