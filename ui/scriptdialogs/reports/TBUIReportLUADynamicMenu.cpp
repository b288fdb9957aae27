/*
 * Builds the snippet menu from one constant table of named Lua sources, and finds a source again
 * by its name. RebuildMenu registers an action and a menu item for each entry, with the entry's
 * name as the action's name. When an item is chosen, the action component passes that name to
 * SnippetFor and inserts what it returns. The table is the only data both directions use, so a new
 * snippet needs just a new entry with a name of its own, placed before the empty one at the end.
 */
#include "TBUIReportLUADynamicMenu.h"

#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <iterator>

REGISTER_IMPLEMENTATION(TBUIReportLUADynamicMenu, kTBUIReportLUADynamicMenuImpl)

namespace {

// Both members point at string literals, which live as long as the program, so nothing has to be
// freed.
struct ReportLUASnippet {
    // Serves as both the menu label and the lookup key, so renaming an entry keeps the two in
    // step.
    const char* fName;
    // The adjacent literals of an entry join into one string; each line of Lua therefore carries
    // its own \n, without which it would run into the next.
    const char* fSource;
};

// In menu order, ending with an empty entry; an item's action is the range's first plus its
// index. The report snippets use the "document" that a run of the dialog supplies.
constexpr ReportLUASnippet kReportLUASnippets[] = {
    {"progress bar",
     "local progress = PROGRESSBAR.new()\n"
     "progress:show(\"Update Test\", 100)\n"
     "for i = 1, 100 do\n"
     "  progress:update(\"Progress Bar \" .. i)\n"
     "  for j = 1, 1000000 do end\n"
     "end\n"},
    {"writing to a file",
     "local file = assert(io.open(\"/Users/YOURUSERNAMEHERE/desktop/report.txt\", \"w\"))\n"
     "file:write(\"some text\\r\\n\")\n"
     "file:close()\n"},
    {"document links",
     "local t = TABLE.new()\n"
     "local links = document:getlinks()\n"
     "local cell = t:getcell(1, 1)\n"
     "cell:setcontent(\"Key\")\n"
     "cell:setheader(true)\n"
     "for i, link in ipairs(links) do\n"
     "  t:getcell(i + 1, 1):setcontent(link:getkey())\n"
     "end\n"
     "t:present()\n"},
    {"datasource",
     "local t = DATASOURCE.get():newtable()\n"
     "t:present()\n"
     "t:openinbrowser()"},
    {"overset links",
     "local function heading(t, column, text)\n"
     "  local cell = t:getcell(1, column)\n"
     "  cell:setcontent(text)\n"
     "  cell:setheader(true)\n"
     "end\n"
     "local t = TABLE.new()\n"
     "local headings = {\"Data Source\", \"Field Name\", \"Key\", \"Content\", \"Spread\", \"Page Number\"}\n"
     "for column, text in ipairs(headings) do heading(t, column, text) end\n"
     "local row = 2\n"
     "for i, link in ipairs(document:getlinks()) do\n"
     "  if link:isovermatter() then\n"
     "    local values = {link:getdatasourcename(), link:getfieldname(), link:getkey(), link:getcontent(),\n"
     "                    link:getspread(), link:getpagenumber()}\n"
     "    for column, value in ipairs(values) do t:getcell(row, column):setcontent(tostring(value)) end\n"
     "    row = row + 1\n"
     "  end\n"
     "end\n"
     "t:present()\n"
     "t:openinbrowser()\n"},
    {"out of date links",
     "local function heading(t, column, text)\n"
     "  local cell = t:getcell(1, column)\n"
     "  cell:setcontent(text)\n"
     "  cell:setheader(true)\n"
     "end\n"
     "local t = TABLE.new()\n"
     "local headings = {\"Data Source\", \"Field Name\", \"Key\", \"Content\", \"Spread\", \"Page Number\"}\n"
     "for column, text in ipairs(headings) do heading(t, column, text) end\n"
     "local row = 2\n"
     "for i, link in ipairs(document:getlinks()) do\n"
     "  if link:isoutofdate() then\n"
     "    local values = {link:getdatasourcename(), link:getfieldname(), link:getkey(), link:getcontent(),\n"
     "                    link:getspread(), link:getpagenumber()}\n"
     "    for column, value in ipairs(values) do t:getcell(row, column):setcontent(tostring(value)) end\n"
     "    row = row + 1\n"
     "  end\n"
     "end\n"
     "t:present()\n"
     "t:openinbrowser()\n"},
    {"all link information in document",
     "local function heading(t, column, text)\n"
     "  local cell = t:getcell(1, column)\n"
     "  cell:setcontent(text)\n"
     "  cell:setheader(true)\n"
     "end\n"
     "local function yesno(flag) if flag then return \"Yes\" end return \"No\" end\n"
     "local t = TABLE.new()\n"
     "local headings = {\"Data Source\", \"Field Name\", \"Key\", \"Content\", \"Has Overmatter\", \"Type\",\n"
     "                  \"Start Position\", \"End Position\", \"Spread\", \"Page Number\", \"On Pasteboard\",\n"
     "                  \"Text length\", \"Link Out of Date\", \"Computed Field\"}\n"
     "for column, text in ipairs(headings) do heading(t, column, text) end\n"
     "for i, link in ipairs(document:getlinks()) do\n"
     "  local kind = \"Picture\"\n"
     "  if link:istext() then kind = \"Text\" end\n"
     "  local values = {link:getdatasourcename(), link:getfieldname(), link:getkey(), link:getcontent(),\n"
     "                  yesno(link:isovermatter()), kind, link:gettextstartpos(), link:gettextendpos(),\n"
     "                  link:getspread(), link:getpagenumber(), yesno(link:isonpasteboard()),\n"
     "                  link:gettextlength(), yesno(link:isoutofdate()), link:getcomputed()}\n"
     "  for column, value in ipairs(values) do t:getcell(i + 1, column):setcontent(tostring(value)) end\n"
     "end\n"
     "t:present()\n"
     "t:openinbrowser()\n"},
    {"", ""},
};

// Makes names and sources alike into untranslatable strings. Because SnippetFor builds its
// comparison strings here too, they have the same form as the names RebuildMenu registered.
PMString ReportLUAText(const char* text)
{
    PMString shown;
    shown.SetUTF8String(text);
    shown.SetTranslatable(kFalse);
    return shown;
}

}  // namespace

// The array size includes the empty entry that closes the table, hence the subtraction: seven
// snippets make eight entries and a count of 7. Without that closing entry the last snippet would
// drop out of the menu and the lookup.
int32 TBUIReportLUADynamicMenu::GetSnippetCount()
{
    return static_cast<int32>(std::size(kReportLUASnippets)) - 1;
}

// Valid indexes run from 0 to the count less one, so with seven snippets index 7, the closing
// entry, is refused like a negative one and gives an empty text.
PMString TBUIReportLUADynamicMenu::GetSnippetName(int32 index)
{
    if (index < 0 || index >= GetSnippetCount()) return ReportLUAText("");
    return ReportLUAText(kReportLUASnippets[index].fName);
}

// Compares the name with each entry in table order and stops at the first match. The comparison is
// with the full name, so a shortened or translated label finds nothing.
PMString TBUIReportLUADynamicMenu::SnippetFor(const PMString& name)
{
    for (int32 i = 0; i < GetSnippetCount(); ++i)
        if (name == ReportLUAText(kReportLUASnippets[i].fName)) return ReportLUAText(kReportLUASnippets[i].fSource);
    return ReportLUAText("");
}

// Neither argument is used, since the snippets are the same for whatever widget the menu opens on.
void TBUIReportLUADynamicMenu::RebuildMenu(ActionID, IPMUnknown*)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    // Everything is checked before the old items are removed, so a missing interface leaves the
    // previous menu as it was. The component is not called here; it is required because the
    // actions are registered below with this boss's class as their handler.
    if (!actions || !menus || !panelMenus || !component) return;
    // The range is shared with the plug-in's other context menus: the one shown owns it.
    panelMenus->RemoveDynamicActions(kTBUIFirstFunctionMenuAction, kTBUILastFunctionMenuAction);
    const PMString path(kTBUIReportLUAContextMenuPath, PMString::kDontTranslateDuringCall);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    for (int32 i = 0; i < GetSnippetCount(); ++i) {
        const uint32 id = kTBUIFirstFunctionMenuAction.Get() + static_cast<uint32>(i);
        // Item i gets the first action of the range plus i. Entries that would go past the last
        // action are left out, so no ID beyond the range is taken.
        if (id > kTBUILastFunctionMenuAction.Get()) break;
        actions->AddAction(ActionID(id), GetSnippetName(i), ::GetClass(this), area, kDefaultPlugInEnabling);
        // The index doubles as the menu position, which keeps the items in table order.
        menus->AddMenuItem(ActionID(id), path, PMReal(static_cast<double>(i)));
    }
}
