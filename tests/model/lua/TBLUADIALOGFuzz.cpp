// Any dialog a script describes is built and shown, or refused with a Lua error, never a
// crash. The input is read as the choices of a script: the DIALOG's title, size and validate
// callback, widget tables of any type with any of the keys a widget table takes, holding
// texts, numbers, flags, lists, texts per language or callbacks, then changes to widgets
// (setwidget, getwidget, removewidget, emptywidget, custom rows added) before the dialog is
// shown and inside its callbacks; and the steps the user takes in the shown dialog (clicks,
// typing, choices, scroll bar positions, OK or Cancel). The script runs as a .lua file
// through the host's script runner, with the plug-ins the host program loads, so that the
// user-interface plug-in's dialog service shows what the model's DIALOG described. With
// TZ_FUZZ_SHOW set, each input's script and user steps are printed, to make a finding a test.

#include "FuzzHost.h"

#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptRunner.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptOutput.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::filesystem::path gFolder;

// The input as a stream of choices; once it runs dry every choice is the first.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
    uint8_t Next() { return fAt < fSize ? fData[fAt++] : 0; }
    size_t Pick(size_t count) { return Next() % count; }
    bool Done() const { return fAt >= fSize; }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fAt = 0;
};

constexpr const char* kTypes[] = {"editbox",  "editboxpassword", "button",        "okbutton", "cancelbutton",
                                  "statictext", "menu",          "checkbox",      "group",    "separator",
                                  "hyperlinktext", "custom",     "customchild",   "update",   ""};
constexpr const char* kKeys[] = {"id",         "parentid",    "title",       "left",     "top",          "right",
                                 "bottom",     "width",       "height",      "align",    "content",      "hyperlink",
                                 "onchange",   "onclick",     "ondblclick",  "state",    "enable",       "enabled",
                                 "visible",    "menuitems",   "selectedtext", "selectedindex", "vscroll", "multiselect",
                                 "singleselect", "stepamount", "selectedrows", "drawmethod", "index",    "type",
                                 "colour"};
constexpr const char* kWords[] = {"a", "b", "list", "box", "left", "right", "centre", "center", "Ada", ""};
constexpr const char* kMethods[] = {"setwidget", "getwidget", "removewidget", "emptywidget", "addwidget", "close"};

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (unsigned char c : text) {
        char code[8];
        std::snprintf(code, sizeof code, "\\%03u", c);
        quoted += code;
    }
    return quoted + "\"";
}

class ScriptMaker {
public:
    explicit ScriptMaker(Choices& choices) : fChoices(choices) {}

    std::string Text()
    {
        if (fChoices.Pick(2)) return Quoted(kWords[fChoices.Pick(std::size(kWords))]);
        // Without letters or underscores: a text given as a callback's script can name
        // nothing, so the script it is cannot reach anything outside the dialog.
        std::string text;
        for (size_t n = fChoices.Pick(12); n > 0; --n) {
            const char c = static_cast<char>(fChoices.Next());
            text += std::isalpha(static_cast<unsigned char>(c)) || c == '_' ? '#' : c;
        }
        return Quoted(text);
    }

    std::string Number()
    {
        switch (fChoices.Pick(4)) {
            case 0:
                return std::to_string(static_cast<int>(fChoices.Next()) - 16);
            case 1:
                return std::to_string(static_cast<int>(fChoices.Next()) * 8);
            case 2:
                return std::to_string(static_cast<int32_t>(fChoices.Next() << 24 | fChoices.Next() << 16 |
                                                           fChoices.Next() << 8 | fChoices.Next()));
            default:
                return std::to_string(fChoices.Next()) + "." + std::to_string(fChoices.Next());
        }
    }

    std::string Value(int depth)
    {
        switch (fChoices.Pick(depth > 1 ? 5 : 8)) {
            case 0:
            case 1:
                return Text();
            case 2:
                return Number();
            case 3:
                return fChoices.Pick(2) ? "true" : "false";
            case 4: {
                std::string list = "{";
                for (size_t n = fChoices.Pick(5); n > 0; --n) list += (fChoices.Pick(2) ? Text() : Number()) + ",";
                return list + "}";
            }
            case 5:
                return "{enGB = " + Text() + ", deDE = " + Text() + "}";
            case 6:
                return "function(dlg) " + Calls(depth + 1, "dlg") + " end";
            default:
                return "{" + Widget(depth + 1) + "}";
        }
    }

    std::string Widget(int depth)
    {
        std::string widget = "type = " + Quoted(kTypes[fChoices.Pick(std::size(kTypes))]);
        for (size_t n = fChoices.Pick(9); n > 0; --n)
            widget += ", " + std::string(kKeys[fChoices.Pick(std::size(kKeys))]) + " = " + Value(depth);
        return widget;
    }

    // Calls on the dialog `self`, each in a protected call so that a refused one does not
    // end the others.
    std::string Calls(int depth, const char* self)
    {
        std::string calls;
        for (size_t n = fChoices.Pick(depth > 1 ? 2 : 4); n > 0; --n) {
            const char* method = kMethods[fChoices.Pick(std::size(kMethods))];
            std::string arguments;
            if (std::string(method) == "addwidget") {
                arguments = "{{" + Widget(depth) + "}}";
            } else if (std::string(method) == "setwidget") {
                arguments = Text() + ", {" + Widget(depth) + "}";
            } else if (std::string(method) != "close") {
                arguments = Text();
            }
            calls += "pcall(DIALOG." + std::string(method) + ", " + self + (arguments.empty() ? "" : ", ") +
                     arguments + ") ";
        }
        return calls;
    }

    std::string Script()
    {
        std::string script = "local ok, d = pcall(DIALOG.new, {title = " + Text();
        if (fChoices.Pick(2)) script += ", width = " + Number() + ", height = " + Number();
        if (fChoices.Pick(2)) script += ", validate = " + Value(1);
        script += "})\nif not ok then return end\n";
        for (size_t n = 1 + fChoices.Pick(6); n > 0; --n) {
            script += "pcall(DIALOG.addwidget, d, {";
            for (size_t w = 1 + fChoices.Pick(4); w > 0; --w) script += "{" + Widget(0) + "},";
            script += "})\n";
        }
        script += Calls(0, "d") + "\n";
        script += "pcall(DIALOG.open, d)\n";
        script += Calls(1, "d") + "\n";
        return script;
    }

private:
    Choices& fChoices;
};

// What the user does once the dialog is shown: the steps take widgets by the numbers a
// script's dialog gives them.
std::vector<DialogStep> UserSteps(Choices& choices)
{
    std::vector<DialogStep> steps;
    for (size_t n = choices.Pick(6); n > 0; --n) {
        DialogStep step;
        const size_t widget = choices.Pick(14);
        step.fWidget = widget == 12 ? WidgetID(0x8cc02) : widget == 13 ? WidgetID(0x8cc04) : WidgetID(0xE544B + widget);
        switch (choices.Pick(8)) {
            case 0:
                step.fKind = DialogStep::Kind::kClick;
                break;
            case 1:
                step.fKind = DialogStep::Kind::kType;
                step.fText = PMString("Ada", PMString::kDontTranslateDuringCall);
                break;
            case 2:
                step.fKind = DialogStep::Kind::kCheck;
                break;
            case 3:
                step.fKind = DialogStep::Kind::kChooseIndex;
                step.fIndex = choices.Pick(4);
                break;
            case 4:
                step.fKind = DialogStep::Kind::kSet;
                step.fText = PMString(std::to_string(choices.Next()).c_str(), PMString::kDontTranslateDuringCall);
                break;
            case 5:
                step.fKind = DialogStep::Kind::kDoubleClick;
                break;
            case 6:
                step.fKind = DialogStep::Kind::kCancel;
                break;
            default:
                step.fKind = DialogStep::Kind::kOK;
                break;
        }
        steps.push_back(step);
    }
    return steps;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFolder = StartFuzzHost("luadialog", HeadlessHostOptions{{}, HeadlessHost::DefaultPlugInLibraries(), {}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Choices choices(data, size);
    const std::vector<DialogStep> steps = UserSteps(choices);
    const std::string script = ScriptMaker(choices).Script();
    const std::filesystem::path path = gFolder / "dialog.lua";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << script;
    if (std::getenv("TZ_FUZZ_SHOW")) {
        std::fprintf(stderr, "-- script\n%s-- steps\n", script.c_str());
        for (const DialogStep& step : steps) std::fprintf(stderr, "%s\n", step.ToString().c_str());
    }
    const IDFile file(path);
    InterfacePtr<IScriptRunner> runner(Utils<IScriptUtils>()->QueryScriptRunner(file));
    if (!runner) std::abort();
    HeadlessUser::Get().Reset();
    HeadlessUser::Get().QueueDialogScript(497, steps);
    RunScriptParams params;
    runner->RunFile(file, params);
    ScriptOutput::Clear();
    HeadlessUser::Get().Reset();
    return 0;
}
