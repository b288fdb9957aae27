/*
 * Formats query results as XML, HTML or tab-separated text through the two Put overloads, which
 * pass each piece on to the borrowed stream. A caller brackets the result with BeginQuery and
 * EndQuery, calls Headers before the rows, and calls Column in index order between BeginRow and
 * EndRow. Only the XML writer keeps state between calls, namely its element names.
 */
#include "TBSelectWriter.h"

#include "TBStringUtils.h"

#include "base/IXMLOutStream.h"

void SelectWriter::Put(const char* markup, bool16 lineEnd)
{
    // Literal markup goes out unescaped, so its angle brackets stay markup.
    fStream->Write(WideString(markup), lineEnd, kFalse, kTrue);
}

void SelectWriter::Put(const WideString& text, bool16 lineEnd, bool16 escape)
{
    fStream->Write(text, lineEnd, escape, kTrue);
}

void XMLSelectWriter::BeginQuery()
{
    Put("<query>", kTrue);
}

void XMLSelectWriter::EndQuery()
{
    Put("</query>", kTrue);
}

void XMLSelectWriter::Headers(const K2Vector<WideString>& names)
{
    // Nothing is written here: the names are only prepared for the tags that Column puts around
    // each content.
    fElementNames.clear();
    for (const WideString& name : names) {
        PMString element{std::u16string_view(name.Units())};
        TBStringUtils::MakeXMLNodeFriendly(element);
        fElementNames.push_back(element.IsEmpty() ? WideString("_") : WideString(element));
    }
}

void XMLSelectWriter::BeginRow()
{
    Put("<row>", kTrue);
}

void XMLSelectWriter::EndRow()
{
    Put("</row>", kTrue);
}

void XMLSelectWriter::Column(uint32 index, const WideString& content, const K2Vector<WideString>& names)
{
    // Prepares the names when Headers was not called or the column count differs. Only the counts
    // are compared, so another result with as many columns needs its own Headers call first.
    if (fElementNames.size() != names.size()) Headers(names);
    const WideString name = index < static_cast<uint32>(fElementNames.size()) ? fElementNames[index] : WideString("_");
    Put("<", kFalse);
    Put(name, kFalse, kTrue);
    Put(">", kFalse);
    // The rfind from position 0 is a prefix test: content goes in unescaped only if it starts with
    // the XML declaration, and even one leading space gets it escaped.
    Put(content, kFalse, content.Units().rfind(u"<?xml version=", 0) == 0 ? kFalse : kTrue);
    Put("</", kFalse);
    Put(name, kFalse, kTrue);
    Put(">", kTrue);
}

void HTMLSelectWriter::BeginQuery()
{
    Put("<table>", kTrue);
}

void HTMLSelectWriter::EndQuery()
{
    Put("</table>", kFalse);
}

void HTMLSelectWriter::Headers(const K2Vector<WideString>& names)
{
    BeginRow();
    for (const WideString& name : names) {
        Put("<th>", kFalse);
        Put(name, kFalse, kTrue);
        Put("</th>", kTrue);
    }
    EndRow();
}

void HTMLSelectWriter::BeginRow()
{
    Put("<tr>", kTrue);
}

void HTMLSelectWriter::EndRow()
{
    Put("</tr>", kTrue);
}

void HTMLSelectWriter::Column(uint32, const WideString& content, const K2Vector<WideString>&)
{
    Put("<td>", kFalse);
    Put(content, kFalse, kTrue);
    Put("</td>", kTrue);
}

void TEXTSelectWriter::Headers(const K2Vector<WideString>& names)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) Put("\t", kFalse);
        Put(names[i], i + 1 == names.size(), kFalse);
    }
}

void TEXTSelectWriter::Column(uint32 index, const WideString& content, const K2Vector<WideString>& names)
{
    if (index > 0) Put("\t", kFalse);
    // BeginRow and EndRow write nothing in this format, so the last column has to end the line:
    // with three names, index 2 does, since 2 + 1 >= 3. With no names, each column ends its own
    // line.
    Put(content, index + 1 >= static_cast<uint32>(names.size()), kFalse);
}
