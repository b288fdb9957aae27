/*
 * Turns the field settings given with a data source, as files or as "name: SETTING=VALUE" options,
 * into field definitions that the model loads into the project. ApplyFieldSettings loads the files
 * first, then parses the options with FieldSettings, merges them over the settings the model
 * currently writes out, and loads the result as one generated file. It then has the model write
 * its settings again, to see that each setting asked for is there. The maps hold names and values
 * already escaped for XML, so a plain name must go through EscapedForXML before a lookup. The
 * first failure ends the sequence, and what was loaded before it stays in the project.
 */
#include "DataSourceFields.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "TBNumericOptions.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "user/HeadlessUser.h"
#include "user/UserEvent.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <sstream>
#include <fstream>
#include <ostream>
#include <system_error>
#include <vector>

namespace {

// Works character by character, so the ampersands it adds are not escaped again: a<b becomes
// a&lt;b. Text that is already escaped would be escaped twice, so each value may pass through here
// only once. The double quote is covered because the results are written between double quotes as
// attribute values.
std::string EscapedForXML(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string Trimmed(const std::string& text)
{
    // Only spaces and tabs are cut, and blank text gives an empty string. For " SKU " first is 1
    // and the last kept position is 3, so 3 characters are taken.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Loads one field definitions file into the project; what the model told the user (a file it
// cannot read, a setting it refuses) is printed with the file's name.
bool LoadFieldFile(ITBProject* project, const std::string& sourceName, const std::filesystem::path& file,
                   const std::string& shownAs, std::ostream& err, bool tellTaken = true)
{
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!utils) {
        err << "tabrova-host: the data source's field settings cannot be loaded\n";
        return false;
    }
    // The record also holds alerts from earlier in the run. Its size now marks where this load's
    // alerts begin: with 3 already there, printing starts at index 3.
    const size_t before = HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size();
    int32 count = 0;
    // Its alerts are printed below, with the file's name, instead of on the run's screen.
    UserScreen* screen = HeadlessUser::Get().GetScreen();
    // The screen is detached only around the load and put back before any return, so later alerts
    // reach it again.
    HeadlessUser::Get().SetScreen(nullptr);
    const bool16 loaded = utils->LoadFieldDefinitions(IDFile(file), count);
    HeadlessUser::Get().SetScreen(screen);
    // The outcome is carried by loaded from here on. An error code left set would make later
    // commands of the run fail.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // Alerts are printed whether or not the load succeeded, so a setting refused within an
    // accepted file is still reported.
    for (size_t i = before; i < alerts.size(); ++i) {
        std::string text = alerts[i].fText.GetUTF8String();
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        err << "tabrova-host: " << shownAs << ": " << text << "\n";
    }
    if (!loaded) {
        err << "tabrova-host: the field settings of " << shownAs << " were not taken\n";
        return false;
    }
    // The generated file is loaded quietly, because ApplyFieldSettings prints a line of its own
    // for each field.
    if (!tellTaken) return true;
    err << "tabrova-host: the field settings of " << shownAs << " taken by " << count << " field"
        << (count == 1 ? "" : "s") << " of \"" << sourceName << "\"\n";
    return true;
}

// The settings of every field as the model writes them ("Save Field Definitions"), by field
// name, their values as written (escaped for XML); empty when they cannot be written or read.
std::map<std::string, FieldAttributes> CurrentFieldSettings(ITBProject* project, const std::string& sourceName)
{
    std::map<std::string, FieldAttributes> fields;
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    // The word "before" keeps this name apart from the file ApplyFieldSettings generates for the
    // same source, which would otherwise be overwritten and removed here.
    const std::filesystem::path file =
        FileUtils::GetSandboxRoot().GetPath() / ("Field settings of " + sourceName + " before.xml");
    if (!utils || !utils->SaveFieldDefinitions(IDFile(file))) return fields;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Closed before the removal, since Windows does not delete a file this stream still holds
    // open. A failed removal is ignored because the text has already been read.
    in.close();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    // The white space required after "<field" keeps the enclosing <fielddefinitions> element from
    // matching. The lazy group leaves the closing slash out of the attributes.
    static const std::regex element(R"re(<field\s([^>]*?)/?>)re");
    static const std::regex attribute(R"re(([A-Za-z_][A-Za-z0-9_]*)\s*=\s*"([^"]*)")re");
    // The regex iterators point into the string they search, so this text and the attributes below
    // need named strings that outlive their loops.
    const std::string written = text.str();
    for (std::sregex_iterator e(written.begin(), written.end(), element), end; e != end; ++e) {
        const std::string attributes = (*e)[1].str();
        FieldAttributes settings;
        std::string name;
        // The default-constructed end serves both loops. The name becomes the map key and is left
        // out of the settings: <field name="SKU" type="alpha"/> gives "SKU" the single pair type,
        // alpha.
        for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute); a != end; ++a) {
            if ((*a)[1].str() == "name")
                name = (*a)[2].str();
            else
                settings.emplace_back((*a)[1].str(), (*a)[2].str());
        }
        // An element without a name is skipped, and a repeated name keeps its last element.
        if (!name.empty()) fields[name] = std::move(settings);
    }
    return fields;
}

// Warns, showing what the field writes for 1234.5, when the field's mask has a digit literal
// beside a digit position; the mask stays as given.
void WarnOfDigitLiterals(ITBFieldDefinitionList* definitions, const std::string& name, const std::string& option,
                         std::ostream& err)
{
    ITBFieldDefinition* definition = definitions->GetByName(PMString(name.c_str(), PMString::kDontTranslateDuringCall));
    if (!definition) return;
    const TBNumericOptions& numbers = definition->GetNumericOptions();
    // The mask is read back from the field, so the warning concerns what the model holds after the
    // load, not the option's text.
    const std::string mask = numbers.GetMask().GetUTF8String();
    if (!TBNumericOptions::HasDigitBesideDigitPosition(mask)) return;
    PMString written;
    // The sample goes through the field's own numeric options, so the warning shows what this
    // field writes.
    numbers._Apply(PMReal(1234.5), written, nullptr, static_cast<const ITBField*>(nullptr));
    err << "tabrova-host: --field \"" << option << "\": warning: a digit in the mask " << mask
        << " is written as it stands, not a digit position (\"#\"): 1234.5 is written \"" << written.GetUTF8String()
        << "\"\n";
}

}  // namespace

// Splits one option into a field name and its settings: Price: type=alpha mask="# 0" gives the
// name Price and the pairs type, alpha and mask, # 0. On false, error holds the reason, and
// settings may already hold the pairs read before the fault.
bool FieldSettings(const std::string& option, std::string& name, FieldAttributes& settings, std::string& error)
{
    // The first colon ends the name, so a value may contain colons but a field name given here
    // cannot. Without a colon the whole text lands in name and the test below refuses it.
    const size_t colon = option.find(':');
    name = Trimmed(option.substr(0, colon));
    if (colon == std::string::npos || name.empty()) {
        error = "it names no field before a \":\"";
        return false;
    }
    settings.clear();
    const std::string text = option.substr(colon + 1);
    for (size_t at = 0; at < text.size();) {
        if (std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        // The key runs up to the next equals sign, white space included. Both "type =alpha" and a
        // stray word before a setting therefore fail the word test below.
        const size_t equals = text.find('=', at);
        const std::string key = equals == std::string::npos ? text.substr(at) : text.substr(at, equals - at);
        bool word = !key.empty();
        for (const char c : key) word = word && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        // A setting called name is refused because the generated element already carries the
        // field's name, and XML allows an attribute only once.
        if (equals == std::string::npos || !word || key == "name") {
            error = "\"" + Trimmed(key) + "\" is no SETTING=VALUE of the field" +
                    (key == "name" ? " (its name goes before the \":\")" : "");
            return false;
        }
        std::string value;
        at = equals + 1;
        // A quoted value may hold spaces and ends at the next double quote, so it cannot contain
        // one itself. An empty pair of quotes gives an empty value.
        if (at < text.size() && text[at] == '"') {
            const size_t close = text.find('"', at + 1);
            if (close == std::string::npos) {
                error = "the value of " + key + " has no closing '\"'";
                return false;
            }
            value = text.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            // An unquoted value ends at white space. With nothing after the equals sign it is
            // empty, and the next setting is read as usual.
            size_t end = at;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
            value = text.substr(at, end - at);
            at = end;
        }
        // Escaped here once, so users of the settings write them as they are. A setting given
        // twice stays twice in the list, and the later one wins when ApplyFieldSettings merges.
        settings.emplace_back(key, EscapedForXML(value));
    }
    return true;
}

bool ApplyFieldSettings(ITBProject* project, const DataSourceOption& data, std::ostream& err)
{
    // With nothing to apply, this succeeds without touching the project.
    if (data.fFieldFiles.empty() && data.fFields.empty()) return true;
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !definitions) {
        err << "tabrova-host: the data source \"" << data.fName << "\" is not open to take its field settings\n";
        return false;
    }
    for (const std::filesystem::path& file : data.fFieldFiles) {
        std::error_code missing;
        // The error_code form reports a missing file through the false result instead of throwing.
        // A folder is refused as well.
        if (!std::filesystem::is_regular_file(file, missing)) {
            err << "tabrova-host: the field settings file " << file.string() << " cannot be read\n";
            return false;
        }
        // The model gets the absolute path, while messages show the path as it was given.
        if (!LoadFieldFile(project, data.fName, std::filesystem::absolute(file), file.string(), err)) return false;
    }
    if (data.fFields.empty()) return true;

    // A --field changes the settings it names and keeps the field's others, those a --fields
    // file gave it included.
    std::map<std::string, FieldAttributes> current = CurrentFieldSettings(project, data.fName);
    // Keeps the fields in the order they were first named, which the sorted maps would lose.
    std::vector<std::string> order;
    // What each --field gave, by field, with the option that gave it, to check what was taken.
    std::map<std::string, std::vector<std::pair<std::string, std::pair<std::string, std::string>>>> asked;
    // All options are parsed and their fields looked up before anything is generated, so a bad one
    // leaves the project with just the settings of its files.
    for (const std::string& option : data.fFields) {
        std::string name, error;
        FieldAttributes given;
        if (!FieldSettings(option, name, given, error)) {
            err << "tabrova-host: --field \"" << option << "\": " << error << "\n";
            return false;
        }
        // The definitions are searched by the plain name, unlike the maps, whose keys are escaped.
        if (!definitions->GetByName(PMString(name.c_str(), PMString::kDontTranslateDuringCall))) {
            err << "tabrova-host: --field \"" << option << "\": \"" << data.fName << "\" has no field \"" << name
                << "\"; its fields:";
            for (int32 i = 0; i < definitions->Length(); ++i)
                err << " " << definitions->GetByIndex(static_cast<uint32>(i))->GetName().GetUTF8String();
            err << "\n";
            return false;
        }
        // A field missing from the settings read above starts with an empty list here.
        FieldAttributes& settings = current[EscapedForXML(name)];
        for (const auto& setting : given) asked[EscapedForXML(name)].push_back({option, setting});
        for (const auto& setting : given) {
            // Replacing in place keeps each attribute single in the generated element. If the
            // field has type=alpha and mask=# and the option gives mask=0, the result is
            // type=alpha and mask=0. A later option for the same field meets this merged list, so
            // its value wins.
            auto same = std::find_if(settings.begin(), settings.end(),
                                     [&](const auto& kept) { return kept.first == setting.first; });
            if (same != settings.end())
                same->second = setting.second;
            else
                settings.push_back(setting);
        }
        // A field read from a delimited file is text until it is said to be something else.
        if (std::none_of(settings.begin(), settings.end(), [](const auto& kept) { return kept.first == "type"; }))
            settings.emplace_back("type", "alpha");
        if (std::find(order.begin(), order.end(), EscapedForXML(name)) == order.end()) order.push_back(EscapedForXML(name));
    }
    std::string elements;
    for (const std::string& name : order) {
        // Names and values are already escaped, so they go in as they are, for example <field
        // name="Price" type="alpha" mask="#"/>.
        elements += "  <field name=\"" + name + "\"";
        for (const auto& [key, value] : current[name]) elements += " " + key + "=\"" + value + "\"";
        elements += "/>\n";
    }
    // The settings go to the model as a file of its own form, kept beside the run's other files.
    const std::filesystem::path file =
        FileUtils::GetSandboxRoot().GetPath() / ("Field settings of " + data.fName + ".xml");
    {
        // The enclosing block closes the stream before LoadFieldFile reads the file, so no text is
        // left waiting in its buffer.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tabrova>\n<fielddefinitions>\n"
            << elements << "</fielddefinitions>\n</tabrova>\n";
        if (!out) {
            err << "tabrova-host: the --field settings could not be written to " << file.string() << "\n";
            return false;
        }
    }
    // A decimal separator that is also the field's thousands separator reads every number wrong.
    for (const std::string& name : order) {
        const auto value = [&](const char* key) {
            const FieldAttributes& settings = current[name];
            auto found = std::find_if(settings.begin(), settings.end(), [&](const auto& kept) { return kept.first == key; });
            return found == settings.end() ? std::string() : found->second;
        };
        // The merged values are compared, but only for fields where an option gave one of the two
        // separators. An option with decimalseparator=, is refused when a settings file has
        // already set thousandsseparator to a comma. This runs before the load, so the clashing
        // pair never reaches the model.
        for (const auto& [option, setting] : asked[name]) {
            if (setting.first != "decimalseparator" && setting.first != "thousandsseparator") continue;
            const std::string decimal = value("decimalseparator"), thousands = value("thousandsseparator");
            if (decimal.empty() || decimal != thousands) continue;
            err << "tabrova-host: --field \"" << option << "\": the field's decimalseparator and thousandsseparator would "
                << "both be \"" << decimal << "\" (the other from --separators or the field's settings); give both\n";
            return false;
        }
    }
    if (!LoadFieldFile(project, data.fName, file, "the --field settings", err, false)) return false;
    // Each setting is taken by its field or refused by name: none is dropped unseen.
    const std::map<std::string, FieldAttributes> taken = CurrentFieldSettings(project, data.fName);
    for (const std::string& name : order) {
        const auto field = taken.find(name);
        std::string line;
        for (const auto& [option, setting] : asked[name]) {
            // Only the setting's name is looked for in what the model wrote back; its value is not
            // compared. The line printed below therefore shows the value as it was asked for.
            const bool kept = field != taken.end() &&
                              std::any_of(field->second.begin(), field->second.end(),
                                          [&](const auto& read) { return read.first == setting.first; });
            if (!kept) {
                err << "tabrova-host: --field \"" << option << "\": the field " << name << " has no setting "
                    << setting.first << "\n";
                return false;
            }
            line += " " + setting.first + "=" + setting.second;
        }
        err << "tabrova-host: " << name << " of \"" << data.fName << "\" took the --field settings" << line << "\n";
        // Done after the load, because the warning reads the mask from the field's definition.
        for (const auto& [option, setting] : asked[name])
            if (setting.first == "mask") WarnOfDigitLiterals(definitions, name, option, err);
    }
    return true;
}
