// The import-XML command: the rules and rule sets of a "FormattingRules" document (a file,
// or XML text such as an interchange file carries) into the document that is its first
// item. The rules are appended; the document's rule sets become those of the XML, so the
// user confirms by name the sets that would go. Anything that fails undoes the whole
// import: text that does not parse fails it with the parser's message.

#include "ITBClassFactory.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBXMLClassMapper.h"
#include "TBXMLHelpers.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "user/CAlert.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct XMLSet {
    WideString fName;
    K2Vector<WideString> fRules;
};

void FailWith(ErrorCode code, const PMString& message)
{
    PMString text(message);
    text.SetTranslatable(kFalse);
    ErrorUtils::PMSetGlobalErrorCode(code, &text);
}

class TBFormattingRulesImportXMLCmd : public Command {
public:
    explicit TBFormattingRulesImportXMLCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        InterfacePtr<IFileData> file(this, IID_IFILEDATA);
        if (file && file->Get().HasPath() && !ImportFromIDFile(file->Get())) return;
        InterfacePtr<IWideStringData> text(this, IID_IWIDESTRINGDATA);
        if (text && !text->Get().empty()) ImportFromWString(text->Get());
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(Document(), IID_ISUBJECT);
        if (subject) subject->ModelChange(kTBRuleSetAddedMsg, IID_ITBFORMATTINGRULESETMGR, this);
    }

private:
    UIDRef Document() const
    {
        const UIDList& items = GetItemListReference();
        return items.IsEmpty() ? UIDRef::gNull : items.GetRef(0);
    }

    // False when the import failed (the global error code then says why).
    bool ImportFromIDFile(const IDFile& file)
    {
        InterfacePtr<ITBXMLParser> parser = NewParser();
        if (!parser) return true;
        if (!parser->ParseFile(file)) return ParseFailed(parser);
        return ImportFromParser(parser);
    }

    bool ImportFromWString(const WideString& text)
    {
        InterfacePtr<ITBXMLParser> parser = NewParser();
        if (!parser) return true;
        const std::u16string& units = text.Units();
        if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(units.data()), static_cast<int32>(units.size() * 2)))
            return ParseFailed(parser);
        return ImportFromParser(parser);
    }

    static bool ParseFailed(ITBXMLParser* parser)
    {
        PMString message;
        parser->GetErrorString(message);
        FailWith(kTBErrorReadingXMLErr, message);
        return false;
    }

    bool ImportFromParser(ITBXMLParser* parser)
    {
        InterfacePtr<ITBFormattingRulesMgr> rules(Document(), IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<ITBFormattingRuleSetMgr> sets(Document(), IID_ITBFORMATTINGRULESETMGR);
        Utils<ITBClassFactory> factory;
        if (!rules || !sets || !factory) return true;
        try {
            TBRefCountedPtr<ITBXMLClassMapper> mapper(
                factory->NewXMLClassMapper(parser, PMString("FormattingRules"), ITBXMLClassMapper::eRead), kTrue);
            // Rules of names the document has would be twins no lookup tells apart: the user
            // chooses to replace the document's or to keep both, the imported renamed.
            const std::vector<WideString> taken = TakenNames(ReadRuleNames(mapper.get()), rules);
            const int16 choice = taken.empty() ? static_cast<int16>(kNoClash) : AskAboutTakenNames(taken);
            if (choice == kCancelImport || !ConfirmSetsThatGo(mapper.get(), sets)) {
                ErrorUtils::PMSetGlobalErrorCode(kCancel);
                return false;
            }
            ErrorCode result = kSuccess;
            if (choice == kReplace) result = rules->P_ProcessDeleteRulesCmd(K2Vector<WideString>(taken.begin(), taken.end()));
            const int32 before = rules->P_GetRuleCount();
            if (result == kSuccess) result = rules->ReadWriteXML(mapper.get());
            if (result == kSuccess && choice == kKeepBoth) RenameImported(rules, before);
            if (result == kSuccess) result = sets->P_ReadWriteXML(mapper.get());
            // Rules added before a failure, or sets already replaced, go back with the command.
            if (result != kSuccess) {
                ErrorUtils::PMSetGlobalErrorCode(result);
                return false;
            }
        } catch (const TBXMLClassMapper::RuleViolationException& violation) {
            FailWith(kTBErrorReadingXMLErr, violation.GetMessage());
            return false;
        }
        return true;
    }

    enum : int16 { kNoClash = 0, kReplace = 1, kKeepBoth = 2, kCancelImport = 3 };

    // The names of the XML's rules, in their order.
    static std::vector<WideString> ReadRuleNames(ITBXMLClassMapper* mapper)
    {
        std::vector<WideString> names;
        TBRefCountedPtr<ITBXMLClassMapper> container(mapper->GetChildNodeMapper(PMString("Rules"), kFalse), kFalse);
        if (!container) return names;
        TBRefCountedList<ITBXMLClassMapper> elements;
        container->ReadCollectionOf(elements, PMString("Rule"), 0, 0x7fffffff);
        for (int32 i = 0; i < elements.Length(); ++i) {
            WideString name;
            elements.GetAt(static_cast<uint32>(i))->ReadWriteAttribute(PMString("name"), name, kFalse);
            names.push_back(name);
        }
        return names;
    }

    // Those of `names` that name a rule of the document, each once.
    static std::vector<WideString> TakenNames(const std::vector<WideString>& names, ITBFormattingRulesMgr* rules)
    {
        std::vector<WideString> taken;
        for (const WideString& name : names)
            if (rules->P_GetRuleUIDRef(name) != UIDRef::gNull &&
                std::find(taken.begin(), taken.end(), name) == taken.end())
                taken.push_back(name);
        return taken;
    }

    static int16 AskAboutTakenNames(const std::vector<WideString>& taken)
    {
        PMString message("0x53500kTBFormattingRulesImportNamesTakenKey");
        message.Translate();
        TBStringUtils::Replace(message, PMString("~1", PMString::kDontTranslateDuringCall), Listed(taken));
        message.SetTranslatable(kFalse);
        return CAlert::ModalAlert(message, Translated("0x53500kTBReplaceButtonKey"),
                                  Translated("0x53500kTBKeepBothButtonKey"), Translated("0x53500kTBCancelButtonKey"), 1,
                                  CAlert::kQuestionIcon);
    }

    // The rules read after the first `before` whose names an earlier rule has get the next
    // free name ("Card 1", "Card 2", ...); the user is told which.
    static void RenameImported(ITBFormattingRulesMgr* rules, int32 before)
    {
        std::vector<WideString> used;
        for (int32 i = 0; i < before; ++i)
            if (InterfacePtr<ITBRuleData> rule(rules->P_GetNthRuleUIDRef(i), IID_ITBRULEDATA); rule)
                used.push_back(rule->GetName());
        std::vector<WideString> renamed;
        for (int32 i = before; i < rules->P_GetRuleCount(); ++i) {
            InterfacePtr<ITBRuleData> rule(rules->P_GetNthRuleUIDRef(i), IID_ITBRULEDATA);
            if (!rule) continue;
            WideString name = rule->GetName();
            if (std::find(used.begin(), used.end(), name) != used.end()) {
                const WideString old = name;
                for (int32 n = 1; std::find(used.begin(), used.end(), name) != used.end() ||
                                  rules->P_GetRuleUIDRef(name) != UIDRef::gNull;
                     ++n) {
                    std::string suffix(" ");
                    suffix += std::to_string(n);
                    name = old;
                    name.Append(WideString(suffix.c_str()));
                }
                rule->SetName(name);
                WideString entry = old;
                entry.Append(WideString(" -> "));
                entry.Append(name);
                renamed.push_back(entry);
            }
            used.push_back(name);
        }
        if (renamed.empty()) return;
        PMString message("0x53500kTBFormattingRulesImportRenamedKey");
        message.Translate();
        TBStringUtils::Replace(message, PMString("~1", PMString::kDontTranslateDuringCall), Listed(renamed));
        message.SetTranslatable(kFalse);
        CAlert::InformationAlert(message);
    }

    static PMString Listed(const std::vector<WideString>& names)
    {
        PMString list;
        for (const WideString& name : names) {
            if (!list.IsEmpty()) list.Append(PMString(", ", PMString::kDontTranslateDuringCall));
            list.Append(PMString(name));
        }
        return list;
    }

    static PMString Translated(const char* key)
    {
        PMString text(key);
        text.Translate();
        text.SetTranslatable(kFalse);
        return text;
    }

    // The XML's sets as written, to tell which of the document's sets the import keeps.
    static std::vector<XMLSet> ReadSets(ITBXMLClassMapper* mapper)
    {
        std::vector<XMLSet> read;
        TBRefCountedPtr<ITBXMLClassMapper> container(mapper->GetChildNodeMapper(PMString("RuleSets"), kFalse), kFalse);
        if (!container) return read;
        TBRefCountedList<ITBXMLClassMapper> elements;
        container->ReadCollectionOf(elements, PMString("RuleSet"), 0, 0x7fffffff);
        for (int32 i = 0; i < elements.Length(); ++i) {
            XMLSet set;
            ITBXMLClassMapper* element = elements.GetAt(static_cast<uint32>(i));
            element->ReadWriteAttribute(PMString("name"), set.fName, kFalse);
            TBRefCountedList<ITBXMLClassMapper> entries;
            element->ReadCollectionOf(entries, PMString("Rule"), 0, 0x7fffffff);
            for (int32 r = 0; r < entries.Length(); ++r) {
                WideString rule;
                entries.GetAt(static_cast<uint32>(r))->ReadWriteAttribute(PMString("name"), rule, kFalse);
                set.fRules.push_back(rule);
            }
            read.push_back(std::move(set));
        }
        return read;
    }

    // The document's sets that the XML does not give back as they are (same name, same
    // rules) go; true when there are none or the user agrees.
    static bool ConfirmSetsThatGo(ITBXMLClassMapper* mapper, ITBFormattingRuleSetMgr* sets)
    {
        const std::vector<XMLSet> incoming = ReadSets(mapper);
        PMString going;
        for (int32 i = 0; i < sets->P_GetRuleSetCount(); ++i) {
            const WideString name = sets->P_GetNthRuleSetName(i);
            K2Vector<WideString> members;
            sets->P_GetRuleSetRulesList(name, members);
            bool kept = false;
            for (const XMLSet& set : incoming) kept = kept || (set.fName == name && set.fRules == members);
            if (kept) continue;
            going.Append(going.IsEmpty() ? "" : ", ");
            going.Append(PMString(name));
        }
        if (going.IsEmpty()) return true;
        PMString message("0x53500kTBFormattingRulesImportReplacesSetsKey");
        message.Translate();
        TBStringUtils::Replace(message, PMString("~1", PMString::kDontTranslateDuringCall), going);
        message.SetTranslatable(kFalse);
        return CAlert::ModalAlert(message, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) == 1;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRulesImportXMLCmd, kTBFormattingRulesImportXMLCmdImpl)
