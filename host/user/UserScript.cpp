/*
 * Reads a script that says how a user without a screen answers alerts, choosers, menus and dialogs
 * and what that user does with the pointer, and queues it with HeadlessUser. UserScript::Load
 * splits a line into words, picks a parser by the first one and keeps the closure it hands back;
 * the closures run only after the last line has parsed, so a script with an error queues nothing.
 * Steps of dialog and panel lines go through ParseScriptSteps to UserScript::ParseStep, which
 * shares ParsePointerWords with the pointer lines. Parsers return false with a message, to which
 * Load adds the line number.
 */
#include "user/UserScript.h"

#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

namespace {

// One parsed line: what it queues with the user once every line parsed.
using QueueAnswer = std::function<void(HeadlessUser&)>;

// fQuoted keeps "cancel" in quotes apart from the bare word cancel, and a text from the number it
// may look like.
struct ScriptToken {
    std::string fText;
    bool fQuoted = false;
};

// Words and double-quoted texts (\" and \\ inside quotes); false on an open quote.
bool SplitScriptTokens(const std::string& text, std::vector<ScriptToken>& tokens)
{
    // A quoted token ends at its closing quote even without a blank after it: "A:B": gives the
    // text A:B and then the word ":". An empty "" is a token too.
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        ScriptToken token;
        if (text[at] == '"') {
            token.fQuoted = true;
            for (++at;; ++at) {
                if (at >= text.size()) return false;
                if (text[at] == '"') break;
                // A backslash makes the next character literal, so \" does not end the text. At
                // the very end of the input there is no next character, and the loop then reports
                // the open quote.
                if (text[at] == '\\' && at + 1 < text.size()) ++at;
                token.fText += text[at];
            }
            ++at;
        } else {
            while (at < text.size() && text[at] != ' ' && text[at] != '\t') token.fText += text[at++];
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// Base 0 lets a script write 300, 0x12c or, with a leading 0, octal: 010 is 8. The whole word must
// be used up, so "12px" fails. A number too big for long long comes back from strtoll as the
// largest or smallest value and falls to the range test, as the callers' bounds are far narrower.
// value is left alone on failure.
bool ParseScriptNumber(const std::string& word, int64 lowest, int64 highest, int64& value)
{
    if (word.empty()) return false;
    char* end = nullptr;
    const long long parsed = std::strtoll(word.c_str(), &end, 0);
    if (*end != '\0' || parsed < lowest || parsed > highest) return false;
    value = parsed;
    return true;
}

// A widget ID is a bare number from 1 to 0xFFFFFFFF. A quoted number is refused, which lets
// ParseStep tell the widget 12 from the text "12".
bool ParseScriptWidget(const ScriptToken& token, WidgetID& widget)
{
    int64 value = 0;
    if (token.fQuoted || !ParseScriptNumber(token.fText, 1, 0xFFFFFFFFLL, value)) return false;
    widget = WidgetID(static_cast<uint32>(value));
    return true;
}

bool ParseAlertLine(const std::vector<ScriptToken>& words, int32 number, QueueAnswer& answer, std::string& error)
{
    int64 button = 0;
    if (words.size() < 2 || !ParseScriptNumber(words[1].fText, 1, 3, button)) {
        error = "an alert answer is a button from 1 to 3";
        return false;
    }
    if (words.size() > 3 || (words.size() == 3 && words[2].fText != "ticked")) {
        error = "after the button only \"ticked\" may follow";
        return false;
    }
    const bool ticked = words.size() == 3;
    // Captures by value: the closure runs at the end of Load, when this function's variables and
    // the words of the line are gone. The other parsers do the same.
    answer = [button, ticked, number](HeadlessUser& user) {
        user.QueueAlertAnswer(static_cast<int16>(button), ticked, number);
    };
    return true;
}

bool ParseChooserLine(const std::vector<ScriptToken>& words, int32 number, QueueAnswer& answer, std::string& error)
{
    if (words.size() != 2) {
        error = "a chooser answer is a quoted path, \"cancel\" or \"offered\"";
        return false;
    }
    // Only the bare words have a special meaning, so a path that is really called cancel can be
    // given in quotes.
    if (!words[1].fQuoted && words[1].fText == "cancel") {
        answer = [number](HeadlessUser& user) { user.QueueChooserCancel(number); };
    } else if (!words[1].fQuoted && words[1].fText == "offered") {
        answer = [number](HeadlessUser& user) { user.QueueChooserAcceptOffered(number); };
    } else {
        const PMString path(words[1].fText);
        answer = [path, number](HeadlessUser& user) { user.QueueChooserAnswer(path, number); };
    }
    return true;
}

// Steps separated by ";" outside quotes; empty steps are skipped. A menu choice follows the
// step that shows the menu.
bool ParseScriptSteps(const std::string& rest, std::vector<DialogStep>& steps, std::string& error)
{
    std::string current;
    bool quoted = false;
    // Runs one place past the end and reads a ";" there, so the last step is finished by the same
    // code and needs no separator of its own.
    for (size_t at = 0; at <= rest.size(); ++at) {
        const char c = at < rest.size() ? rest[at] : ';';
        if (c == '"' && (at == 0 || rest[at - 1] != '\\')) quoted = !quoted;
        if (c == ';' && !quoted) {
            if (current.find_first_not_of(" \t") != std::string::npos) {
                DialogStep step;
                if (!UserScript::ParseStep(current, step, error)) return false;
                // A shown menu takes one choice: after "right-click 300" a menu step is accepted,
                // but a second one straight after it is not, and neither is a menu step at the
                // start.
                if (step.fKind == DialogStep::Kind::kMenu &&
                    (steps.empty() || steps.back().fKind == DialogStep::Kind::kMenu)) {
                    error = "a menu choice follows the step that shows the menu";
                    return false;
                }
                steps.push_back(std::move(step));
            }
            current.clear();
            continue;
        }
        current += c;
    }
    return true;
}

// The first colon ends the head; later ones, such as those in a quoted text, stay in the steps.
// The list of steps may be empty here, unlike in a panel line.
bool ParseDialogLine(const std::string& line, int32 number, QueueAnswer& answer, std::string& error)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
        error = "a dialog line is \"dialog RESOURCE: STEP; STEP...\"";
        return false;
    }
    std::istringstream head(line.substr(0, colon));
    std::string word, resource;
    head >> word >> resource;
    // 0 is outside the accepted range of 1 to 0x7FFFFFFF, so it is free to stand for "*".
    int64 id = 0;
    if (resource != "*" && !ParseScriptNumber(resource, 1, 0x7FFFFFFF, id)) {
        error = "the dialog is named by its resource ID or \"*\"";
        return false;
    }
    std::vector<DialogStep> steps;
    if (!ParseScriptSteps(line.substr(colon + 1), steps, error)) return false;
    answer = [id, steps, number](HeadlessUser& user) { user.QueueDialogScript(static_cast<int32>(id), steps, number); };
    return true;
}

// "panel NAME: STEP; STEP..." (NAME as the panel is registered, quoted when it holds a ":", or
// its widget ID as "0x8cc56"),
// "hold shift|alt|none", "undo N".
bool ParsePanelLine(const std::string& line, int32 number, QueueAnswer& answer, std::string& error)
{
    const char* form = "a panel line is \"panel NAME: STEP; STEP...\"";
    UserAct act;
    act.fKind = UserAct::Kind::kPanel;
    act.fLine = number;
    // Load calls this only for a line that starts with the bare word "panel", so its length can be
    // cut off without a test.
    std::string rest = line.substr(std::string("panel").size());
    const size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) {
        error = form;
        return false;
    }
    size_t colon = std::string::npos;
    if (rest[first] == '"') {
        std::vector<ScriptToken> name;
        // Finds the closing quote in the raw text, stepping over escaped characters, because the
        // place after it is needed to look for the colon; SplitScriptTokens then undoes the
        // escapes of that piece alone. A backslash as the last character pushes close past the
        // end, hence >= in the test below.
        size_t close = first + 1;
        for (; close < rest.size() && rest[close] != '"'; ++close)
            if (rest[close] == '\\') ++close;
        if (close >= rest.size() || !SplitScriptTokens(rest.substr(first, close - first + 1), name)) {
            error = "the panel's quoted name is not closed";
            return false;
        }
        act.fPanel = PMString(name.empty() ? std::string() : name[0].fText);
        colon = rest.find_first_not_of(" \t", close + 1);
        // Anything but blanks between the quoted name and its colon is reported below as a wrong
        // form.
        if (colon != std::string::npos && rest[colon] != ':') colon = std::string::npos;
    } else {
        colon = rest.find(':');
        if (colon != std::string::npos) {
            std::string name = rest.substr(first, colon - first);
            // Drops the blanks before the colon: "Layers : click 300" names Layers. For an empty
            // name find_last_not_of returns npos, npos + 1 is 0, and the erase leaves the name
            // empty for the test below to refuse.
            name.erase(name.find_last_not_of(" \t") + 1);
            act.fPanel = PMString(name);
        }
    }
    if (colon == std::string::npos || act.fPanel.IsEmpty()) {
        error = form;
        return false;
    }
    act.fPanel.SetTranslatable(kFalse);
    if (!ParseScriptSteps(rest.substr(colon + 1), act.fSteps, error)) return false;
    if (act.fSteps.empty()) {
        error = "a panel line names at least one step";
        return false;
    }
    answer = [act](HeadlessUser& user) { user.QueueAct(act); };
    return true;
}

bool ParseHoldLine(const std::vector<ScriptToken>& words, int32 number, QueueAnswer& answer, std::string& error)
{
    UserAct act;
    act.fKind = UserAct::Kind::kHold;
    act.fLine = number;
    // A wrong number of words or a quoted key becomes the empty string, which fails the last test
    // below, so one message covers these cases. "none" passes it and leaves fKeys as UserAct sets
    // it up.
    const std::string key = words.size() == 2 && !words[1].fQuoted ? words[1].fText : std::string();
    if (key == "shift")
        act.fKeys = ModifierKeys::kShift;
    else if (key == "alt")
        act.fKeys = ModifierKeys::kOptionAlt;
    else if (key != "none") {
        error = "the keys held are \"shift\", \"alt\" or \"none\"";
        return false;
    }
    answer = [act](HeadlessUser& user) { user.QueueAct(act); };
    return true;
}

bool ParseUndoLine(const std::vector<ScriptToken>& words, int32 number, QueueAnswer& answer, std::string& error)
{
    int64 count = 0;
    // The range of 1 to 9999 also keeps the cast to int32 below from losing anything; "undo 0" is
    // an error rather than a line without effect.
    if (words.size() != 2 || words[1].fQuoted || !ParseScriptNumber(words[1].fText, 1, 9999, count)) {
        error = "an undo line names the number of steps, from 1";
        return false;
    }
    UserAct act;
    act.fKind = UserAct::Kind::kUndo;
    act.fLine = number;
    act.fCount = static_cast<int32>(count);
    answer = [act](HeadlessUser& user) { user.QueueAct(act); };
    return true;
}

// "cells TOP LEFT BOTTOM RIGHT": those cells of the front document's first table selected,
// bottom and right not included.
bool ParseCellsLine(const std::vector<ScriptToken>& words, int32 number, QueueAnswer& answer, std::string& error)
{
    UserAct act;
    act.fKind = UserAct::Kind::kCells;
    act.fLine = number;
    bool ok = words.size() == 5;
    // fArea takes top, left, bottom, right in the order of the words. "cells 0 0 2 3" is rows 0
    // and 1 by columns 0 to 2, six cells; "cells 1 0 1 3" spans no row and is refused. The loop
    // stops at the first bad word.
    for (size_t i = 1; ok && i < 5; ++i) {
        int64 value = 0;
        ok = !words[i].fQuoted && ParseScriptNumber(words[i].fText, 0, 99999, value);
        act.fArea[i - 1] = static_cast<int32>(value);
    }
    if (!ok || act.fArea[2] <= act.fArea[0] || act.fArea[3] <= act.fArea[1]) {
        error = "a cells line is \"cells TOP LEFT BOTTOM RIGHT\", bottom below top and right after left";
        return false;
    }
    answer = [act](HeadlessUser& user) { user.QueueAct(act); };
    return true;
}

// "png FILE": the front window's picture when the run gets to the line.
bool ParsePictureLine(const std::vector<ScriptToken>& words, int32 number, QueueAnswer& answer, std::string& error)
{
    // A quoted "" counts as a word, so the name is tested for being empty as well.
    if (words.size() != 2 || words[1].fText.empty()) {
        error = "a png line names the picture's file";
        return false;
    }
    UserAct act;
    act.fKind = UserAct::Kind::kPicture;
    act.fLine = number;
    act.fPath = words[1].fText;
    answer = [act](HeadlessUser& user) { user.QueueAct(act); };
    return true;
}

// A coordinate or a movement: a finite decimal number, well inside any screen.
bool ParsePointerNumber(const ScriptToken& token, PMReal& value)
{
    // strtod also reads "nan" and "inf". isfinite is needed for the first: a comparison with NaN
    // is false, so the limit of 1e6 alone would let it through. Quoted numbers are texts, not
    // coordinates.
    if (token.fQuoted || token.fText.empty()) return false;
    char* end = nullptr;
    const double parsed = std::strtod(token.fText.c_str(), &end);
    if (*end != '\0' || !std::isfinite(parsed) || std::fabs(parsed) > 1e6) return false;
    value = parsed;
    return true;
}

// Reads words[at] and words[at + 1] after checking that both exist; point is written only when
// both are numbers.
bool ParsePointerPoint(const std::vector<ScriptToken>& words, size_t at, PMPoint& point)
{
    PMReal x, y;
    if (at + 1 >= words.size() || !ParsePointerNumber(words[at], x) || !ParsePointerNumber(words[at + 1], y))
        return false;
    point = PMPoint(x, y);
    return true;
}

struct PointerVerb {
    const char* fVerb;
    PointerStep::Kind fKind;
};
// ParsePointerWords takes the kind of a step from this table, and Load uses it, through
// IsPointerVerb, to know a pointer line, so a verb added here is recognised in both places.
constexpr PointerVerb kPointerVerbs[] = {
    {"hover", PointerStep::Kind::kHover},
    {"click", PointerStep::Kind::kClick},
    {"double-click", PointerStep::Kind::kDoubleClick},
    {"triple-click", PointerStep::Kind::kTripleClick},
    {"right-click", PointerStep::Kind::kRightClick},
    {"wheel", PointerStep::Kind::kWheel},
    {"press", PointerStep::Kind::kPress},
    {"move", PointerStep::Kind::kMove},
    {"release", PointerStep::Kind::kRelease},
    {"drag", PointerStep::Kind::kDrag},
};

bool IsPointerVerb(const std::string& word)
{
    for (const PointerVerb& verb : kPointerVerbs)
        if (word == verb.fVerb) return true;
    return false;
}

bool IsClick(PointerStep::Kind kind)
{
    return kind == PointerStep::Kind::kClick || kind == PointerStep::Kind::kDoubleClick ||
           kind == PointerStep::Kind::kTripleClick || kind == PointerStep::Kind::kRightClick;
}

// "drag X Y to X Y", "drag X Y to panel N X Y", "drag X Y to page N X Y", "drag X Y to W X Y".
bool ParseDragEnd(const std::vector<ScriptToken>& words, PointerStep& step, size_t& next, std::string& error)
{
    const char* form =
        "a drag is \"drag X Y to X Y\", \"... to panel N X Y\", \"... to page N X Y\" or \"... to W X Y\"";
    if (words.size() < 6 || words[3].fQuoted || words[3].fText != "to") {
        error = form;
        return false;
    }
    size_t at = 4;
    // scratch only serves to ask whether a word is a number. "drag 1 2 to 300 5 6" has three
    // numbers after "to" and ends on widget 300 at 5, 6; in "drag 1 2 to 5 6 shift" the third word
    // is no number, and the drag ends at the point 5, 6.
    PMReal scratch;
    WidgetID widget;
    // Three numbers in a row are a widget and its point.
    if (words.size() >= 7 && ParsePointerNumber(words[5], scratch) && ParsePointerNumber(words[6], scratch) &&
        ParseScriptWidget(words[4], widget)) {
        step.fTarget = PointerStep::DragTarget::kWidget;
        step.fToWidget = widget.Get();
        at = 5;
    } else if (!words[4].fQuoted && (words[4].fText == "panel" || words[4].fText == "page")) {
        step.fTarget = words[4].fText == "panel" ? PointerStep::DragTarget::kPanel : PointerStep::DragTarget::kPage;
        int64 number = 0;
        if (words.size() < 6 || words[5].fQuoted || !ParseScriptNumber(words[5].fText, 1, 9999, number)) {
            error = std::string("the ") + words[4].fText + " is named by its number from 1";
            return false;
        }
        step.fTargetNumber = static_cast<int32>(number);
        at = 6;
    }
    if (words.size() < at + 2 || !ParsePointerPoint(words, at, step.fTo)) {
        error = form;
        return false;
    }
    // Tells the caller where modifier keys may start: at word 6 after a plain point, 7 after a
    // widget and its point, 8 after a panel or page.
    next = at + 2;
    return true;
}

// What the user does with the pointer, its verb first; points are the widget's own coordinates.
bool ParsePointerWords(const std::vector<ScriptToken>& words, int32 line, PointerStep& step, std::string& error,
                       int32 onPage = 0)
{
    step = PointerStep();
    step.fLine = line;
    step.fOnPage = onPage;
    const std::string& verb = words[0].fText;
    // The callers have matched the verb already, against names that are all in this table, so an
    // entry is found.
    for (const PointerVerb& candidate : kPointerVerbs)
        if (verb == candidate.fVerb) step.fKind = candidate.fKind;
    size_t next = 1;
    // next ends up at the first word not yet used: 1 for a release, which takes no point, 3 after
    // a point or a wheel's two numbers, 4 after "precise".
    switch (step.fKind) {
        case PointerStep::Kind::kRelease:
            break;
        case PointerStep::Kind::kWheel:
            if (!ParsePointerPoint(words, 1, step.fWheel)) {
                error = "a wheel turns by DX DY, then perhaps \"precise\"";
                return false;
            }
            next = 3;
            if (next < words.size() && !words[next].fQuoted && words[next].fText == "precise") {
                step.fPrecise = true;
                ++next;
            }
            break;
        default:
            if (!ParsePointerPoint(words, 1, step.fWhere)) {
                error = "\"" + verb + "\" takes the point X Y";
                return false;
            }
            next = 3;
            break;
    }
    if (step.fKind == PointerStep::Kind::kDrag) {
        if (!ParseDragEnd(words, step, next, error)) return false;
        // The layout's selection goes to a widget: a drag from a page onto a page is no
        // drag the host program makes.
        if (step.fOnPage != 0 && step.fTarget != PointerStep::DragTarget::kWidget) {
            error = "a drag from a page ends on a widget: \"drag page N X Y to W X Y\"";
            return false;
        }
    }
    // Clicks and drags may hold modifier keys, each named once (a drag's at its release).
    const bool holdsKeys = IsClick(step.fKind) || step.fKind == PointerStep::Kind::kDrag;
    for (; next < words.size() && holdsKeys && !words[next].fQuoted; ++next) {
        const std::string& key = words[next].fText;
        const uint32 bit = key == "shift" ? ModifierKeys::kShift
                           : key == "alt" ? ModifierKeys::kOptionAlt
                           : key == "cmd" ? ModifierKeys::kCommand
                                          : 0;
        // An unknown word or a repeated key ends the loop with next short of the end, and the test
        // after the loop turns that into the error: "click 10 20 shift shift" stops at the second
        // shift.
        if (bit == 0 || (step.fModifiers & bit)) break;
        step.fModifiers |= bit;
    }
    if (next != words.size()) {
        error = holdsKeys ? "after the point only \"shift\", \"alt\" and \"cmd\" may follow, each once"
                                    : "\"" + verb + "\" takes nothing more";
        return false;
    }
    return true;
}

bool IsDialogPointerVerb(const std::string& verb);

bool ParsePointerLine(const std::vector<ScriptToken>& words, int32 line, QueueAnswer& answer, std::string& error)
{
    // The optional parts are cut out of a copy of the words, "on W" from the end, then the widget
    // or the page after the verb, until a plain "VERB X Y ..." is left for ParsePointerWords. That
    // function resets the step, so the panel and the widget are filled in after it; the page goes
    // in as an argument, because the test on where a drag ends depends on it.
    PointerStep step;
    // "... on W": the step acts in the panel of widget ID W.
    std::vector<ScriptToken> own = words;
    WidgetID panel;
    const bool onPanel = own.size() > 3 && !own[own.size() - 2].fQuoted && own[own.size() - 2].fText == "on";
    if (onPanel) {
        if (!ParseScriptWidget(own.back(), panel)) {
            error = "\"on\" names the panel's widget ID";
            return false;
        }
        own.resize(own.size() - 2);
    }
    // "VERB W X Y ...": the step acts on widget W of a shown panel (three numbers in a row
    // are a widget and its point; a point alone is followed by keys or nothing, a drag's by
    // "to"), a drag starting there.
    WidgetID widget;
    PMReal scratch;
    // "click 300 10 20" is widget 300 at 10, 20. "click 10 20 shift" has four words too, but the
    // last is no number, so 10 stays a coordinate.
    const bool onWidget = (IsDialogPointerVerb(own[0].fText) || own[0].fText == "drag") && own.size() >= 4 &&
                          ParsePointerNumber(own[2], scratch) && ParsePointerNumber(own[3], scratch) &&
                          ParseScriptWidget(own[1], widget);
    if (onWidget) own.erase(own.begin() + 1);
    // "click page N X Y ...", "drag page N X Y to W X Y ...": on a page of the front layout.
    int64 page = 0;
    const bool onPage = !onWidget && (own[0].fText == "click" || own[0].fText == "drag") && own.size() >= 5 &&
                        !own[1].fQuoted && own[1].fText == "page";
    if (onPage) {
        if (own[2].fQuoted || !ParseScriptNumber(own[2].fText, 1, 9999, page)) {
            error = "the page is named by its number from 1";
            return false;
        }
        // Removes "page" and its number: "click page 2 10 20" becomes "click 10 20".
        own.erase(own.begin() + 1, own.begin() + 3);
    }
    if (!ParsePointerWords(own, line, step, error, onPage ? static_cast<int32>(page) : 0)) return false;
    if (onPanel) step.fOnPanel = panel.Get();
    if (onWidget) step.fWidget = widget.Get();
    answer = [step](HeadlessUser& user) { user.QueuePointerStep(step); };
    return true;
}

// The pointer forms a dialog step may take on a widget: "click W X Y [keys]", "hover W X Y",
// "wheel W DX DY"; the widget's name taken out, the rest is a pointer line's.
bool IsDialogPointerVerb(const std::string& verb)
{
    // A subset of kPointerVerbs. "drag" is not in it: ParseStep has a form of its own for drags,
    // and ParsePointerLine tests for the word separately.
    return verb == "hover" || verb == "click" || verb == "double-click" || verb == "triple-click" ||
           verb == "right-click" || verb == "wheel";
}

// Steps that name a widget, then perhaps a text: their kinds by verb.
struct StepVerb {
    const char* fVerb;
    DialogStep::Kind fKind;
};
// Searched after the forms ParseStep handles by themselves, so the clicks in this table are those
// on a widget without a point.
constexpr StepVerb kScriptStepVerbs[] = {
    {"click", DialogStep::Kind::kClick},
    {"double-click", DialogStep::Kind::kDoubleClick},
    {"right-click", DialogStep::Kind::kRightClick},
    {"type", DialogStep::Kind::kType},
    {"key", DialogStep::Kind::kKey},
    {"check", DialogStep::Kind::kCheck},
    {"uncheck", DialogStep::Kind::kUncheck},
    {"choose", DialogStep::Kind::kChoose},
    {"set", DialogStep::Kind::kSet},
    {"ok", DialogStep::Kind::kOK},
    {"cancel", DialogStep::Kind::kCancel},
    {"flyout", DialogStep::Kind::kFlyout},
    {"png", DialogStep::Kind::kPicture},
};

}  // namespace

namespace UserScript {

// Takes one step without its separators. The special forms come first, because their words do not
// fit the pattern of verb, widget and one text that the table serves. On false, error is set and
// step may be half filled, so a caller must not use it.
bool ParseStep(const std::string& text, DialogStep& step, std::string& error)
{
    std::vector<ScriptToken> words;
    if (!SplitScriptTokens(text, words)) {
        error = "a quoted text is not closed";
        return false;
    }
    if (words.empty()) {
        error = "an empty step";
        return false;
    }
    if (!words[0].fQuoted && words[0].fText == "menu") {
        if (words.size() != 2 || !words[1].fQuoted) {
            error = "a menu choice is the item's quoted text";
            return false;
        }
        step = DialogStep();
        step.fKind = DialogStep::Kind::kMenu;
        step.fText = PMString(words[1].fText);
        return true;
    }
    if (!words[0].fQuoted && words[0].fText == "select") {
        step = DialogStep();
        step.fKind = DialogStep::Kind::kSelect;
        int64 start = 0;
        int64 end = 0;
        // "select 300 2 5" gives fIndex 2 and fEnd 5. Equal numbers are accepted and leave nothing
        // between them.
        if (words.size() != 4 || !ParseScriptWidget(words[1], step.fWidget) || words[2].fQuoted || words[3].fQuoted ||
            !ParseScriptNumber(words[2].fText, 0, 0x7FFFFFFF, start) ||
            !ParseScriptNumber(words[3].fText, 0, 0x7FFFFFFF, end) || end < start) {
            error = "a selection is \"select W START END\", END not before START";
            return false;
        }
        step.fIndex = static_cast<int32>(start);
        step.fEnd = static_cast<int32>(end);
        return true;
    }
    // "drag W X Y to W X Y [keys]": from a widget of the dialog onto one of its widgets.
    if (!words[0].fQuoted && words[0].fText == "drag") {
        step = DialogStep();
        step.fKind = DialogStep::Kind::kDrag;
        const char* form = "a drag is \"drag W X Y to W X Y\", then perhaps \"shift\" and \"alt\"";
        if (words.size() < 8 || !ParseScriptWidget(words[1], step.fWidget) || words[4].fQuoted ||
            words[4].fText != "to" || !ParseScriptWidget(words[5], step.fToWidget)) {
            error = form;
            return false;
        }
        // Rebuilds the words of a plain pointer drag without the two widgets: "drag 300 1 2 to 301
        // 5 6 shift" becomes "drag 1 2 to 5 6 shift". The widgets stay in step.fWidget and
        // step.fToWidget.
        std::vector<ScriptToken> pointer{words[0], words[2], words[3], words[4]};
        pointer.insert(pointer.end(), words.begin() + 6, words.end());
        if (ParsePointerWords(pointer, 0, step.fPointer, error)) return true;
        // The other messages of the pointer parser describe the forms of a pointer line, so they
        // are replaced by the form of this step; only the one about the keys is kept.
        if (error.rfind("after the point", 0) != 0) error = form;
        return false;
    }
    // A pointer verb with a point (hover and wheel always have one) acts at that point.
    if (!words[0].fQuoted && IsDialogPointerVerb(words[0].fText) &&
        (words.size() > 2 || words[0].fText == "hover" || words[0].fText == "wheel")) {
        step = DialogStep();
        step.fKind = DialogStep::Kind::kPointer;
        if (words.size() < 2 || !ParseScriptWidget(words[1], step.fWidget)) {
            error = "\"" + words[0].fText + "\" names a widget ID, then its point";
            return false;
        }
        // Leaves the widget out: "click 300 10 20 shift" is parsed as "click 10 20 shift". The 0
        // passed below stands where a pointer line gives its line number.
        std::vector<ScriptToken> pointer{words[0]};
        pointer.insert(pointer.end(), words.begin() + 2, words.end());
        return ParsePointerWords(pointer, 0, step.fPointer, error);
    }
    const StepVerb* verb = nullptr;
    for (const StepVerb& candidate : kScriptStepVerbs)
        if (!words[0].fQuoted && words[0].fText == candidate.fVerb) verb = &candidate;
    if (!verb) {
        error = "unknown step \"" + words[0].fText + "\"";
        return false;
    }
    step = DialogStep();
    step.fKind = verb->fKind;
    if (step.fKind == DialogStep::Kind::kOK || step.fKind == DialogStep::Kind::kCancel ||
        step.fKind == DialogStep::Kind::kFlyout) {
        if (words.size() == 1) return true;
        error = std::string("\"") + verb->fVerb + "\" takes nothing after it";
        return false;
    }
    // A picture names its file only: it is of the window the steps act in.
    if (step.fKind == DialogStep::Kind::kPicture) {
        if (words.size() != 2 || words[1].fText.empty()) {
            error = "\"png\" takes the picture's file name";
            return false;
        }
        step.fText = PMString(words[1].fText, PMString::kDontTranslateDuringCall);
        return true;
    }
    size_t next = 1;
    // Typing and keys go to the focused widget when no widget is named.
    const bool widgetOptional = step.fKind == DialogStep::Kind::kType || step.fKind == DialogStep::Kind::kKey;
    // In a step like type "abc" the quoted word is no widget and is left for the text below. A
    // bare number after "key" is taken as the widget, so the key itself must follow it.
    if (next < words.size() && ParseScriptWidget(words[next], step.fWidget)) {
        ++next;
    } else if (!widgetOptional) {
        error = std::string("\"") + verb->fVerb + "\" names a widget ID";
        return false;
    }
    const bool takesText = step.fKind == DialogStep::Kind::kType || step.fKind == DialogStep::Kind::kKey ||
                           step.fKind == DialogStep::Kind::kChoose || step.fKind == DialogStep::Kind::kSet;
    if (!takesText) {
        if (next == words.size()) return true;
        error = std::string("\"") + verb->fVerb + "\" takes only a widget ID";
        return false;
    }
    if (next + 1 != words.size()) {
        error = std::string("\"") + verb->fVerb + "\" takes one text after the widget";
        return false;
    }
    const ScriptToken& value = words[next];
    // A bare #3 chooses position 3, "#3" in quotes chooses the entry with that text, and a lone #
    // is a text as well. Positions start at 0.
    if (step.fKind == DialogStep::Kind::kChoose && !value.fQuoted && value.fText.size() > 1 && value.fText[0] == '#') {
        int64 index = 0;
        if (!ParseScriptNumber(value.fText.substr(1), 0, 0x7FFFFFFF, index)) {
            error = "an entry is chosen by its text or by #POSITION";
            return false;
        }
        step.fKind = DialogStep::Kind::kChooseIndex;
        step.fIndex = static_cast<int32>(index);
        return true;
    }
    if (step.fKind == DialogStep::Kind::kType && !value.fQuoted) {
        error = "typed text is quoted";
        return false;
    }
    // Key, choose and set take a bare word or a quoted one; only typing insists on quotes.
    step.fText = PMString(value.fText);
    return true;
}

// A script that is empty or has only comments and blank lines succeeds and queues nothing. Parsing
// stops at the first bad line, so error describes that one alone.
bool Load(const std::string& text, std::string& error)
{
    std::vector<QueueAnswer> answers;
    std::istringstream in(text);
    int32 number = 0;
    // Menus shown at a point open on a right click or a panel's flyout: a choice needs one
    // before it that no earlier choice took.
    int32 openMenus = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines and comments are skipped, so that the number matches the line
        // in the text.
        ++number;
        // getline leaves the "\r" of a "\r\n" ending in place, and it would otherwise stick to the
        // last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<ScriptToken> words;
        std::string problem;
        QueueAnswer answer;
        if (!SplitScriptTokens(line, words)) {
            error = "line " + std::to_string(number) + ": a quoted text is not closed";
            return false;
        }
        bool ok = true;
        // The line holds a character other than a blank, so words[0] exists.
        const std::string& kind = words[0].fText;
        if (kind == "dialog") {
            // Dialog and panel lines get the raw text, because ParseScriptSteps looks for
            // separators outside quotes and the split words have lost their quotes.
            ok = ParseDialogLine(line.substr(first), number, answer, problem);
        } else if (kind == "panel" && !words[0].fQuoted) {
            ok = ParsePanelLine(line.substr(first), number, answer, problem);
        } else if (kind == "hold" && !words[0].fQuoted) {
            ok = ParseHoldLine(words, number, answer, problem);
        } else if (kind == "undo" && !words[0].fQuoted) {
            ok = ParseUndoLine(words, number, answer, problem);
        } else if (kind == "cells" && !words[0].fQuoted) {
            ok = ParseCellsLine(words, number, answer, problem);
        } else if (kind == "png" && !words[0].fQuoted) {
            ok = ParsePictureLine(words, number, answer, problem);
        } else if (kind == "alert") {
            ok = ParseAlertLine(words, number, answer, problem);
        } else if (kind == "chooser") {
            ok = ParseChooserLine(words, number, answer, problem);
        } else if (!words[0].fQuoted && IsPointerVerb(kind)) {
            ok = ParsePointerLine(words, number, answer, problem);
        } else if (kind == "menu" && openMenus == 0 && words.size() == 2 && words[1].fQuoted &&
                   words[1].fText.rfind("Main:", 0) == 0) {
            // With no menu open, a whole main-menu path is chosen as the user does from the menu bar.
            UserAct act;
            act.fKind = UserAct::Kind::kMainMenu;
            act.fLine = number;
            act.fPath = words[1].fText;
            answer = [act](HeadlessUser& user) { user.QueueAct(act); };
        } else if (kind == "menu") {
            // A path starting with "Main:" also comes here while a menu is open, and then answers
            // that menu. A choice uses up one open menu, so a single right-click line allows one
            // menu line after it.
            ok = words.size() == 2 && words[1].fQuoted && openMenus > 0;
            if (ok) --openMenus;
            const PMString item(ok ? words[1].fText : std::string());
            if (ok)
                answer = [item, number](HeadlessUser& user) { user.QueueMenuChoice(item, number); };
            else if (words.size() == 2 && words[1].fQuoted)
                problem = "no menu is open for this choice: it follows the right-click or flyout that opens one, "
                          "or names a whole main-menu path (\"Main:...\")";
            else
                problem = "a menu choice is the item's quoted text";
        } else if (kind == "progress-cancel") {
            int64 position = 0;
            ok = words.size() == 2 && ParseScriptNumber(words[1].fText, 0, 0x7FFFFFFF, position);
            if (ok)
                answer = [position, number](HeadlessUser& user) {
                    user.QueueProgressCancel(static_cast<int32>(position), number);
                };
            else
                problem = "a progress cancel names the position";
        } else {
            ok = false;
            problem = "unknown answer \"" + kind + "\"";
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        // Counted after the line has parsed, so a menu line can only use menus from earlier lines.
        // The test looks at the start of the word, because a step may be written against its
        // separator, as in "flyout;".
        for (const ScriptToken& word : words)
            if (!word.fQuoted && (word.fText.rfind("right-click", 0) == 0 || word.fText.rfind("flyout", 0) == 0))
                ++openMenus;
        answers.push_back(std::move(answer));
    }
    // Runs the closures in the order of the lines, so answers are queued in the order they were
    // written.
    for (const QueueAnswer& answer : answers) answer(HeadlessUser::Get());
    return true;
}

}  // namespace UserScript
