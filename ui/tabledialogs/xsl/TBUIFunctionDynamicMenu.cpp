/*
 * Builds the XSL snippet menu from a fixed table and gives out the snippet texts by name.
 * RebuildMenu first clears the dynamic action range, then registers an action and a menu item for
 * each table entry that fits in it. SnippetFor reads the same table, so the name shown in the menu
 * and the name looked up on a click can't drift apart.
 */
#include "TBUIFunctionDynamicMenu.h"

#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUIFunctionDynamicMenu, kTBUIFunctionDynamicMenuImpl)

namespace {

// The name serves as both the menu label and the lookup key, so it must be unique: SnippetFor
// stops at the first match.
struct FunctionMenuSnippet {
    const char* fName;
    const char* fText;
};

// In menu order; an item's action is the range's first plus its position.
constexpr FunctionMenuSnippet kFunctionMenuSnippets[] = {
    {"xsl:stylesheet",
     "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
     "<xsl:template match=\"/\">\n"
     "<table>\n"
     "  <xsl:for-each select=\"//record\">\n"
     "    <tr>\n"
     "    <xsl:for-each select=\"*\">\n"
     "      <td><xsl:value-of select=\".\"/></td>\n"
     "    </xsl:for-each>\n"
     "    </tr>\n"
     "  </xsl:for-each>\n"
     "</table>\n"
     "</xsl:template>\n"
     "</xsl:stylesheet>"},
    {"-", "-"},
    {"xsl:value-of", "<xsl:value-of select=\"\"/>"},
    {"xsl:choose",
     "<xsl:choose>\n"
     "  <xsl:when test=\"expression\">\n"
     "    ... some output ...\n"
     "  </xsl:when>\n"
     "  <xsl:otherwise>\n"
     "    ... some output ....\n"
     "  </xsl:otherwise>\n"
     "</xsl:choose>\n"},
    {"xsl:if",
     "<xsl:if test=\"expression\">\n"
     "  ...some output if the expression is true...\n"
     "</xsl:if>\n"},
    {"xsl:for-each", "<xsl:for-each select=\"\">\n</xsl:for-each>\n"},
    {"xsl:attribute",
     "<xsl:attribute name=\"source\">\n"
     "<xsl:value-of select=\"images/name\"/>\n"
     "</xsl:attribute>"},
    {"xsl:variable", "<xsl:variable name=\"\" select = \"\">\n"},
};

}  // namespace

// Compares whole names, marked as not to be translated like the ones RebuildMenu registers.
PMString TBUIFunctionDynamicMenu::SnippetFor(const PMString& name)
{
    for (const FunctionMenuSnippet& snippet : kFunctionMenuSnippets)
        if (name == PMString(snippet.fName, PMString::kDontTranslateDuringCall))
            return PMString(snippet.fText, PMString::kDontTranslateDuringCall);
    return PMString("", PMString::kDontTranslateDuringCall);
}

void TBUIFunctionDynamicMenu::RebuildMenu(ActionID, IPMUnknown*)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    // Leaves before anything is removed, so a missing manager leaves the existing menu as it was.
    if (!actions || !menus || !panelMenus) return;
    // The range is shared with other menus that rebuild into it: the one shown owns it.
    panelMenus->RemoveDynamicActions(kTBUIFirstFunctionMenuAction, kTBUILastFunctionMenuAction);
    const PMString path(kTBUIFunctionContextMenuPath, PMString::kDontTranslateDuringCall);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    // Counts table entries, the separator included: "xsl:value-of" is the third entry, so it gets
    // the first action plus 2 and menu position 2.
    uint32 position = 0;
    for (const FunctionMenuSnippet& snippet : kFunctionMenuSnippets) {
        const uint32 id = kTBUIFirstFunctionMenuAction.Get() + position;
        // Entries beyond the range are left out, so they can't take over IDs outside it. The
        // table's eight entries need the first action up to the first plus 7.
        if (id <= kTBUILastFunctionMenuAction.Get()) {
            // The action is registered under this boss's own class, and before the menu item that
            // refers to it.
            actions->AddAction(ActionID(id), PMString(snippet.fName, PMString::kDontTranslateDuringCall),
                               ::GetClass(this), area, 0x102);
            menus->AddMenuItem(ActionID(id), path, PMReal(static_cast<double>(position)));
        }
        // Advances for skipped entries too, which keeps ID and table position in step.
        ++position;
    }
}
