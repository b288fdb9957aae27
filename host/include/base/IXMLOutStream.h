#pragma once
// The host's XML writer. Callers hand it pieces of a document; the stream owns the layout
// (line ends, indentation by level), the character encoding and the escaping, so that
// every file it writes is well formed and the same input gives the same bytes.
//
// Two ways of writing may be mixed:
//  - the element calls (StartElement, Attribute, Text, EndElement) keep the tag stack
//    themselves and close a start tag with ">" or "/>" as needed;
//  - the piece calls (Write, WriteAttributeName, WriteAttributeValue, IndentLevel)
//    pass markup as given and escape only what is marked as text.
// Layout: a line end is "\n". A piece that starts a line is preceded by one tab per
// indent level, unless it is written as inline text. Text is escaped with "&amp;",
// "&lt;", "&gt;" (so "]]>" never appears in it) and, in attribute values, "&quot;" and
// numeric references for tab, line feed and carriage return, which a reader would
// otherwise fold into spaces. Characters XML 1.0 cannot carry at all (control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF, unpaired
// surrogates) become U+FFFD. Markup written inside a CDATA section that would end it
// early ("]]>") is split over two sections.
//
// The creator holds the first reference. Close() finishes the output and answers
// whether every byte reached its target; a file is replaced only by a complete document.

#include "base/BaseTypes.h"

class WideString;

class IXMLOutStream {
public:
    enum Encoding {
        kUTF8 = 0,   // no byte-order mark
        kUTF16 = 1,  // big-endian with the byte-order mark FE FF
    };

    virtual ~IXMLOutStream() = default;
    virtual void AddRef() const = 0;
    virtual void Release() const = 0;

    // `<?xml version="..." encoding="UTF-8|UTF-16" standalone="yes|no"?>` and a line end.
    virtual void DocHeader(const WideString& version, bool16 standalone) = 0;

    // Element calls. StartElement writes "<name" (after closing a start tag still open);
    // Attribute adds ` name="value"` to the open start tag (ignored when none is open);
    // Text writes escaped character data; EndElement closes the innermost element with
    // "/>" when nothing was written into it, else with "</name>".
    virtual void StartElement(const WideString& name) = 0;
    virtual void Attribute(const WideString& name, const WideString& value) = 0;
    virtual void Text(const WideString& text, bool16 lineEndAfter) = 0;
    virtual void EndElement(bool16 lineEndAfter) = 0;

    // Piece calls. `escape` marks character data (escaped) against markup (as given);
    // `inlineText` keeps a piece that starts a line from being indented. Only the stream's
    // own line ends (the lineEndAfter flags, the header) start a line: text that ends in a
    // line feed does not, so indentation never leaks into an element's content. Write
    // closes a start tag left open by StartElement; the attribute pieces do not.
    // A CDATA section is written as markup ending in "<![CDATA[", then its content as
    // markup pieces (the first piece after the marker is content whatever it holds), then
    // markup starting with "]]>". Any other call ends a section left open.
    virtual void Write(const WideString& text, bool16 lineEndAfter, bool16 escape, bool16 inlineText) = 0;
    // The attribute's name as given, and its value in double quotes, escaped.
    virtual void WriteAttributeName(const WideString& name, bool16 lineEndAfter) = 0;
    virtual void WriteAttributeValue(const WideString& value, bool16 lineEndAfter) = 0;
    // Raises (kTrue) or lowers (kFalse) the indent level; it never goes below 0.
    virtual void IndentLevel(bool16 raise) = 0;
    virtual int32 GetIndentLevel() const = 0;

    // Ends the elements still open through the element calls, flushes and lets go of the
    // target: a file is replaced by what was written only when every write succeeded
    // (until then the old file stays as it was); a caller's IPMStream is flushed, not closed.
    // kSuccess when everything was written; later writes are ignored.
    virtual ErrorCode Close() = 0;
    // kSuccess while every write so far reached the target.
    virtual ErrorCode GetError() const = 0;
};
