/*
 * Shows that rules and rule sets can leave one document and arrive in another through script
 * properties. The main function makes two rules and a set in one document, applies the set to a
 * frame, and repeats that state in a second document by reading each property and writing the
 * answer back unchanged. The text helpers print both documents in the same form, so the two can be
 * compared by eye. A second demonstration, with two documents of its own, captures real frames as
 * a rule, carries it over, renames it and undoes the rename.
 */
#include "RuleSetsDemo.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "base/MemoryStream.h"
#include "base/PMRect.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"
#include "testing/ScriptRequests.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

// Asked of a frame, not of the document: the value is the name of the set applied to the frame's
// story.
constexpr ScriptID kAppliedRuleSetProperty = 0x54424172;  // 'TBAr'
// Asked of a document. One value holds the rules and the sets together, so a single read and write
// carries both.
constexpr ScriptID kDocumentRulesProperty = 0x54427470;   // 'TBtp'

// "Cards (Living Card, Kitchen Card)" for each set of the document.
std::string SetsOf(ITBFormattingRuleSetMgr* sets)
{
    // Sets are listed by index, but the rules of each are fetched by its name. A separator is put
    // before every entry except the first, so one set alone has no " / " and a set without rules
    // shows as "Cards ()".
    std::string out;
    for (int32 i = 0; i < sets->P_GetRuleSetCount(); ++i) {
        const WideString name = sets->P_GetNthRuleSetName(i);
        K2Vector<WideString> rules;
        sets->P_GetRuleSetRulesList(name, rules);
        out += (i ? " / " : "") + name.GetUTF8String() + " (";
        for (size_t r = 0; r < rules.size(); ++r) out += (r ? ", " : "") + rules[r].GetUTF8String();
        out += ")";
    }
    return out;
}

// Reads the name through the same property that carries it to the copy, so what is printed is what
// would be transferred.
std::string AppliedOf(const UIDRef& frame)
{
    WideString name;
    ScriptRequests::Get(frame, kAppliedRuleSetProperty).fValue.GetWideString(name);
    return name.GetUTF8String();
}

// Lists the rules in the manager's own order. One whose data cannot be queried still appears, as
// "?", so the number of entries matches the rule count.
std::string RuleNames(ITBFormattingRulesMgr* rules)
{
    std::string out;
    for (int32 i = 0; i < rules->P_GetRuleCount(); ++i) {
        InterfacePtr<ITBRuleData> rule(rules->P_GetNthRuleUIDRef(i), IID_ITBRULEDATA);
        out += (i ? ", " : "") + (rule ? rule->GetName().GetUTF8String() : std::string("?"));
    }
    return out;
}

// A card of two frames captured as the rule "Card", its rules carried as XML into another
// document, where the rule is renamed and the rename undone.
bool ShowCapturedCard(std::ostream& out)
{
    // Two separate frames are used, so that the captured rule covers a card of more than one page
    // item.
    DocumentBuilder builder;
    const UIDRef document = builder.Name("Rule Card")
                                .Pages(1)
                                .TextFrame(0, PMRect(36, 36, 236, 66), "Oak Desk Lamp")
                                .TextFrame(0, PMRect(36, 70, 236, 96), "49.90")
                                .Build();
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    // The list takes its database from the first frame; the second adds only its UID and so must
    // be in the same document.
    UIDList card(builder.GetFrame(0));
    card.Append(builder.GetFrame(1).GetUID());
    PMString error;
    // A missing manager leaves the rule null as well, so one test handles both cases; the error
    // text is then empty.
    InterfacePtr<ITBRuleData> rule(rules ? rules->QueryNewRuleFromPageItems(WideString("Card"), card, error) : nullptr);
    if (!rule) {
        out << "The card could not be captured as a rule: " << error.GetUTF8String() << "\n";
        return false;
    }
    MemoryStream stream;
    rule->ReadWriteToStream(&stream);
    const std::vector<uint8>& bytes = stream.GetBytes();
    // The first two bytes hold the version with the high byte first: 0x01 and 0x02 would give 1 *
    // 256 + 2 = 258. A stream of fewer than two bytes is reported as version 0 instead of being
    // read past its end.
    const int32 version = bytes.size() < 2 ? 0 : (bytes[0] << 8) | bytes[1];
    out << "Card group captured as rule \"Card\": stream version " << version << ", " << bytes.size() << " bytes, size "
        << ::ToDouble(rule->GetSize().X()) << " x " << ::ToDouble(rule->GetSize().Y()) << " pt\n";

    // The receiving document has no frames. The rules are kept by the document itself and need no
    // page item there.
    DocumentBuilder otherBuilder;
    const UIDRef other = otherBuilder.Name("Rule Card Copy").Pages(1).Build();
    InterfacePtr<ITBFormattingRulesMgr> otherRules(other, IID_ITBFORMATTINGRULESMGR);
    const ScriptRequests::Answer xml = ScriptRequests::Get(document, kDocumentRulesProperty);
    // Stays false until the last step has succeeded. The branches below do not return early, so
    // each of them reaches the two close calls.
    bool shown = false;
    // The answer is tested before its value is written, so a failed read never reaches the other
    // document.
    if (!otherRules || xml.fCode != kSuccess ||
        ScriptRequests::Put(other, kDocumentRulesProperty, xml.fValue).fCode != kSuccess) {
        out << "The card's rules could not be imported into another document.\n";
    } else {
        out << "Its rules XML imported into another document: " << RuleNames(otherRules) << "\n";
        // Found by name, which shows that the name came across with the rule.
        InterfacePtr<ITBRuleData> imported(otherRules->P_QueryRuleByName(WideString("Card")));
        const WideString renamed("Product Card");
        // The rule's own data is passed back as it is, so the new name is the one change. The
        // reference is looked up under "Card" because the rename has not happened yet.
        if (!imported || otherRules->P_ProcessUpdateRuleDataCmd(otherRules->P_GetRuleUIDRef(WideString("Card")),
                                                                imported, &renamed) != kSuccess) {
            out << "The imported rule \"Card\" could not be renamed.\n";
        } else {
            out << "Renamed there: " << RuleNames(otherRules) << "\n";
            // Undo works per database, so this takes back the rename in the receiving document and
            // leaves the source document alone.
            if (CmdUtils::Undo(other.GetDataBase()) != kSuccess) {
                out << "The rename could not be undone.\n";
            } else {
                out << "After undo: " << RuleNames(otherRules) << "\n";
                shown = true;
            }
        }
    }
    DocumentManager::Get().CloseDocument(other);
    DocumentManager::Get().CloseDocument(document);
    return shown;
}

}  // namespace

// Returns the result of the captured card part; a failure in any earlier step ends the function
// before that part runs.
bool ShowRuleSets(std::ostream& out)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Name("Rule Sets").Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "").Build();
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!rules || !sets) {
        out << "The rule sets' document could not be built.\n";
        return false;
    }
    // Serves twice: each name makes a rule, and the whole list then becomes the set's members in
    // the same order.
    K2Vector<WideString> cards;
    for (const char* name : {"Living Card", "Kitchen Card"}) {
        cards.push_back(WideString(name));
        // Runs before the set is made, so that every member names a rule the document already has.
        if (rules->P_ProcessNewRuleCmd(cards.back(), nullptr) != kSuccess) {
            out << "The rule \"" << name << "\" could not be added.\n";
            return false;
        }
    }
    PMString error;
    const WideString set("Cards");
    // The set is applied by name, so it has to be added first. The frame is passed, but what
    // receives the set is its story.
    if (sets->AddRuleSet(set, cards, error) != kSuccess ||
        sets->ApplyRuleSet(UIDList(builder.GetFrame(0)), set, kFalse) != kSuccess) {
        out << "The rule set could not be applied: " << error.GetUTF8String() << "\n";
        return false;
    }
    // "Cards" is handed in as the wish for a new name. As the document already has a set of that
    // name, the offer has to differ from it.
    out << "Rule sets: " << SetsOf(sets) << "\nThe frame's story has \"" << AppliedOf(builder.GetFrame(0))
        << "\" applied\nA new set would be named \"" << sets->GetNewUniqueRuleSetName(&set).GetUTF8String() << "\"\n";

    // What the interchange carries: the rules and sets as XML text, and the frame's set.
    DocumentBuilder copyBuilder;
    // Unlike the rules, the applied set belongs to a story, so this document needs a frame to
    // receive it.
    const UIDRef copy = copyBuilder.Name("Rule Sets Copy").Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "").Build();
    const ScriptRequests::Answer xml = ScriptRequests::Get(document, kDocumentRulesProperty);
    InterfacePtr<ITBFormattingRulesMgr> copiedRules(copy, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> copiedSets(copy, IID_ITBFORMATTINGRULESETMGR);
    // The order matters: the rules and sets are written first, and the frame's set name after
    // them, so that the name refers to a set the copy already has. Any failure skips the writes
    // that follow.
    if (xml.fCode != kSuccess || !copiedRules || !copiedSets ||
        ScriptRequests::Put(copy, kDocumentRulesProperty, xml.fValue).fCode != kSuccess ||
        ScriptRequests::Put(copyBuilder.GetFrame(0), kAppliedRuleSetProperty,
                            ScriptRequests::Get(builder.GetFrame(0), kAppliedRuleSetProperty).fValue)
                .fCode != kSuccess) {
        out << "The rules and rule sets could not be carried to another document.\n";
        return false;
    }
    // Count and names are read from the second document's own managers, not from the XML.
    out << "Carried as XML into another document: " << copiedRules->P_GetRuleCount() << " rules, rule sets "
        << SetsOf(copiedSets) << "\nIts frame's story has \"" << AppliedOf(copyBuilder.GetFrame(0)) << "\" applied\n";
    // The result is kept rather than returned at once, because both documents still have to be
    // closed.
    const bool captured = ShowCapturedCard(out);
    out << "\n";
    // Later steps update every open document: these two have nothing for them.
    DocumentManager::Get().CloseDocument(copy);
    DocumentManager::Get().CloseDocument(document);
    return captured;
}
