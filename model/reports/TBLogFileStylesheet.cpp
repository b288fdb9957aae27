// TBLogFile's stylesheets: the XSLT beside every report written into the workspace, which
// turns the report into an HTML page with one table, a row per named collection and per
// entry; and the second one, which also breaks values into lines.

#include "TBLogFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>

namespace {

// Written after the XML declaration and the mark line: the report stylesheet, and the
// second one, whose cells break their values at every "_BR_" and which marks errors. The
// two share all else, so their text is pieced together from what they share.
constexpr std::string_view kStylesheetHead =
    R"XSLT(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/">
<html>
<head>
<meta charset="UTF-8"/>
<style type="text/css">
table,td {
    border: 1px solid #CCC;
    border-collapse: collapse;
    font: small/0.9 Tahoma, "Bitstream Vera Sans", Verdana, Helvetica, sans-serif;
}
table {
    border: none;
    border: 1px solid #CCC;
}
thead th,
tbody th {
    background: #DDD repeat-x;
    color: #666;
    padding: 2px 2px;
    border-left: 1px solid #CCC;
}
tbody th {
    background: #fafafb;
    border-top: 1px solid #CCC;
    text-align: left;
    font-weight: normal;
}
tbody tr td {
    padding: 5px 10px;
    color: #666;
}
tbody tr:hover {
    background: #FFF repeat;
}
tbody tr:hover td {
    color: #454545;
}
tfoot td,
tfoot th {
    border-left: none;
    border-top: 1px solid #CCC;
    padding: 4px;
    background: #FFF repeat;
    color: #666;
}
caption {
    text-align: left;
    font-size: 120%;
    padding: 10px 0;
    color: #666;
}
table a:link,
table a:visited {
    color: #666;
}
table a:hover {
    color: #000;
    text-decoration: none;
}
table a:active {
    color: #003366;
}
p.special {
    color: green;
    border: solid red;
}
td.uptodate {
    background-color: #ccffcc;
}
td.outofdate {
    background-color: #ffbbbb;
}
)XSLT";

constexpr std::string_view kStylesheetErrorStyle =
    R"XSLT(td.error {
    background-color: #ffbbbb;
}
)XSLT";

constexpr std::string_view kStylesheetTableOpen =
    R"XSLT(</style>
</head>
<body>
<table border="1" width="100%">
<caption>
<xsl:value-of select="tabrova/@title"/>,
    <xsl:value-of select="tabrova/@datetime"/>,
    <xsl:value-of select="tabrova/@version"/>
</caption>
<thead>
<tr>
<xsl:for-each select="//entry[@index=1]">
<xsl:for-each select="keyvalue">
<th scope="col"><xsl:value-of select="@key"/></th>
</xsl:for-each>
</xsl:for-each>
</tr>
</thead>
<xsl:for-each select="//logentries">
<xsl:if test="@name[not(.='')]">
<tr><td colspan="999" bgcolor="#EEE"><b><xsl:value-of select="@name"/></b></td></tr>
</xsl:if>
<xsl:for-each select="entry">
<tr>
<xsl:for-each select="keyvalue">
<td class="{@docstate}">)XSLT";

constexpr std::string_view kStylesheetPlainCell =
    R"XSLT(<xsl:value-of select="@value"/></td>
)XSLT";

constexpr std::string_view kStylesheetSplitCell =
    R"XSLT(<xsl:call-template name="split-text">
<xsl:with-param name="text" select="@value"/>
<xsl:with-param name="split_at" select="'_BR_'"/>
</xsl:call-template></td>
)XSLT";

constexpr std::string_view kStylesheetTableClose =
    R"XSLT(</xsl:for-each>
</tr>
</xsl:for-each>
</xsl:for-each>
</table>
</body>
</html>
</xsl:template>
)XSLT";

constexpr std::string_view kStylesheetSplitTemplate =
    R"XSLT(<xsl:template name="split-text">
<xsl:param name="text"/>
<xsl:param name="split_at"/>
<xsl:choose>
<xsl:when test="string-length($text) = 0 or string-length($split_at) = 0">
<xsl:value-of select="$text"/>
</xsl:when>
<xsl:when test="contains($text, $split_at)">
<xsl:value-of select="substring-before($text, $split_at)"/>
<br/>
<xsl:call-template name="split-text">
<xsl:with-param name="text" select="substring-after($text, $split_at)"/>
<xsl:with-param name="split_at" select="$split_at"/>
</xsl:call-template>
</xsl:when>
<xsl:otherwise>
<xsl:value-of select="$text"/>
</xsl:otherwise>
</xsl:choose>
</xsl:template>
)XSLT";

constexpr std::string_view kStylesheetEnd = "</xsl:stylesheet>\n";

std::string StylesheetBody(bool splitsValues)
{
    std::string body(kStylesheetHead);
    if (splitsValues) body += kStylesheetErrorStyle;
    body += kStylesheetTableOpen;
    body += splitsValues ? kStylesheetSplitCell : kStylesheetPlainCell;
    body += kStylesheetTableClose;
    if (splitsValues) body += kStylesheetSplitTemplate;
    body += kStylesheetEnd;
    return body;
}

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

uint32_t Checksum(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string MarkLine(uint32_t checksum)
{
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", checksum);
    return std::string("<!-- The report stylesheet of Tabrova Zodi, checksum ") + hex +
           ". Edit it freely: an edited copy is never replaced. -->\n";
}

// Ours when the mark line's checksum still fits the text below it; an edit anywhere after
// the mark (or of the mark itself) makes the file the user's.
bool IsUneditedCopyOfOurs(const std::string& text)
{
    static const std::regex mark(
        R"(^<\?xml[^\n]*\n<!-- The report stylesheet of Tabrova Zodi, checksum ([0-9a-f]{8})\. [^\n]*-->\n)");
    std::smatch found;
    if (!std::regex_search(text, found, mark)) return false;
    const std::string below = text.substr(found.length(0));
    return std::stoul(found[1].str(), nullptr, 16) == Checksum(below);
}

std::string Marked(const std::string& body)
{
    return kDeclaration + MarkLine(Checksum(body)) + body;
}

}  // namespace

std::string TBLogFile::GetStylesheetText()
{
    static const std::string body = StylesheetBody(false);
    return Marked(body);
}

std::string TBLogFile::GetStylesheet2Text()
{
    static const std::string body = StylesheetBody(true);
    return Marked(body);
}

bool16 TBLogFile::WriteStylesheet(const IDFile& file, const std::string& ours)
{
    std::error_code failed;
    if (std::filesystem::exists(file.GetPath(), failed)) {
        std::ifstream in(file.GetPath(), std::ios::binary);
        const std::string present((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (present == ours || !IsUneditedCopyOfOurs(present)) return kTrue;
    }
    // Written beside and moved over, so a failed write never leaves half a stylesheet.
    std::filesystem::path scratch = file.GetPath();
    scratch += ".new";
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out << ours;
        if (!out.flush()) {
            std::filesystem::remove(scratch, failed);
            return kFalse;
        }
    }
    std::filesystem::rename(scratch, file.GetPath(), failed);
    if (failed) {
        std::filesystem::remove(scratch, failed);
        return kFalse;
    }
    return kTrue;
}
