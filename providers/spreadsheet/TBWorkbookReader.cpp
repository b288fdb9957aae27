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

// What the reader holds of the workbook, counted as it is built: every entry of every part
// costs its bytes and what holding it takes, so that a small file of many empty entries is
// refused as a large one is.
class Budget {
public:
    explicit Budget(std::uint64_t limit) : fLimit(limit) {}
    // False once what is held passes the bound.
    bool Take(std::uint64_t bytes)
    {
        fHeld += bytes;
        return fHeld <= fLimit;
    }
    bool TakeString(size_t bytes) { return Take(sizeof(std::string) + bytes); }
    std::uint64_t Held() const { return fHeld; }
    std::uint64_t Limit() const { return fLimit; }

private:
    std::uint64_t fLimit;
    std::uint64_t fHeld = 0;
};

// The element handlers of one part, and how far into the part's text the parser is. A handler
// that refuses the part says why in `fRefusal`, and the parser stops there.
struct PartHandler {
    std::function<void(std::string_view, const XML_Char**)> fStart;
    std::function<void(std::string_view)> fEnd;
    std::function<void(std::string_view)> fText;
    std::uint64_t fOffset = 0;
    std::string fRefusal;
    // A handler threw: memory ran out, or something else went wrong.
    enum class Fault { kNone, kMemory, kOther } fFault = Fault::kNone;
    bool Stopped() const { return !fRefusal.empty() || fFault != Fault::kNone; }
};

std::string Megabytes(std::uint64_t bytes)
{
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

class Package {
public:
    explicit Package(const std::filesystem::path& file) : fFile(file.string()), fZip(unzOpen64(file.c_str())) {}
    ~Package()
    {
        if (fZip) unzClose(fZip);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool IsOpen() const { return fZip != nullptr; }
    bool Has(const std::string& part) const { return fZip && Locate(part); }
    const std::string& File() const { return fFile; }
    // "The part P of the workbook F", to begin a sentence about the part.
    std::string ThePart(const std::string& part) const { return "The part " + part + " of the workbook " + fFile; }

    // Streams the part through expat to `handler`; false with `error` when it is missing,
    // damaged, larger than `limit` unpacked, holds a token longer than the longest, is not
    // well-formed, or a handler refused it.
    bool Parse(const std::string& part, PartHandler& handler, std::uint64_t limit, std::string& error) const
    {
        if (!fZip || !Locate(part)) {
            error = "The workbook " + fFile + " has no part " + part + ".";
            return false;
        }
        if (unzOpenCurrentFile(fZip) != UNZ_OK) {
            error = ThePart(part) + " cannot be opened.";
            return false;
        }
        std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
            XML_ParserCreateNS(nullptr, '\x01'), &XML_ParserFree);
        if (!parser) {
            unzCloseCurrentFile(fZip);
            error = "The workbook " + fFile + " cannot be read: there is not memory enough for its part " + part + ".";
            return false;
        }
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
                if (!c->fHandler->fStart || c->fHandler->Stopped()) return;
                Guard(c->fHandler, c->fParser, [&] { c->fHandler->fStart(LocalName(name), attributes); });
            },
            [](void* data, const XML_Char* name) {
                auto* c = static_cast<Context*>(data);
                c->fHandler->fOffset = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(c->fParser));
                if (!c->fHandler->fEnd || c->fHandler->Stopped()) return;
                Guard(c->fHandler, c->fParser, [&] { c->fHandler->fEnd(LocalName(name)); });
            });
        XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
            auto* c = static_cast<Context*>(data);
            if (!c->fHandler->fText || c->fHandler->Stopped()) return;
            Guard(c->fHandler, c->fParser, [&] { c->fHandler->fText(std::string_view(text, static_cast<size_t>(length))); });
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
        std::uint64_t fed = 0;
        std::string input;
        char buffer[65536];
        bool ok = true;
        for (;;) {
            const int read = unzReadCurrentFile(fZip, buffer, sizeof buffer);
            if (read < 0) {
                error = ThePart(part) + " is damaged.";
                ok = false;
                break;
            }
            total += static_cast<std::uint64_t>(read);
            if (total > limit) {
                error = ThePart(part) + " is larger than " + Megabytes(limit) + " unpacked.";
                ok = false;
                break;
            }
            // The parser reads a token cut by the end of its input again from its start at each
            // call: the bytes after a long one are handed over in steps as long as it is, so
            // that reading stays linear, and a token no workbook needs is refused.
            const XML_Index at = XML_GetCurrentByteIndex(parser.get());
            const std::uint64_t pending = at < 0 ? fed : fed - std::min<std::uint64_t>(fed, static_cast<std::uint64_t>(at));
            if (pending > TBWorkbookReader::kLongestToken) {
                error = ThePart(part) + " holds a token longer than " + Megabytes(TBWorkbookReader::kLongestToken) +
                        " (a name, an attribute, a comment), from line " +
                        std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": no workbook needs one.";
                ok = false;
                break;
            }
            input.append(buffer, static_cast<size_t>(read));
            // The steps stop short of the longest token, so that one longer is seen pending.
            const std::uint64_t room = TBWorkbookReader::kLongestToken + sizeof buffer - pending;
            if (read > 0 && input.size() < std::max<std::uint64_t>(sizeof buffer, std::min(pending, room))) continue;
            if (XML_Parse(parser.get(), input.data(), static_cast<int>(input.size()), read == 0) != XML_STATUS_OK) {
                if (handler.fFault == PartHandler::Fault::kMemory)
                    error = "The workbook " + fFile + " cannot be read: there is not memory enough for its part " +
                            part + ".";
                else if (handler.fFault == PartHandler::Fault::kOther)
                    error = ThePart(part) + " cannot be read.";
                else if (!handler.fRefusal.empty())
                    error = handler.fRefusal;
                else if (context.fEntities)
                    error = ThePart(part) + " declares entities.";
                else
                    error = ThePart(part) + " is not well-formed XML (line " +
                            std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                            XML_ErrorString(XML_GetErrorCode(parser.get())) + ").";
                ok = false;
                break;
            }
            fed += input.size();
            input.clear();
            if (read == 0) break;
        }
        // A part cut short fails its check sum here.
        if (unzCloseCurrentFile(fZip) != UNZ_OK && ok) {
            error = ThePart(part) + " is damaged.";
            ok = false;
        }
        return ok;
    }

private:
    // Runs a handler: no exception may unwind through the parser's C frames, so one a handler
    // throws (memory running out among them) refuses the part, and the parser stops. Nothing is
    // made here: memory may still be short.
    template <typename Call>
    static void Guard(PartHandler* handler, XML_Parser parser, const Call& call)
    {
        try {
            call();
        } catch (const std::bad_alloc&) {
            handler->fFault = PartHandler::Fault::kMemory;
        } catch (...) {
            handler->fFault = PartHandler::Fault::kOther;
        }
        if (handler->Stopped()) XML_StopParser(parser, XML_FALSE);
    }

    bool Locate(const std::string& part) const
    {
        return unzLocateFile(fZip, part.c_str(), 1) == UNZ_OK || unzLocateFile(fZip, part.c_str(), 2) == UNZ_OK;
    }

    std::string fFile;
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

// The refusal of a part whose entries pass the budget, at the entry counted.
std::string TooLarge(const Package& package, const Budget& budget, const std::string& where)
{
    return "The workbook " + package.File() + " is too large to be read: by " + where + " what it holds once read passes " +
           Megabytes(budget.Limit()) + ".";
}

// The relationships part of `part` ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"); empty
// when the package has none.
bool ReadRelationships(const Package& package, const std::string& part, Relationships& out, Budget& budget,
                       std::uint64_t limit, std::string& error)
{
    const std::string folder = FolderOf(part);
    const std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    if (!package.Has(rels)) return true;
    PartHandler handler;
    handler.fStart = [&](std::string_view name, const XML_Char** attributes) {
        if (name != "Relationship") return;
        const std::string target = ResolveTarget(folder, Attribute(attributes, "Target"));
        std::string id = Attribute(attributes, "Id");
        std::string type = Attribute(attributes, "Type");
        if (!budget.Take(4 * sizeof(std::string) + 2 * target.size() + id.size() + type.size())) {
            handler.fRefusal =
                TooLarge(package, budget, "relationship " + std::to_string(out.fById.size() + 1) + " of its part " + rels);
            return;
        }
        out.fById.emplace_back(std::move(id), target);
        out.fByType.emplace_back(std::move(type), target);
    };
    return package.Parse(rels, handler, limit, error);
}

bool ReadSharedStrings(const Package& package, const std::string& part, std::vector<std::string>& strings,
                       Budget& budget, std::uint64_t limit, std::string& error)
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
        if (name != "si") return;
        if (!budget.TakeString(current.size())) {
            handler.fRefusal =
                TooLarge(package, budget, "shared string " + std::to_string(strings.size() + 1) + " of its part " + part);
            return;
        }
        strings.push_back(TBWorkbookReader::DecodeEscapes(current));
    };
    handler.fText = [&](std::string_view text) {
        if (inText) current.append(text);
    };
    return package.Parse(part, handler, limit, error);
}

// What each cell style (the sheet's "s" attribute) shows its number as.
struct Styles {
    std::vector<TBWorkbookReader::DateKind> fKinds;
    bool f1904 = false;

    TBWorkbookReader::DateKind KindOf(const std::string& style) const
    {
        if (style.empty()) return TBWorkbookReader::DateKind::kNone;
        char* end = nullptr;
        const unsigned long index = std::strtoul(style.c_str(), &end, 10);
        if (*end || index >= fKinds.size()) return TBWorkbookReader::DateKind::kNone;
        return fKinds[index];
    }
};

// The cell styles of the styles part: the number format of each, and the codes of the formats
// the workbook defines.
bool ReadStyles(const Package& package, const std::string& part, Styles& styles, Budget& budget, std::uint64_t limit,
                std::string& error)
{
    std::vector<std::pair<int, std::string>> codes;
    std::vector<int> formats;
    bool inCellStyles = false;
    PartHandler handler;
    handler.fStart = [&](std::string_view name, const XML_Char** attributes) {
        if (name == "cellXfs") inCellStyles = true;
        if (name == "numFmt") {
            std::string code = Attribute(attributes, "formatCode");
            if (!budget.TakeString(code.size() + sizeof(int))) {
                handler.fRefusal = TooLarge(package, budget, "number format " + std::to_string(codes.size() + 1) +
                                                                 " of its part " + part);
                return;
            }
            codes.emplace_back(std::atoi(Attribute(attributes, "numFmtId").c_str()), std::move(code));
        }
        if (name == "xf" && inCellStyles) {
            if (!budget.Take(sizeof(int) + sizeof(TBWorkbookReader::DateKind))) {
                handler.fRefusal = TooLarge(package, budget, "cell style " + std::to_string(formats.size() + 1) +
                                                                 " of its part " + part);
                return;
            }
            formats.push_back(std::atoi(Attribute(attributes, "numFmtId").c_str()));
        }
    };
    handler.fEnd = [&](std::string_view name) {
        if (name == "cellXfs") inCellStyles = false;
    };
    if (!package.Parse(part, handler, limit, error)) return false;
    std::sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    styles.fKinds.reserve(formats.size());
    for (const int format : formats) {
        const auto found = std::lower_bound(codes.begin(), codes.end(), format,
                                            [](const auto& entry, int id) { return entry.first < id; });
        const bool own = found != codes.end() && found->first == format;
        styles.fKinds.push_back(TBWorkbookReader::DateKindOfFormat(format, own ? found->second : std::string()));
    }
    return true;
}

// A column index from 0 as its letters ("A", "AA", "XFD").
std::string ColumnName(int column)
{
    std::string letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

bool ReadSheetPart(const Package& package, const std::string& part, const std::vector<std::string>& strings,
               const Styles& styles, TBWorkbookReader::Sheet& sheet, Budget& budget, std::uint64_t limit,
               std::string& error)
{
    TBWorkbookReader::Rows& rows = sheet.fRows;
    long row = 0;
    int column = -1;
    std::string type;
    std::string style;
    std::string value;
    std::string inlineText;
    bool inValue = false;
    bool inInline = false;
    int phonetic = 0;
    std::string damage;
    std::string sparse;
    std::uint64_t places = 0;
    std::uint64_t sparseBytes = 0;
    // For each column below the first row: its number cells, and its other cells that hold a digit.
    std::vector<std::pair<size_t, size_t>> kinds;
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
            style = Attribute(attributes, "s");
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
        bool number = false;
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
            const TBWorkbookReader::DateKind kind = styles.KindOf(style);
            if (kind != TBWorkbookReader::DateKind::kNone && !value.empty()) {
                char* end = nullptr;
                const double serial = std::strtod(value.c_str(), &end);
                if (!*end) text = TBWorkbookReader::DateOfSerial(serial, kind, styles.f1904);
            }
            number = text.empty();
            if (number) text = NumberAsShown(value);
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
        // kilobytes: what the cells hold once read is bounded with the rest.
        const size_t newKinds = row > 1 && width > kinds.size() ? width - kinds.size() : 0;
        if (!budget.Take(textBytes + newPlaces * sizeof(std::string) + newRows * sizeof(std::vector<std::string>) +
                         newKinds * sizeof(kinds.front()))) {
            handler.fRefusal = TooLarge(package, budget, "cell " + ColumnName(column) + std::to_string(row) +
                                                             " of its sheet " + part);
            return;
        }
        if (rows.size() < rowCount) rows.resize(rowCount);
        std::vector<std::string>& cells = rows[static_cast<size_t>(row - 1)];
        if (cells.size() < width) cells.resize(width);
        if (row > 1) {
            if (kinds.size() < width) kinds.resize(width);
            const std::string& held = shared ? *shared : text;
            if (number)
                ++kinds[static_cast<size_t>(column)].first;
            else if (held.find_first_of("0123456789") != std::string::npos)
                ++kinds[static_cast<size_t>(column)].second;
        }
        cells[static_cast<size_t>(column)] = shared ? *shared : std::move(text);
    };
    handler.fText = [&](std::string_view text) {
        if (inValue) value.append(text);
        if (inInline) inlineText.append(text);
    };
    if (!package.Parse(part, handler, limit, error)) return false;
    if (!sparse.empty()) {
        error = "The sheet " + part + " of the workbook " + package.File() +
                " spreads its cells too thinly to be read: by cell " + sparse + " its rows would hold " +
                std::to_string(places) + " places for " + std::to_string(sparseBytes) + " bytes of sheet.";
        return false;
    }
    if (!damage.empty()) {
        error = "The sheet " + part + " of the workbook " + package.File() + " has a " + damage + " that cannot be.";
        return false;
    }
    sheet.fNumberColumns.assign(kinds.size(), false);
    for (size_t c = 0; c < kinds.size(); ++c) sheet.fNumberColumns[c] = kinds[c].first > 0 && kinds[c].second == 0;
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

TBWorkbookReader::DateKind TBWorkbookReader::DateKindOfFormat(int builtIn, const std::string& code)
{
    if (code.empty()) {
        // The formats every workbook has without writing them down: dates (with the ones of
        // East Asian locales), times, and one of both; 46 is an elapsed time.
        if ((builtIn >= 14 && builtIn <= 17) || (builtIn >= 27 && builtIn <= 31) || (builtIn >= 34 && builtIn <= 36) ||
            (builtIn >= 50 && builtIn <= 58))
            return DateKind::kDate;
        if ((builtIn >= 18 && builtIn <= 21) || builtIn == 45 || builtIn == 47 || builtIn == 32 || builtIn == 33)
            return DateKind::kTime;
        return builtIn == 22 ? DateKind::kDateTime : DateKind::kNone;
    }
    // The first section decides, its date and time parts read in order, what it writes out as
    // it stands left out (quoted, escaped, padding and fill characters, colours and conditions in
    // brackets). "m" is the minutes after an hour or before seconds, else the month.
    std::string parts;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (c == ';') break;
        if (c == '"') {
            const size_t close = code.find('"', i + 1);
            if (close == std::string::npos) break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const size_t close = code.find(']', i + 1);
            if (close == std::string::npos) break;
            const std::string inside = code.substr(i + 1, close - i - 1);
            // "[h]", "[mm]", "[ss]": a duration, not a time of day.
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string::npos) return DateKind::kNone;
            i = close;
        } else if (c == 'a' && (code.compare(i, 5, "AM/PM") == 0 || code.compare(i, 5, "am/pm") == 0 ||
                                code.compare(i, 3, "A/P") == 0 || code.compare(i, 3, "a/p") == 0)) {
            parts.push_back('h');
            i += code.compare(i, 3, "A/P") == 0 || code.compare(i, 3, "a/p") == 0 ? 2 : 4;
        } else if ((c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's') && (parts.empty() || parts.back() != c ||
                                                                                   std::tolower(code[i - 1]) != c)) {
            parts.push_back(c);
        }
    }
    bool date = false;
    bool time = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const char c = parts[i];
        if (c == 'y' || c == 'd') date = true;
        if (c == 'h' || c == 's') time = true;
        if (c != 'm') continue;
        const bool minutes = (i > 0 && parts[i - 1] == 'h') || (i + 1 < parts.size() && parts[i + 1] == 's');
        (minutes ? time : date) = true;
    }
    if (date && time) return DateKind::kDateTime;
    if (date) return DateKind::kDate;
    return time ? DateKind::kTime : DateKind::kNone;
}

std::string TBWorkbookReader::DateOfSerial(double serial, DateKind kind, bool date1904)
{
    // The last day either date system has, 9999-12-31.
    constexpr double kLastDay = 2958466.0;
    if (kind == DateKind::kNone || !std::isfinite(serial) || serial < 0 || serial >= kLastDay) return std::string();
    const long long seconds = std::llround(serial * 86400.0);
    long long days = seconds / 86400;
    const long long ofDay = seconds % 86400;
    char clock[64];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", ofDay / 3600, ofDay / 60 % 60, ofDay % 60);
    if (kind == DateKind::kTime) return clock;
    // Days from 1970-01-01. The 1900 system counts a 29 February 1900 that never was: its day
    // 60 is no day, and the days before it stand one later.
    if (date1904) {
        days -= 24107;
    } else {
        if (days == 60 || days == 0) return std::string();
        days -= days < 60 ? 25568 : 25569;
    }
    // Howard Hinnant's days-to-civil.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char date[64];
    std::snprintf(date, sizeof date, "%04lld-%02lld-%02lld", year, month, day);
    return kind == DateKind::kDate ? std::string(date) : std::string(date) + "T" + clock;
}

bool TBWorkbookReader::ReadFirstSheet(const std::filesystem::path& file, Rows& rows, std::string& error,
                                      std::uint64_t partLimit)
{
    return ReadNamedSheet(file, std::string(), rows, error, partLimit);
}

bool TBWorkbookReader::ReadNamedSheet(const std::filesystem::path& file, const std::string& sheetName, Rows& rows,
                                      std::string& error, std::uint64_t partLimit)
{
    Sheet sheet;
    Bounds bounds;
    bounds.fPart = partLimit;
    const bool read = ReadSheet(file, sheetName, sheet, error, bounds);
    rows = std::move(sheet.fRows);
    return read;
}

bool TBWorkbookReader::ReadSheet(const std::filesystem::path& file, const std::string& sheetName, Sheet& read,
                                 std::string& error, const Bounds& bounds)
{
    read = Sheet();
    const std::uint64_t partLimit = bounds.fPart;
    Budget budget(bounds.fBuilt);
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
            if (name != "Relationship") return;
            std::string type = Attribute(attributes, "Type");
            std::string target = ResolveTarget(std::string(), Attribute(attributes, "Target"));
            if (!budget.Take(2 * sizeof(std::string) + type.size() + target.size())) {
                handler.fRefusal = TooLarge(package, budget,
                                            "relationship " + std::to_string(packageRels.fByType.size() + 1) +
                                                " of its part _rels/.rels");
                return;
            }
            packageRels.fByType.emplace_back(std::move(type), std::move(target));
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
    Styles styles;
    PartHandler sheets;
    sheets.fStart = [&](std::string_view name, const XML_Char** attributes) {
        if (name == "workbookPr") {
            const std::string system = Attribute(attributes, "date1904");
            styles.f1904 = system == "1" || system == "true";
        }
        if (name != "sheet" || seen) return;
        std::string named = Attribute(attributes, "name");
        if (!sheetName.empty() && named != sheetName) {
            if (!budget.TakeString(named.size())) {
                sheets.fRefusal = TooLarge(package, budget, "sheet " + std::to_string(names.size() + 1) + " of its part " + workbook);
                return;
            }
            names.push_back(std::move(named));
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
    names = std::vector<std::string>();
    Relationships relationships;
    if (!ReadRelationships(package, workbook, relationships, budget, partLimit, error)) return false;
    const std::string sheet = relationships.Target(chosenSheet);
    if (sheet.empty()) {
        error = "The workbook " + file.string() + " does not say where its " +
                (sheetName.empty() ? std::string("first sheet") : "sheet \"" + sheetName + "\"") + " is.";
        return false;
    }
    const std::string stylesPart = relationships.TargetOfType("/styles");
    if (!stylesPart.empty() && package.Has(stylesPart) &&
        !ReadStyles(package, stylesPart, styles, budget, partLimit, error))
        return false;
    std::vector<std::string> strings;
    const std::string shared = relationships.TargetOfType("/sharedStrings");
    if (!shared.empty() && package.Has(shared) &&
        !ReadSharedStrings(package, shared, strings, budget, partLimit, error))
        return false;
    return ReadSheetPart(package, sheet, strings, styles, read, budget, partLimit, error);
}
