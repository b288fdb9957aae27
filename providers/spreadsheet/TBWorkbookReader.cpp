#include "TBWorkbookReader.h"

#include <expat.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// The largest sheet a workbook can have (the format's own limits): a reference beyond them
// is damage, not a wish for a billion rows.
constexpr long kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// A name without its namespace: the parser hands "uri\x01local".
std::string_view LocalName(const XML_Char* name)
{
    std::string_view text(name);
    const size_t mark = text.rfind('\x01');
    return mark == std::string_view::npos ? text : text.substr(mark + 1);
}

std::string Attribute(const XML_Char** attributes, std::string_view local)
{
    for (int i = 0; attributes && attributes[i]; i += 2)
        if (LocalName(attributes[i]) == local) return attributes[i + 1];
    return std::string();
}

// A number cell's value as a spreadsheet shows it: a value written with more than the 15
// significant digits a spreadsheet keeps is the binary number a writer stored in full
// ("67.09999999999999" for 67.1), so it reads as those 15 digits show it. A value written with
// fewer, and any whole number, reads as written.
std::string NumberAsShown(const std::string& value)
{
    if (value.find_first_of(".eE") == std::string::npos) return value;
    size_t significant = 0;
    bool leading = true;
    for (const char c : value) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        leading = leading && c == '0';
        if (!leading) ++significant;
    }
    if (significant <= 15) return value;
    double number = 0;
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (failure != std::errc() || end != value.data() + value.size() || !std::isfinite(number)) return value;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.15g", number);
    return shown;
}

// The element handlers of one part, and how far into the part's text the parser is.
struct PartHandler {
    std::function<void(std::string_view, const XML_Char**)> fStart;
    std::function<void(std::string_view)> fEnd;
    std::function<void(std::string_view)> fText;
    std::uint64_t fOffset = 0;
};

class Package {
public:
    explicit Package(const std::filesystem::path& file) : fZip(unzOpen64(file.c_str())) {}
    ~Package()
    {
        if (fZip) unzClose(fZip);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool IsOpen() const { return fZip != nullptr; }
    bool Has(const std::string& part) const { return fZip && Locate(part); }

    // Streams the part through expat to `handler`; false with `error` when it is missing,
    // damaged, larger than `limit` unpacked, or not well-formed.
    bool Parse(const std::string& part, PartHandler& handler, std::uint64_t limit, std::string& error) const
    {
        if (!fZip || !Locate(part)) {
            error = "The workbook has no part " + part + ".";
            return false;
        }
        if (unzOpenCurrentFile(fZip) != UNZ_OK) {
            error = "The workbook's part " + part + " cannot be opened.";
            return false;
        }
        std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
            XML_ParserCreateNS(nullptr, '\x01'), &XML_ParserFree);
        struct Context {
            PartHandler* fHandler;
            XML_Parser fParser;
            bool fEntities = false;
        } context{&handler, parser.get()};
        XML_SetUserData(parser.get(), &context);
        XML_SetElementHandler(
            parser.get(),
            [](void* data, const XML_Char* name, const XML_Char** attributes) {
                auto* c = static_cast<Context*>(data);
                if (c->fHandler->fStart) c->fHandler->fStart(LocalName(name), attributes);
            },
            [](void* data, const XML_Char* name) {
                auto* c = static_cast<Context*>(data);
                c->fHandler->fOffset = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(c->fParser));
                if (c->fHandler->fEnd) c->fHandler->fEnd(LocalName(name));
            });
        XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
            auto* c = static_cast<Context*>(data);
            if (c->fHandler->fText) c->fHandler->fText(std::string_view(text, static_cast<size_t>(length)));
        });
        // A workbook declares no entities: one that does is refused before it can expand.
        XML_SetEntityDeclHandler(parser.get(), [](void* data, const XML_Char*, int, const XML_Char*, int,
                                                  const XML_Char*, const XML_Char*, const XML_Char*,
                                                  const XML_Char*) {
            auto* c = static_cast<Context*>(data);
            c->fEntities = true;
            XML_StopParser(c->fParser, XML_FALSE);
        });
        std::uint64_t total = 0;
        char buffer[65536];
        bool ok = true;
        for (;;) {
            const int read = unzReadCurrentFile(fZip, buffer, sizeof buffer);
            if (read < 0) {
                error = "The workbook's part " + part + " is damaged.";
                ok = false;
                break;
            }
            total += static_cast<std::uint64_t>(read);
            if (total > limit) {
                error = "The workbook's part " + part + " is larger than " + std::to_string(limit / (1024 * 1024)) +
                        " MB unpacked.";
                ok = false;
                break;
            }
            if (XML_Parse(parser.get(), buffer, read, read == 0) != XML_STATUS_OK) {
                error = context.fEntities ? "The workbook's part " + part + " declares entities."
                                          : "The workbook's part " + part + " is not well-formed XML (line " +
                                                std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                                                XML_ErrorString(XML_GetErrorCode(parser.get())) + ").";
                ok = false;
                break;
            }
            if (read == 0) break;
        }
        // A part cut short fails its check sum here.
        if (unzCloseCurrentFile(fZip) != UNZ_OK && ok) {
            error = "The workbook's part " + part + " is damaged.";
            ok = false;
        }
        return ok;
    }

private:
    bool Locate(const std::string& part) const
    {
        return unzLocateFile(fZip, part.c_str(), 1) == UNZ_OK || unzLocateFile(fZip, part.c_str(), 2) == UNZ_OK;
    }

    unzFile fZip;
};

// The folder part of a package part name, with its "/".
std::string FolderOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target as a part name: absolute from the package root, or relative to the
// folder of the part that names it ("../" steps up).
std::string ResolveTarget(const std::string& folder, const std::string& target)
{
    if (!target.empty() && target.front() == '/') return target.substr(1);
    std::string base = folder;
    std::string rest = target;
    while (rest.rfind("../", 0) == 0) {
        rest.erase(0, 3);
        if (!base.empty()) base.pop_back();
        base = FolderOf(base);
    }
    if (rest.rfind("./", 0) == 0) rest.erase(0, 2);
    return base + rest;
}

// The relationships of a part: id to target part, and the first target of each type ending.
struct Relationships {
    std::vector<std::pair<std::string, std::string>> fById;
    std::vector<std::pair<std::string, std::string>> fByType;

    std::string Target(const std::string& id) const
    {
        for (const auto& [key, target] : fById)
            if (key == id) return target;
        return std::string();
    }
    std::string TargetOfType(std::string_view ending) const
    {
        for (const auto& [type, target] : fByType)
            if (type.size() >= ending.size() && type.compare(type.size() - ending.size(), ending.size(), ending) == 0)
                return target;
        return std::string();
    }
};

// The relationships part of `part` ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"); empty
// when the package has none.
bool ReadRelationships(const Package& package, const std::string& part, Relationships& out, std::uint64_t limit,
                       std::string& error)
{
    const std::string folder = FolderOf(part);
    const std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    if (!package.Has(rels)) return true;
    PartHandler handler;
    handler.fStart = [&](std::string_view name, const XML_Char** attributes) {
        if (name != "Relationship") return;
        const std::string target = ResolveTarget(folder, Attribute(attributes, "Target"));
        out.fById.emplace_back(Attribute(attributes, "Id"), target);
        out.fByType.emplace_back(Attribute(attributes, "Type"), target);
    };
    return package.Parse(rels, handler, limit, error);
}

bool ReadSharedStrings(const Package& package, const std::string& part, std::vector<std::string>& strings,
                       std::uint64_t limit, std::string& error)
{
    std::string current;
    int phonetic = 0;
    bool inText = false;
    PartHandler handler;
    handler.fStart = [&](std::string_view name, const XML_Char**) {
        if (name == "si") current.clear();
        if (name == "rPh") ++phonetic;
        if (name == "t") inText = phonetic == 0;
    };
    handler.fEnd = [&](std::string_view name) {
        if (name == "t") inText = false;
        if (name == "rPh") --phonetic;
        if (name == "si") strings.push_back(TBWorkbookReader::DecodeEscapes(current));
    };
    handler.fText = [&](std::string_view text) {
        if (inText) current.append(text);
    };
    return package.Parse(part, handler, limit, error);
}

// A column index from 0 as its letters ("A", "AA", "XFD").
std::string ColumnName(int column)
{
    std::string letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

bool ReadSheet(const Package& package, const std::string& part, const std::vector<std::string>& strings,
               TBWorkbookReader::Rows& rows, std::uint64_t limit, std::string& error)
{
    long row = 0;
    int column = -1;
    std::string type;
    std::string value;
    std::string inlineText;
    bool inValue = false;
    bool inInline = false;
    int phonetic = 0;
    std::string damage;
    std::string sparse;
    std::uint64_t places = 0;
    std::uint64_t sparseBytes = 0;
    std::string tooLarge;
    std::uint64_t held = 0;
    PartHandler handler;
    handler.fStart = [&](std::string_view name, const XML_Char** attributes) {
        if (name == "row") {
            const std::string r = Attribute(attributes, "r");
            row = r.empty() ? row + 1 : std::strtol(r.c_str(), nullptr, 10);
            column = -1;
            if ((row < 1 || row > kMaxRows) && damage.empty()) damage = "row " + r;
        } else if (name == "c") {
            const std::string reference = Attribute(attributes, "r");
            column = reference.empty() ? column + 1 : TBWorkbookReader::ColumnOfReference(reference);
            if ((row < 1 || column < 0 || column >= kMaxColumns) && damage.empty())
                damage = "cell " + (reference.empty() ? std::string("outside a row") : reference);
            type = Attribute(attributes, "t");
            value.clear();
            inlineText.clear();
        } else if (name == "v") {
            inValue = true;
        } else if (name == "rPh") {
            ++phonetic;
        } else if (name == "t") {
            inInline = phonetic == 0;
        }
    };
    handler.fEnd = [&](std::string_view name) {
        if (name == "v") inValue = false;
        if (name == "t") inInline = false;
        if (name == "rPh") --phonetic;
        if (name != "c" || !damage.empty()) return;
        std::string text;
        // A shared string is copied into its cell only once the cell is known to fit.
        const std::string* shared = nullptr;
        if (type == "s") {
            char* end = nullptr;
            const unsigned long index = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || *end || index >= strings.size()) {
                damage = "shared string " + value;
                return;
            }
            shared = &strings[index];
        } else if (type == "inlineStr") {
            text = TBWorkbookReader::DecodeEscapes(inlineText);
        } else if (type == "b") {
            text = value == "1" ? "TRUE" : value == "0" ? "FALSE" : value;
        } else if (type == "str") {
            text = TBWorkbookReader::DecodeEscapes(value);
        } else if (type.empty() || type == "n") {
            text = NumberAsShown(value);
        } else {
            text = value;
        }
        const size_t textBytes = shared ? shared->size() : text.size();
        if (textBytes == 0) return;
        // A row holds every place up to its last cell, each a string whether filled or not, and
        // the sheet every row up to its last one. A cell of the sheet's XML takes some ten
        // bytes, so a real sheet needs fewer places and rows than it has bytes; one whose few
        // cells reach far across many rows or far down (a small file asking for gigabytes) is
        // refused once its places and rows outnumber the bytes read so far by more than a full
        // row.
        const size_t rowCount = std::max(rows.size(), static_cast<size_t>(row));
        const size_t width = static_cast<size_t>(column) + 1;
        const size_t have = rows.size() >= static_cast<size_t>(row) ? rows[static_cast<size_t>(row - 1)].size() : 0;
        const size_t newPlaces = width > have ? width - have : 0;
        const size_t newRows = rowCount - rows.size();
        places += newPlaces + newRows;
        if (places > handler.fOffset + kMaxColumns) {
            sparse = ColumnName(column) + std::to_string(row);
            sparseBytes = handler.fOffset;
            damage = "cell " + sparse;
            return;
        }
        // One shared string of megabytes that thousands of cells use packs into a few
        // kilobytes: what the cells hold once read is bounded as a whole.
        held += textBytes + newPlaces * sizeof(std::string) + newRows * sizeof(std::vector<std::string>);
        if (held > TBWorkbookReader::kSheetLimit) {
            tooLarge = ColumnName(column) + std::to_string(row);
            damage = "cell " + tooLarge;
            return;
        }
        if (rows.size() < rowCount) rows.resize(rowCount);
        std::vector<std::string>& cells = rows[static_cast<size_t>(row - 1)];
        if (cells.size() < width) cells.resize(width);
        cells[static_cast<size_t>(column)] = shared ? *shared : std::move(text);
    };
    handler.fText = [&](std::string_view text) {
        if (inValue) value.append(text);
        if (inInline) inlineText.append(text);
    };
    if (!package.Parse(part, handler, limit, error)) return false;
    if (!sparse.empty()) {
        error = "The workbook's sheet " + part + " spreads its cells too thinly to be read: by cell " + sparse +
                " its rows would hold " + std::to_string(places) + " places for " + std::to_string(sparseBytes) +
                " bytes of sheet.";
        return false;
    }
    if (!tooLarge.empty()) {
        error = "The workbook's sheet " + part + " is too large to be read: by cell " + tooLarge + " its cells hold " +
                std::to_string(held) + " bytes, more than " +
                std::to_string(TBWorkbookReader::kSheetLimit / (1024 * 1024)) + " MB.";
        return false;
    }
    if (!damage.empty()) {
        error = "The workbook's sheet " + part + " has a " + damage + " that cannot be.";
        return false;
    }
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUTF8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

int TBWorkbookReader::ColumnOfReference(const std::string& reference)
{
    int column = 0;
    size_t letters = 0;
    for (; letters < reference.size(); ++letters) {
        const char c = reference[letters];
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        if (!upper && !lower) break;
        // No column has more than three letters; a longer run is no reference at all.
        if (letters == 3) return -1;
        column = column * 26 + (upper ? c - 'A' : c - 'a') + 1;
    }
    return letters == 0 ? -1 : column - 1;
}

std::string TBWorkbookReader::DecodeEscapes(const std::string& text)
{
    if (text.find("_x") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            unsigned code = 0;
            bool hex = true;
            for (size_t k = i + 2; k < i + 6 && hex; ++k) {
                const int digit = HexValue(text[k]);
                hex = digit >= 0;
                code = code * 16 + static_cast<unsigned>(digit);
            }
            // A lone half of a surrogate pair stands for no character: the escape stays.
            if (hex && (code < 0xD800 || code > 0xDFFF)) {
                AppendUTF8(out, code);
                i += 6;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

bool TBWorkbookReader::ReadFirstSheet(const std::filesystem::path& file, Rows& rows, std::string& error,
                                      std::uint64_t partLimit)
{
    return ReadNamedSheet(file, std::string(), rows, error, partLimit);
}

bool TBWorkbookReader::ReadNamedSheet(const std::filesystem::path& file, const std::string& sheetName, Rows& rows,
                                      std::string& error, std::uint64_t partLimit)
{
    rows.clear();
    Package package(file);
    if (!package.IsOpen()) {
        error = "The file " + file.string() + " is no workbook (.xlsx): it is not a zip package.";
        return false;
    }
    std::string workbook = "xl/workbook.xml";
    Relationships packageRels;
    if (package.Has("_rels/.rels")) {
        PartHandler handler;
        handler.fStart = [&](std::string_view name, const XML_Char** attributes) {
            if (name == "Relationship")
                packageRels.fByType.emplace_back(Attribute(attributes, "Type"),
                                                 ResolveTarget(std::string(), Attribute(attributes, "Target")));
        };
        if (!package.Parse("_rels/.rels", handler, partLimit, error)) return false;
        const std::string office = packageRels.TargetOfType("/officeDocument");
        if (!office.empty()) workbook = office;
    }
    if (!package.Has(workbook)) {
        error = "The file " + file.string() + " is no workbook (.xlsx): it has no workbook part.";
        return false;
    }
    std::string chosenSheet;
    std::vector<std::string> names;
    bool seen = false;
    PartHandler sheets;
    sheets.fStart = [&](std::string_view name, const XML_Char** attributes) {
        if (name != "sheet" || seen) return;
        const std::string named = Attribute(attributes, "name");
        if (!sheetName.empty() && named != sheetName) {
            names.push_back(named);
            return;
        }
        seen = true;
        chosenSheet = Attribute(attributes, "id");
    };
    if (!package.Parse(workbook, sheets, partLimit, error)) return false;
    if (!seen && sheetName.empty()) {
        error = "The workbook " + file.string() + " has no sheet.";
        return false;
    }
    if (!seen) {
        std::string listed;
        for (const std::string& name : names) listed += (listed.empty() ? "\"" : ", \"") + name + "\"";
        error = "The workbook " + file.string() + " has no sheet \"" + sheetName + "\"" +
                (listed.empty() ? std::string(": it has no sheet.") : ": its sheets are " + listed + ".");
        return false;
    }
    Relationships relationships;
    if (!ReadRelationships(package, workbook, relationships, partLimit, error)) return false;
    const std::string sheet = relationships.Target(chosenSheet);
    if (sheet.empty()) {
        error = "The workbook " + file.string() + " does not say where its " +
                (sheetName.empty() ? std::string("first sheet") : "sheet \"" + sheetName + "\"") + " is.";
        return false;
    }
    std::vector<std::string> strings;
    const std::string shared = relationships.TargetOfType("/sharedStrings");
    if (!shared.empty() && package.Has(shared) && !ReadSharedStrings(package, shared, strings, partLimit, error))
        return false;
    return ReadSheet(package, sheet, strings, rows, partLimit, error);
}
