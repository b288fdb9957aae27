/*
 * Writes XML to a stream, or to a file that is replaced only once the document is complete.
 * Callers can use the calls that track open elements, hand over raw pieces through Write, or mix
 * the two. All output ends in Emit, which encodes it and records failures. Two things are held
 * back: the ">" of a start tag, until it is known whether content follows, and the content of a
 * CDATA section, until the section ends. Close finishes whatever is still open before the file is
 * committed.
 */
#include "base/XMLStreamUtils.h"

#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/UnicodeUtils.h"
#include "base/WideString.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::u16string_view kCDATAStart = u"<![CDATA[";
constexpr std::u16string_view kCDATAEnd = u"]]>";
constexpr char16_t kReplacement = 0xFFFD;

// The gaps matter: surrogates, U+FFFE and U+FFFF are not XML characters, so an unpaired surrogate
// from CodePointAt ends up as U+FFFD.
bool IsXMLChar(UTF32TextChar c)
{
    if (c == 0x9 || c == 0xA || c == 0xD) return true;
    if (c >= 0x20 && c <= 0xD7FF) return true;
    if (c >= 0xE000 && c <= 0xFFFD) return true;
    return c >= 0x10000 && c <= 0x10FFFF;
}

// Calls `emit` with each code point that XML 1.0 can carry (U+FFFD for the others).
template <class Emit>
void ForEachXMLChar(std::u16string_view text, Emit emit)
{
    for (size_t i = 0; i < text.size();) {
        size_t units = 1;
        const UTF32TextChar c = UnicodeUtils::CodePointAt(text, i, &units);
        emit(IsXMLChar(c) ? c : UTF32TextChar(kReplacement));
        i += units;
    }
}

// For text that may carry markup: characters are replaced but nothing is escaped.
std::u16string Sanitised(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    ForEachXMLChar(text, [&out](UTF32TextChar c) { UnicodeUtils::AppendCodePoint(out, c); });
    return out;
}

std::u16string Escaped(std::u16string_view text, bool attribute)
{
    std::u16string out;
    out.reserve(text.size());
    ForEachXMLChar(text, [&out, attribute](UTF32TextChar c) {
        switch (c) {
            case '&':
                out += u"&amp;";
                return;
            case '<':
                out += u"&lt;";
                return;
            // Text may not contain "]]>" outside a CDATA section, so this is escaped too.
            case '>':
                out += u"&gt;";
                return;
            // A reader turns a bare carriage return into a line feed, and in attribute
            // values every line end and tab into a space.
            case '\r':
                out += u"&#13;";
                return;
            default:
                break;
        }
        // Values are written between double quotes, so an apostrophe needs no escape.
        if (attribute) {
            switch (c) {
                case '"':
                    out += u"&quot;";
                    return;
                case '\t':
                    out += u"&#9;";
                    return;
                case '\n':
                    out += u"&#10;";
                    return;
                default:
                    break;
            }
        }
        UnicodeUtils::AppendCodePoint(out, c);
    });
    return out;
}

// Content of a CDATA section, split where it holds the section's end.
std::u16string SplitCDATA(std::u16string_view content)
{
    std::u16string out;
    size_t from = 0;
    for (size_t at = content.find(kCDATAEnd); at != std::u16string_view::npos; at = content.find(kCDATAEnd, from)) {
        out.append(content.substr(from, at - from));
        // Ends one section after "]]" and starts the next with ">", so "a]]>b" reaches a reader as
        // "a]]" followed by ">b", with no end marker inside either section.
        out += u"]]]]><![CDATA[>";
        from = at + kCDATAEnd.size();
    }
    out.append(content.substr(from));
    return out;
}

// The count starts at one, which belongs to the creator. A null fTarget marks a closed stream, on
// which nothing more is written.
class XMLOutStream : public IXMLOutStream {
public:
    XMLOutStream(IPMStream* target, Encoding encoding, bool16 indent)
        : fTarget(target), fEncoding(encoding), fIndent(indent != kFalse)
    {
        // Matched by the Release in Close.
        fTarget->AddRef();
    }
    // Writes into a file through `replacer`, which Close commits.
    XMLOutStream(std::unique_ptr<FileReplacer> replacer, Encoding encoding, bool16 indent)
        : XMLOutStream(replacer->GetStream(), encoding, indent)
    {
        // Moved only after the delegated constructor has taken the stream from it.
        fReplacer = std::move(replacer);
    }
    // Dropping the last reference also finishes and commits the document, but its error is then
    // out of reach; call Close first to learn it.
    ~XMLOutStream() override { Close(); }

    void AddRef() const override { ++fRefCount; }
    void Release() const override
    {
        if (--fRefCount == 0) delete this;
    }

    void DocHeader(const WideString& version, bool16 standalone) override;
    void StartElement(const WideString& name) override;
    void Attribute(const WideString& name, const WideString& value) override;
    void Text(const WideString& text, bool16 lineEndAfter) override;
    void EndElement(bool16 lineEndAfter) override;
    void Write(const WideString& text, bool16 lineEndAfter, bool16 escape, bool16 inlineText) override;
    void WriteAttributeName(const WideString& name, bool16 lineEndAfter) override;
    void WriteAttributeValue(const WideString& value, bool16 lineEndAfter) override;
    void IndentLevel(bool16 raise) override;
    int32 GetIndentLevel() const override { return fLevel; }
    ErrorCode Close() override;
    ErrorCode GetError() const override { return fError; }

private:
    // kOpened means the start marker is out and no piece of content has come yet. An end marker
    // leading the next piece is then content; in kContent it closes the section.
    enum class CDATA { kNone, kOpened, kContent };

    // Indentation first when the piece starts a line.
    void EmitPiece(std::u16string_view text, bool indentable);
    void Indent();
    void Emit(std::u16string_view text);
    void LineEnd(bool16 wanted);
    void WriteMarkup(std::u16string_view text);
    void EndCDATA();
    void CloseStartTag();
    bool Writable() const { return fTarget != nullptr; }

    IPMStream* fTarget;
    Encoding fEncoding;
    bool fIndent;
    std::unique_ptr<FileReplacer> fReplacer;
    // Once set to failure it stays so, which keeps Close from committing.
    ErrorCode fError = kSuccess;
    bool fStarted = false;
    bool fAtLineStart = true;
    // Also moved by callers through IndentLevel, so it can differ from the number of open
    // elements.
    int32 fLevel = 0;
    CDATA fCDATA = CDATA::kNone;
    std::u16string fCDATAContent;
    // Names as given; both tags sanitise them in the same way and therefore match.
    std::vector<std::u16string> fElements;
    // The tag still lacks its ">" or "/>".
    bool fStartTagOpen = false;
    mutable int32 fRefCount = 1;
};

void XMLOutStream::Emit(std::u16string_view text)
{
    if (!Writable() || text.empty()) return;
    std::string bytes;
    // The byte order mark goes out once, ahead of the first text, and announces the high byte
    // first, as written below: U+20AC becomes 20 AC.
    if (!fStarted && fEncoding == kUTF16) bytes += "\xFE\xFF";
    fStarted = true;
    if (fEncoding == kUTF16) {
        for (char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit >> 8));
            bytes.push_back(static_cast<char>(unit & 0xFF));
        }
    } else {
        bytes = UnicodeUtils::UTF16ToUTF8(text);
    }
    const auto count = static_cast<int32>(bytes.size());
    if (fTarget->XferBytes(bytes.data(), count) != count || fTarget->GetStreamState() == IPMStream::kStreamStateFailure)
        fError = kFailure;
    fAtLineStart = false;
}

void XMLOutStream::EmitPiece(std::u16string_view text, bool indentable)
{
    if (text.empty()) return;
    if (indentable) Indent();
    Emit(text);
}

void XMLOutStream::Indent()
{
    // Emit clears fAtLineStart, so a line is indented only once.
    if (fIndent && fAtLineStart && fLevel > 0) Emit(std::u16string(static_cast<size_t>(fLevel), u'\t'));
}

void XMLOutStream::LineEnd(bool16 wanted)
{
    if (!wanted) return;
    Emit(u"\n");
    // Must follow Emit, which clears the flag.
    fAtLineStart = true;
}

void XMLOutStream::EndCDATA()
{
    if (fCDATA == CDATA::kNone) return;
    fCDATA = CDATA::kNone;
    // Done on the joined content, so that a surrogate pair or an end marker spread over two pieces
    // is seen whole.
    Emit(SplitCDATA(Sanitised(fCDATAContent)));
    fCDATAContent.clear();
    Emit(kCDATAEnd);
}

void XMLOutStream::CloseStartTag()
{
    if (!fStartTagOpen) return;
    fStartTagOpen = false;
    Emit(u">");
}

// Markup goes out as given, but the content of a CDATA section is held back until the
// section ends, so that its end marker can be split wherever the content holds one.
void XMLOutStream::WriteMarkup(std::u16string_view text)
{
    // What follows the end marker is handled below as ordinary markup and may open another
    // section.
    if (fCDATA == CDATA::kContent && text.starts_with(kCDATAEnd)) {
        EndCDATA();
        text.remove_prefix(kCDATAEnd.size());
    }
    // An end marker further inside the piece does not close the section; it is held as content and
    // split later.
    if (fCDATA != CDATA::kNone) {
        fCDATAContent.append(text);
        fCDATA = CDATA::kContent;
        return;
    }
    const size_t start = text.find(kCDATAStart);
    if (start == std::u16string_view::npos) {
        Emit(Sanitised(text));
        return;
    }
    // A marker and content in one piece: the last end marker in it closes the section.
    Emit(Sanitised(text.substr(0, start + kCDATAStart.size())));
    std::u16string_view rest = text.substr(start + kCDATAStart.size());
    const size_t end = rest.rfind(kCDATAEnd);
    fCDATA = CDATA::kOpened;
    if (end == std::u16string_view::npos) {
        // With nothing after the start marker the state stays kOpened.
        if (rest.empty()) return;
        fCDATAContent.assign(rest);
        fCDATA = CDATA::kContent;
        return;
    }
    fCDATAContent.assign(rest.substr(0, end));
    EndCDATA();
    Emit(Sanitised(rest.substr(end + kCDATAEnd.size())));
}

void XMLOutStream::DocHeader(const WideString& version, bool16 standalone)
{
    if (!Writable()) return;
    EndCDATA();
    CloseStartTag();
    std::u16string header = u"<?xml version=\"";
    header += Escaped(version.Units(), true);
    header += fEncoding == kUTF16 ? u"\" encoding=\"UTF-16\"" : u"\" encoding=\"UTF-8\"";
    header += standalone ? u" standalone=\"yes\"?>" : u" standalone=\"no\"?>";
    EmitPiece(header, true);
    LineEnd(kTrue);
}

void XMLOutStream::StartElement(const WideString& name)
{
    if (!Writable()) return;
    EndCDATA();
    // A child directly after its parent's start tag gets a line of its own.
    if (fStartTagOpen) {
        CloseStartTag();
        LineEnd(kTrue);
    }
    EmitPiece(u"<" + Sanitised(name.Units()), true);
    fElements.push_back(name.Units());
    fStartTagOpen = true;
    // Raised after the tag is written: the tag stands at its parent's depth, its content one
    // deeper.
    ++fLevel;
}

void XMLOutStream::Attribute(const WideString& name, const WideString& value)
{
    // Once the start tag is closed, an attribute is dropped without an error.
    if (!Writable() || !fStartTagOpen) return;
    Emit(u" " + Sanitised(name.Units()) + u"=\"" + Escaped(value.Units(), true) + u"\"");
}

void XMLOutStream::Text(const WideString& text, bool16 lineEndAfter)
{
    if (!Writable()) return;
    EndCDATA();
    CloseStartTag();
    // Not indented, because the tabs would become part of the text.
    Emit(Escaped(text.Units(), false));
    LineEnd(lineEndAfter);
}

void XMLOutStream::EndElement(bool16 lineEndAfter)
{
    if (!Writable() || fElements.empty()) return;
    EndCDATA();
    // Lowered first, so that the end tag lines up with its start tag.
    IndentLevel(kFalse);
    if (fStartTagOpen) {
        fStartTagOpen = false;
        // Nothing came between start and end, so the short form is used.
        Emit(u"/>");
    } else {
        EmitPiece(u"</" + Sanitised(fElements.back()) + u">", true);
    }
    fElements.pop_back();
    LineEnd(lineEndAfter);
}

// Escaped text ends an open CDATA section, while raw text continues it.
void XMLOutStream::Write(const WideString& text, bool16 lineEndAfter, bool16 escape, bool16 inlineText)
{
    if (!Writable()) return;
    if (escape) EndCDATA();
    if (fCDATA == CDATA::kNone) CloseStartTag();
    // Inside a section, tabs would become content.
    const bool indentable = !inlineText && fCDATA == CDATA::kNone;
    if (escape) {
        EmitPiece(Escaped(text.Units(), false), indentable);
        LineEnd(lineEndAfter);
        return;
    }
    if (indentable && !text.empty()) Indent();
    WriteMarkup(text.Units());
    if (!lineEndAfter) return;
    if (fCDATA != CDATA::kNone) {
        // The line end belongs to the held content; written now, it would come out ahead of it.
        fCDATAContent += u'\n';
        return;
    }
    LineEnd(kTrue);
}

// Writes the bare name; the equals sign and any spacing are up to the caller.
void XMLOutStream::WriteAttributeName(const WideString& name, bool16 lineEndAfter)
{
    if (!Writable()) return;
    EndCDATA();
    EmitPiece(Sanitised(name.Units()), true);
    LineEnd(lineEndAfter);
}

void XMLOutStream::WriteAttributeValue(const WideString& value, bool16 lineEndAfter)
{
    if (!Writable()) return;
    EndCDATA();
    EmitPiece(u"\"" + Escaped(value.Units(), true) + u"\"", true);
    LineEnd(lineEndAfter);
}

void XMLOutStream::IndentLevel(bool16 raise)
{
    if (raise) {
        ++fLevel;
        return;
    }
    // Stops at zero, so lowering more often than raising does no harm.
    if (fLevel > 0) --fLevel;
}

ErrorCode XMLOutStream::Close()
{
    // A second call returns the result of the first.
    if (!Writable()) return fError;
    // The section must end before the end tags go out. Both steps need fTarget: without it
    // EndElement returns before removing a name, and the loop would not finish.
    EndCDATA();
    while (!fElements.empty()) EndElement(kTrue);
    fTarget->Flush();
    // Checked after Flush, which can bring out a failure that the writes did not show.
    if (fTarget->GetStreamState() == IPMStream::kStreamStateFailure) fError = kFailure;
    fTarget->Release();
    fTarget = nullptr;
    if (!fReplacer) return fError;
    // A document that failed half-way must not replace the file.
    if (fError != kSuccess) {
        fReplacer.reset();
        return fError;
    }
    if (fReplacer->Commit() != kSuccess) fError = kFailure;
    fReplacer.reset();
    return fError;
}

}  // namespace

namespace XMLStreamUtils {

IXMLOutStream* CreateXMLOutStream(const IDFile& file, IXMLOutStream::Encoding encoding, bool16 indent)
{
    auto replacer = std::make_unique<FileReplacer>(file);
    // Without a stream to write to there is no object, and the caller gets null.
    if (!replacer->GetStream()) return nullptr;
    return new XMLOutStream(std::move(replacer), encoding, indent);
}

IXMLOutStream* CreateXMLOutStream(IPMStream* target, IXMLOutStream::Encoding encoding, bool16 indent)
{
    // The caller keeps its own reference to the target; the new object adds another.
    if (!target || !target->IsWriting()) return nullptr;
    return new XMLOutStream(target, encoding, indent);
}

}  // namespace XMLStreamUtils
