// The DIALOG functions that need no dialog of the script's own: an alert or a question with
// the script's button titles, and the host's choosers of a file to open, a folder and a file
// to save. Each answers through the host's own alerts and choosers.

#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "TBLUAText.h"
#include "TBUntranslatable.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "user/CAlert.h"
#include "user/SDKFileOpenChooser.h"
#include "user/SDKFileSaveChooser.h"
#include "user/SDKFolderChooser.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <string>

namespace {
// File-local names of their own: the folder's sources are compiled in batches.
namespace scriptalerts {

constexpr const char* kDialogType = "Tabrova DIALOG";
constexpr int16 kQuestionIcon = 4;

PMString Text(const char* utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    return text;
}

// The text at `index` (a string or a number), copied so that a table walk's key stays as it is.
std::string BytesAt(lua_State* state, int index)
{
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    std::string copy = bytes ? std::string(bytes, length) : std::string();
    lua_pop(state, 1);
    return copy;
}

bool IsText(lua_State* state, int index)
{
    return lua_type(state, index) == LUA_TSTRING || lua_type(state, index) == LUA_TNUMBER;
}

std::string CheckBytes(lua_State* state, int index)
{
    if (!IsText(state, index)) FailArgument(index, "invalid string");
    return BytesAt(state, index);
}

int DialogAlert(lua_State* state)
{
    const PMString message = TBLUACommandProcessor::l_DIALOG_get_locale_string(state, 1, 1);
    if (message.IsEmpty())
        FailArgument(1,
                     "message is empty, content should be 'A message' or  { esES = 'A message ES', enGB = 'A "
                     "message GB' }");
    PMString titles[3] = {Text("Ok"), Text("Cancel"), Text("None")};
    std::string type = "alert";
    if (!lua_isnoneornil(state, 2)) {
        if (lua_type(state, 2) != LUA_TSTRING) FailArgument(2, "invalid string");
        type = lua_tostring(state, 2);
    }
    if (type == "yesno" || type == "yesnocancel") {
        titles[0] = Text("Yes");
        titles[1] = Text("No");
        titles[2] = Text("Cancel");
    }
    if (lua_type(state, 3) == LUA_TTABLE) {
        lua_pushnil(state);
        while (lua_next(state, 3) != 0) {
            const std::string key = BytesAt(state, -2);
            const int button = key == "yes" ? 0 : key == "no" ? 1 : key == "cancel" ? 2 : -1;
            if (button < 0) Fail("unknown argument " + key + ", must be 'yes', 'no' or 'cancel");
            titles[button] = TBLUACommandProcessor::l_DIALOG_get_locale_string(state, -1, -2);
            lua_pop(state, 1);
        }
    }
    int16 pressed = 1;
    if (type == "alert") {
        pressed = CAlert::InformationAlert(message);
    } else if (type == "warning") {
        pressed = CAlert::WarningAlert(message);
    } else if (type == "error") {
        pressed = CAlert::ErrorAlert(message);
    } else if (type == "yesno") {
        pressed = CAlert::ModalAlert(message, titles[0], titles[1], PMString(), 1, kQuestionIcon);
    } else if (type == "yesnocancel") {
        pressed = CAlert::ModalAlert(message, titles[0], titles[1], titles[2], 1, kQuestionIcon);
    } else {
        Fail("invalid alert type '" + type +
             "', must be one of the following - 'alert', 'warning', 'error', 'yesno' or 'yesnocancel'");
    }
    // Only the questions have more than one button; the plain alerts answer the first title.
    const int chosen = pressed == 2 ? 1 : pressed == 3 ? 2 : 0;
    TBLUAText::Push(state, titles[chosen]);
    return 1;
}

int PushChoice(lua_State* state, bool chosen, const IDFile& file)
{
    if (!chosen || file.IsEmpty()) {
        lua_pushboolean(state, 0);
        lua_pushliteral(state, "");
        return 2;
    }
    const std::string path = file.GetPathString();
    lua_pushboolean(state, 1);
    lua_pushlstring(state, path.data(), path.size());
    return 2;
}

int DialogChooseFile(lua_State* state)
{
    const PMString title = Untranslatable(TBLUACommandProcessor::l_DIALOG_get_locale_string(state, 1, 1));
    SDKFileOpenChooser chooser;
    chooser.SetTitle(title);
    chooser.ShowDialog();
    return PushChoice(state, chooser.IsChosen(), chooser.GetIDFile());
}

int DialogChooseFolder(lua_State* state)
{
    const PMString title = Untranslatable(TBLUACommandProcessor::l_DIALOG_get_locale_string(state, 1, 1));
    SDKFolderChooser chooser;
    chooser.SetTitle(title);
    chooser.ShowDialog();
    return PushChoice(state, chooser.IsChosen(), chooser.GetIDFile());
}

std::string Cased(std::string text, int (*change)(int))
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [change](unsigned char c) { return static_cast<char>(change(c)); });
    return text;
}

int DialogSaveAs(lua_State* state)
{
    PMString name;
    name.SetUTF8String(CheckBytes(state, 1));
    name.SetTranslatable(kFalse);
    SDKFileSaveChooser chooser;
    chooser.SetFilename(name);
    if (lua_type(state, 2) == LUA_TTABLE) {
        // A list of extensions: each offered under its own name in capitals.
        lua_pushnil(state);
        while (lua_next(state, 2) != 0) {
            if (!IsText(state, -1)) FailArgument(2, "invalid string");
            const std::string extension = BytesAt(state, -1);
            PMString upper;
            upper.SetUTF8String(Cased(extension, ::toupper));
            PMString lower;
            lower.SetUTF8String(Cased(extension, ::tolower));
            chooser.AddFilter(0, 0, Untranslatable(lower), Untranslatable(upper));
            lua_pop(state, 1);
        }
    } else {
        const std::string word = lua_type(state, 2) == LUA_TSTRING ? Cased(lua_tostring(state, 2), ::tolower) : "";
        struct Known {
            const char* fWord;
            const char* fName;
        };
        static const Known kKnown[] = {{"xml", "XML"}, {"indl", "Library"}, {"indd", "Document"}, {"json", "JSON"}};
        const char* typeName = "Text";
        const char* extension = "txt";
        for (const Known& known : kKnown)
            if (word == known.fWord) {
                typeName = known.fName;
                extension = known.fWord;
            }
        PMString shownExtension = Text(extension);
        shownExtension.Translate();
        chooser.AddFilter(0, 0, shownExtension, Text(typeName));
    }
    chooser.ShowDialog();
    return PushChoice(state, chooser.IsChosen(), chooser.GetIDFile());
}

const luaL_Reg kDialogAlertFunctions[] = {
    {"alert", Guarded<DialogAlert>},
    {"choosefile", Guarded<DialogChooseFile>},
    {"choosefolder", Guarded<DialogChooseFolder>},
    {"saveas", Guarded<DialogSaveAs>},
    {nullptr, nullptr},
};

}  // namespace scriptalerts
}  // namespace

void TBLUACommandProcessor::RegisterDIALOGAlerts(lua_State* state)
{
    // The DIALOG table is made by the DIALOG type's registration; these four join it.
    luaL_getmetatable(state, scriptalerts::kDialogType);
    if (lua_istable(state, -1)) luaL_setfuncs(state, scriptalerts::kDialogAlertFunctions, 0);
    lua_pop(state, 1);
}
