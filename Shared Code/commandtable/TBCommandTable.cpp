/*
 * Holds the table of commands and answers questions about it: what a numbered command is, how many
 * parameters a pattern accepts, whether a text contains a call, and what to show in a function
 * list. Rows are reached directly by number, so a row's position and its number must agree, while
 * full scans run until the row whose pattern is null. Finding a command by name goes through a
 * sorted index, built once from the table, that CommandAt searches with NameSortsBefore; the order
 * of the index and that comparison must therefore stay in step. The startup check and the function
 * list walk the table itself, because the flags they need are held only in its rows. Nothing here
 * changes after the index is built.
 */
#include "TBCommandTable.h"

#include "base/UnicodeUtils.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Parameter and example texts that the listing quotes as the users know them; the others
// name each parameter by its kind.
const TBCommandTableEntry gCommandTable[kTBCommandCount + 1] = {
    {kTBBothContexts, 1, 0, 1, "SUBSTR", "FII", 1, "Returns part of a field", "Field name, start index starting at 0, length", "(Description,3,4)"},
    {kTBBothContexts, 1, 0, 1, "LEFTSTR", "FI", 2, "Returns the left part of a field", "Field name, number", "(Description,1)"},
    {kTBBothContexts, 1, 0, 1, "RIGHTSTR", "FI", 3, "Returns the right part of a field", "Field name, number", "(Description,1)"},
    {kTBBothContexts, 1, 0, 1, "FIELDSTR", "C", 4, "Returns the contents of a field", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "FIELDVAL", "C", 5, "Returns the numerical contents of a field. This function will only return a value for numeric fields", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "PARTSTR", "FICI+", 6, "Returns part of a delimited field such as 'a,b,c'", "Field, index (starting at 0), delimiter, count(optional))", "(Description, 1,',')"},
    {kTBBothContexts, 1, 0, 1, "COMPARESTR", "FC*", 7, "Compares the contents of a field with a value and returns a match result", "Field name, value, (optional)result if true, (optional)result if false", "(Availability,'Now','Now Available','Out Of Stock')"},
    {kTBBothContexts, 1, 0, 1, "EAN13", "FC+", 8, "Returns an EAN13 barcode", "Field name, (optional)text...", "(Description,'text')"},
    {kTBBothContexts, 1, 0, 1, "EAN8", "FC+", 9, "Returns an EAN8 barcode", "Field name, (optional)text...", "(Description,'text')"},
    {kTBBothContexts, 1, 0, 1, "LOWER", "F", 10, "Returns the contents of a field in lower case", "Field name", "(Description)"},
    {kTBBothContexts, 1, 0, 1, "UPPER", "F", 11, "Returns the contents of a field in upper case", "Field name", "(Description)"},
    {kTBBothContexts, 1, 0, 1, "IF", "CCCC+", 12, "Evaluate a condition, returning TRUE/FALSE or optional values", "String, operand, value, (optional)value if TRUE, (optional)value if FALSE", "(FIELDSTR(Price), '>', 10, 'Greater than 10', 'Less than equal 10')"},
    {kTBSourceContext, 1, 0, 1, "GROUPLIST", "CCCC+", 13, "Create a series of values in a group. The series can be separated by optional parameters for first,regular and last occurance. The default is comma", "group path, sort field, field to concat, (opt.)first separator, (opt.)regular separator, (opt.)last separator, (opt.)add all, (opt.)add empty values", "('Parent Category:Child Category','Description','Price','-',',', '-')"},
    {kTBSourceContext, 1, 0, 1, "GROUPSUM", "CC", 14, "Returns the total of a given field in a group", "Text, text", "('text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPAVG", "CC", 15, "Returns the average value of a given field in a group", "Text, text", "('text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPMAX", "CC*", 16, "Returns the maximum value of a given field in a group", "Text, text, text...", "('text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPMIN", "CC*", 17, "Returns the minimum value of a given field in a group", "Text, text, text...", "('text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPFIRST", "CCC", 18, "Returns the value of a given field for the first record in a group", "Text, text, text", "('text','text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPLAST", "CCC", 19, "Returns the value of a given field for the last record in a group", "Text, text, text", "('text','text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPRTOTAL", "CCC", 20, "Returns the running total of a given field in a group", "Text, text, text", "('text','text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPSEQUENCE", "CCCC+", 21, "Returns one value from a sequence depending on where the record appears in a group", "Text, text, text, (optional)text...", "('text','text','text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPCOUNTUNIQUE", "CC", 22, "Returns the number of unique instances of a fields content in a group", "Text, text", "('text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPCOUNT", "C+", 23, "Returns the number of records in a group", "(optional)text...", "('text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPSERIES", "CCiiC+", 24, "Populate a group with a numerical series", "Group path delimited by colons, field to sort by, starting integer, increment, (optional)incremement every nth record count", "('Parent Category:Child Category','Price', 1, 10)"},
    {kTBSourceContext, 1, 0, 1, "GROUPONCHANGE", "CCC", 25, "Returns TRUE everytime a field changes, FALSE otherwise", "Text, text, text", "('text','text','text')"},
    {kTBBothContexts, 1, 0, 1, "MUL", "CC", 26, "Multiply one number by another", "Text, text", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "DIV", "CCi+", 27, "Divide one number by another", "number,number, (optional) precision defaults to 7 decimal places. Use -1 to round precision only where its needed", "(FIELDSTR(Price), 0.8)"},
    {kTBBothContexts, 1, 0, 1, "MOD", "CC", 28, "Returns the remainer after a number is divided by a divisor", "Text, text", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "AND", "CC*", 29, "Returns TRUE if all arguments are TRUE; returns FALSE if any argument is FALSE", "Text, text, text...", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "OR", "CC*", 30, "Returns TRUE if any argument is TRUE; returns FALSE if all arguments are FALSE", "Text, text, text...", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "SUM", "C*", 31, "Returns the sum of the arguments", "Text, text...", "('text')"},
    {kTBBothContexts, 1, 0, 1, "MIN", "C*", 32, "Returns the minimum of the arguments", "Text, text...", "('text')"},
    {kTBBothContexts, 1, 0, 1, "MAX", "C*", 33, "Returns the maximum of the arguments", "Text, text...", "('text')"},
    {kTBBothContexts, 1, 0, 1, "AVG", "C*", 34, "Returns the average of the arguments", "Text, text...", "('text')"},
    {kTBBothContexts, 1, 0, 1, "CONCAT", "C*", 35, "Concatenate the given parameters", "Text, text...", "('text')"},
    {kTBBothContexts, 1, 0, 1, "LITERAL", "C", 36, "Returns the contents of the given parameter.  This function is useful for passing a string literal to a command that expects a field name", "Text", "('text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPISFIRST", "CCI+", 37, "Returns TRUE for a record in the first n positions of a group", "Text, text, (optional)number...", "('text','text',1)"},
    {kTBSourceContext, 1, 0, 1, "GROUPISLAST", "CCI+", 38, "Returns TRUE for a record in the last n positions of a group", "Text, text, (optional)number...", "('text','text',1)"},
    {kTBBothContexts, 1, 0, 1, "REGEX", "CCC", 39, "Search and replace the given string using a regular expression", "Text, text, text", "('text','text','text')"},
    {kTBBothContexts, 1, 0, 1, "STRIPWHITESPACE", "CC+", 40, "Remove whitespace from a string", "The string, (optional)TRUE to remove all whitespace, FALSE to remove just at the start and end.  Defaults to FALSE", "(FIELDSTR(Image Name), TRUE)"},
    {kTBSourceContext, 1, 0, 1, "GROUPCROSSTABLEHEAD", "CCCI", 41, "Returns cross table column heading", "Text, text, text, number", "('text','text','text',1)"},
    {kTBSourceContext, 1, 0, 1, "GROUPCROSSTABLEVALUE", "CCCCC+", 42, "Returns cross table cell content", "Text, text, text, text, (optional)text...", "('text','text','text','text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPSERIESONFIELDCHANGE", "CCCiiC+", 43, "Populate a group with a numerical series that increments each time a given field changes value", "Text, text, text, number, number, (optional)text...", "('text','text','text',1,1,'text')"},
    {kTBBothContexts, 1, 0, 1, "TITLECASE", "FC+", 44, "Returns the contents of a field in title case", "Field name, (optional)text...", "(Description,'text')"},
    {kTBBothContexts, 1, 0, 1, "SENTENCECASE", "F", 45, "Returns the contents of a field in sentence case", "Field name", "(Description)"},
    {kTBBothContexts, 1, 0, 1, "CONTAINSANY", "CC*", 46, "Returns TRUE if the first parameter contains any of the subsequent parameters", "Text, text, text...", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "CONTAINSALL", "CC*", 47, "Returns TRUE if the first parameter contains all of the subsequent parameters", "Text, text, text...", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "COUNTOF", "CC", 48, "Counts the number of instances of one string inside of another.", "Text, text", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "GETBARCODEGLYPHS", "C", 49, "Returns the glyphs to use from the specified barcode font", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "INDEXOF", "CCI+", 50, "Find the character index of one string within another, starting at the specified text index. ", "String to search within, string to search for, index to start from (default 0)", "(FIELDSTR(Description),'A')"},
    {kTBBothContexts, 1, 0, 1, "LENGTH", "C", 51, "Returns the number of characters in the given field.", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "LASTINDEXOF", "CCI+", 52, "Find the character index of one string within another - working backwards through the string - starting at the specified text index. ", "String to search within, string to search for, index to start from (defaults to the end of the string)", "(FIELDSTR(Description),'A')"},
    {kTBBothContexts, 1, 0, 1, "CHAR", "C", 53, "Converts a number to the corresponding character. Hexadecimal values can be specified but must be prefixed with %", "Numeric value of character", "(128), CHAR(%80)"},
    {kTBBothContexts, 1, 1, 1, "XREFFIELD", "CCC*", 54, "Returns the value of a field from another record. Returns the first instance found", "Field to search, field content to search for, field contents to return, (optional)data source to search", "('PartNo',FIELDSTR('XRefPartNo'),'Page')"},
    {kTBSourceContext, 1, 0, 1, "GROUPXREFFIELD", "CCCCCC+", 55, "Returns the value of a field from another record in a group", "Text, text, text, text, text, (optional)text...", "('text','text','text','text','text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPNUMBERSEQUENCE", "CC", 56, "Given a list of page numbers, create a list of page number ranges. ", "Text, text", "('text','text')"},
    {kTBSourceContext, 1, 0, 1, "GETNTHPOPULATEDPARAM", "IC*", 57, "Given any number of parameters, returns the n'th non-empty parameter (starting from zero)", "field index, parameter...", "(0,FIELDSTR('Small_Price'),FIELDSTR('Medium_Price'),FIELDSTR('Large_Price'))"},
    {kTBBothContexts, 1, 0, 1, "UPC", "FC+", 58, "Returns a UPC barcode.", "Field name, (optional)text...", "(Description,'text')"},
    {kTBSourceContext, 0, 0, 1, "SUPERGROUP", "CCI", 59, "", "", ""},
    {kTBBothContexts, 1, 0, 1, "SUB", "C*", 60, "Returns the value or the secondary arguments subtracted from the first", "Text, text...", "('text')"},
    {kTBBothContexts, 1, 0, 1, "REMOVEBLANKLINES", "C", 61, "Removes blanks lines from a given string. Only lines ending with a hard return are removed. Formattings tags are ignored", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "DECTOFRAC", "C*", 62, "Converts a decimal value to a fraction", "decimal value, (optional)add HTML tags to format fractional part", "(0.5, TRUE)"},
    {kTBBothContexts, 1, 0, 1, "DOESIMAGEEXIST", "C", 63, "Returns TRUE if an image exists as defined by the given field", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 0, "SNIPPETDEPTH", "C*", 64, "Returns the depth in POINTS of a snippet when populated in a temporary document", "Text, text...", "('text')"},
    {kTBBothContexts, 1, 0, 0, "SNIPPETDIMENSIONS", "C*", 65, "Returns the width and height in POINTS of a snippet when populated in a temporary document", "Text, text...", "('text')"},
    {kTBSourceContext, 1, 0, 0, "GROUPSNIPPETWIDTH", "CCC*", 66, "Returns the width of a snippet when rendered with records in a group", "Text, text, text, text...", "('text','text','text')"},
    {kTBSourceContext, 1, 0, 0, "GROUPSNIPPETDEPTH", "CCC*", 67, "Returns the depth of a snippet when rendered with records in a group", "Text, text, text, text...", "('text','text','text')"},
    {kTBSourceContext, 1, 0, 0, "GROUPSNIPPETDIMENSIONS", "CCC*", 68, "Returns the width and height when rendered with records in a group", "Text, text, text, text...", "('text','text','text')"},
    {kTBSourceContext, 1, 0, 1, "GOOGLEQRCODEURL", "IIC", 69, "Generates a Google Charts URL to create a QRCode with the given content", "Number, number, text", "(1,1,'text')"},
    {kTBBothContexts, 1, 0, 1, "URLENCODE", "C", 70, "URL-encodes the given string", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "URLDECODE", "C", 71, "URL-decodes the given string", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "NOT", "C", 72, "Performs a logical 'NOT' operation on the given parameter.  Passing TRUE will return FALSE; FALSE will return TRUE", "Text", "('text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPCREATEPAGINATIONGROUPINGS", "CCCCC+", 73, "Used to create groupings by a specified size, usually a page size", "Text, text, text, text, (optional)text...", "('text','text','text','text','text')"},
    {kTBBothContexts, 1, 0, 0, "CALLSCRIPT", "C", 74, "Call ExtendScript in the 'Scripts' data source folder and retrieve a result. The script can refer to record data as myRecord[\"fieldname\"]", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "CODE128", "C", 75, "Converts the given string to the glyphs required to output a Code 128 barcode using the Code128bWin/Code128bWinLarge font", "Text", "('text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPINDEX", "CC*", 76, "Creates an index based on the given field names", "Text, text, text...", "('text','text')"},
    {kTBSourceContext, 0, 0, 1, "GROUPLABEL", "CCCC+", 77, "Create a series of values in a group. The series can be separated by optional parameters for first,regular and last occurance. The default is comma", "", ""},
    {kTBBothContexts, 1, 0, 0, "SNIPPETWIDTH", "C*", 78, "Returns the width in POINTS of a snippet when populated in a temporary document", "Text, text...", "('text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPCOLLATEPAGES", "CCCCCCC", 79, "Creates a field which can be used to group all records that fit a page", "Text, text, text, text, text, text, text", "('text','text','text','text','text','text','text')"},
    {kTBBothContexts, 0, 0, 1, "QUENDAR", "C", 80, "", "", ""},
    {kTBSourceContext, 1, 0, 1, "DEPENDSON", "C*", 81, "Creates an explict dependency on another field being up-to-date", "Text, text...", "('text')"},
    {kTBBothContexts, 1, 0, 1, "DISTINCTLIST", "CC*", 82, "Creates a list of unique values", "Separator,  String, String", "(',', FIELDSTR(Field A), FIELDSTR(Field B))"},
    {kTBBothContexts, 1, 0, 1, "I2OF5", "C", 83, "Encodes the given numerical value into barcode font glyphs in the Interleaved 2 of 5 format.", "Text", "('text')"},
    {kTBSourceContext, 1, 0, 1, "SORT", "CCC*", 84, "Sorts the given delimited string into ascending or descending order", "Ascending/Descending,Separator,String", "(TRUE,',','G,F,D,K,A')"},
    {kTBBothContexts, 1, 0, 1, "REMOVEDUPLICATES", "CC*", 85, "Removes duplicate values from the given string", "Separator,String", "(';','A;G;F;D;K;A')"},
    {kTBBothContexts, 1, 0, 1, "RECORDTIMESTAMP", "", 86, "Return a records timestamp", "none", "()"},
    {kTBBothContexts, 1, 0, 1, "EVALUATEXPATH", "CC*", 87, "Evaluate an XPath expression on a fields content, which should contain an XML fragment. Requires the XML data provider.", "Text, text, text...", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "APPLYXSLT", "CC*", 88, "Apply an XSLT template to the contents of a field, which should contain an XML fragment.  Files are referenced from the data sources XSLT folder. Requires the XML Data Provider", "Text, text, text...", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "SQL", "CC", 89, "Execute an SQL statement. Data Sources are virtual tables. Requires the Relational module.", "Statement, Output Format(XML/HTML/HTMLNOHEADER/TEXT/TEXTNOHEADER)", "('SELECT * FROM ''ACCESSORIES'' WHERE ID = 123','HTML')"},
    {kTBBothContexts, 1, 0, 1, "DSSTATUS", "C", 90, "Returns the data source status of the given field", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "URLSTR", "C+", 91, "Retrieves a string from a URL", "(optional)text...", "('text')"},
    // Whether to remove trailing zeros is optional: rounding to a precision alone is the common call.
    {kTBBothContexts, 1, 0, 1, "ROUNDVAL", "CCC+", 92, "Round a given value", "Value, Precision, TRUE/FALSE - Remove trailing zeros)", "(FIELDSTR(Number),2,FALSE)"},
    {kTBBothContexts, 1, 0, 1, "REGEXV1", "CCC", 93, "Search and replace the given string using a regular expression. This uses an older regular expression parser", "Text, text, text", "('text','text','text')"},
    {kTBBothContexts, 1, 0, 1, "LOADFILE", "C", 94, "Load a Unicode encoded file", "Text", "('text')"},
    {kTBSourceContext, 1, 0, 1, "FILLDOWNSTR", "CC", 95, "Takes the contents of a given field and fills down empty values", "Text, text", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "FRACTODEC", "CC", 96, "Turns a fractional value into decimal", "String, Precision", "(FIELDSTR(size),2)"},
    {kTBBothContexts, 0, 0, 1, "QUADGCODES", "CCCCCCC", 97, "", "", ""},
    {kTBSourceContext, 1, 0, 1, "GROUPGETNTHPOPULATEDFIELDNAME", "CIC*", 98, "Get the nth populated field in the given group", "Text, number, text, text...", "('text',1,'text')"},
    {kTBBothContexts, 1, 0, 1, "CASE", "CCC*", 99, "Finds the given key in a list of key/value pairs and returns the matching value", "Text,Key,Value", "(FIELDSTR(value),1,ABC,2,DEF,3,GHI)"},
    {kTBBothContexts, 1, 0, 1, "ENV", "C*", 100, "Returns environment information for the given string key", "Text, text...", "('text')"},
    {kTBBothContexts, 1, 0, 1, "FIELDNAME", "", 101, "Returns the name of the field using this command", "None", "()"},
    {kTBSourceContext, 1, 0, 1, "GROUPSEQUENCEONFIELDCHANGE", "CCCC", 102, "Returns one value from a sequence depending on where the record appears in a group", "Text, text, text, text", "('text','text','text','text')"},
    {kTBBothContexts, 1, 0, 1, "GETSCRATCHDOCUMENTID", "C+", 103, "Returns the ID of a scratch document, for using with SNIPPETDEPTH and SNIPPETWIDTH commands", "(optional)text...", "('text')"},
    {kTBBothContexts, 1, 0, 1, "WORDWRAP", "CIC+", 104, "Word wraps the given string to a specified line length", "String, line length, break character (optional)", "(FIELDSTR('description'),80,^n)"},
    {kTBBothContexts, 0, 0, 1, "DEBUG", "C*", 105, "", "", ""},
    {kTBBothContexts, 1, 0, 1, "RANDOM", "ii", 106, "Creates a random number integer in the specified range", "Minimum value, Maximum value", "(10, 100)"},
    {kTBBothContexts, 1, 0, 1, "HTMLCLEAN", "C", 107, "Cleanup raw HTML using a HTML5 parsing algorithm. Balances start/end tags and adds missing tags", "Text", "('text')"},
    {kTBDocumentContext, 1, 0, 1, "TAGPAGENUMBER", "", 108, "Returns the page number the tag is on, or -1", "None", "()"},
    {kTBDocumentContext, 1, 0, 1, "TAGPAGEX", "", 109, "Returns the X position of the tag in points", "None", "()"},
    {kTBDocumentContext, 1, 0, 1, "TAGPAGEY", "", 110, "Returns the Y position of the tag in points", "None", "()"},
    {kTBDocumentContext, 1, 0, 1, "TAGSPREADX", "", 111, "Returns the X position of the tag on the spread in points", "None", "()"},
    {kTBDocumentContext, 0, 0, 1, "IMAGE", "I", 112, "Returns the Nth Image name from a field with a list of images separated by CR. The field name is implied from the Computed Field the command is used on", "", ""},
    {kTBBothContexts, 1, 0, 1, "HTMLCOLUMNCOUNT", "C", 113, "Returns the maximum number of columns in a HTML table, 0 if one doesn't exist", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "HTMLROWCOUNT", "C", 114, "Returns the maximum number of rows in a HTML table, 0 if one doesn't exist", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "PDFIMPORTPAGE", "I", 115, "Sets the PDF page to import. Can be used in the picture import location to force a specific page to import", "Number", "(1)"},
    {kTBBothContexts, 1, 0, 1, "PDFCROPTO", "C", 116, "Sets the PDF crop option. Can be used in the picture import location", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "PDFTRANSPARENTBACKGROUND", "C", 117, "Sets the PDF transparent background import option on or off. Can be used in the picture import location", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "BASE64ENCODE", "C", 118, "Encodes the specified text as Base 64", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "BASE64DECODE", "C", 119, "Decodes the specified text from Base 64", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "DOCUMENTIMPORTPAGE", "I", 120, "Sets the document page to import. Can be used in the picture import location to force a specific page to import", "Number", "(1)"},
    {kTBBothContexts, 1, 0, 1, "TRUNCATESTR", "CI", 121, "Removes the last N characters from a string", "Number of characters to remove", "(2)"},
    {kTBBothContexts, 1, 0, 1, "FORMATSTRBOOST", "CCC*", 122, "Format a string using boost::format", "format string, pairs of (value, type[integer, string, float] )", "('%.2f-%.2f', '4', float, '3', float)"},
    {kTBDocumentContext, 1, 0, 1, "TAGINSTANCE", "", 123, "The instance number of this tag in the text flow, starting from 1", "None", "()"},
    {kTBBothContexts, 1, 0, 1, "FOLDERSEARCH", "CC*", 124, "Search a given path for a matching file. A number of regular expressions can be supplied. First match is returned.", "Text, text, text...", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "FORMATASTABLE", "CCC*", 125, "Format a delimted value list as a HTML table", "input string, row delimiter, column delimiter, (optional)number of header rows, (optional)output column count, (optional)output colum fill index", "(FIELDSTR(Codes),'^p','~',1,10,1)"},
    {kTBBothContexts, 1, 0, 1, "HTMLENTITYDECODE", "C", 126, "Decode a string with HTML entities", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "UNIQUESTR", "CCC", 127, "Return the unique entries in a given string", "input string, input separator, output separator", "(FIELDSTR(HTML),#,-)"},
    {kTBBothContexts, 1, 0, 1, "FINDFIELDCONTAINING", "C", 128, "Search all fields, returns the name of the first field that matches the given regular expression", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "RESOLVEGROUPING", "CCCCC", 129, "Resolves a parent / child hierarchy into a full path, separated by >>.", "Text, text, text, text, text", "('text','text','text','text','text')"},
    {kTBBothContexts, 1, 0, 1, "REPLACE", "CCC", 130, "Performs a simple search-and-replace operation on the source string.", "Text, text, text", "('text','text','text')"},
    {kTBBothContexts, 1, 1, 1, "LOOKUP", "CCC*", 131, "Searches a field in each record and then returns a value for another field. Handles multiple matches", "search string, search field, return field(s), data source name", "(FIELDSTR(ID), ID, 'Description,Price', accessories.xls)"},
    {kTBDocumentContext, 1, 1, 1, "CELLSTR", "CC", 132, "Returns the text contained in cell relative to the field position", "row index, col index (9999 = last, -1 = link index", "(0,-1)"},
    {kTBDocumentContext, 1, 0, 1, "TAGFRAMEINSTANCE", "", 133, "The instance number of this tag in the text frame, starting from 1", "None", "()"},
    {kTBDocumentContext, 1, 0, 1, "TABLESTR", "CC", 134, "Return a tabular fields cell content", "Text, text", "('text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPGRIDLAYOUTORDER", "CCCC+", 135, "Create a numerical sequence value which enable records to be paginated on a grid", "Text, text, text, (optional)text...", "('text','text','text','text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPSCRIPT", "CCCC+", 136, "Call a LUA based script. A 'recordset' object is passed with the group contents. Should return a table", "Text, text, text, (optional)text...", "('text','text','text','text')"},
    {kTBBothContexts, 1, 0, 1, "TABULARVALUE", "CCC", 137, "Return cell contents from the given tabular field", "Text, text, text", "('text','text','text')"},
    {kTBBothContexts, 1, 0, 1, "FOLDERDEEPSEARCH", "CC*", 138, "Search a given path for a matching file, including sub folders. A number of regular expressions can be supplied. First match is returned.", "Text, text, text...", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "DOESFIELDEXIST", "C", 139, "Returns TRUE if the specified field exists", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "REGEXESCAPE", "C", 140, "Escapes regular expression reserved characters in the provided string", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "IMAGEPATH", "C", 141, "Returns the full path of the image for the given field", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "GROUPTABULARHEADERUNION", "CC", 142, "Takes tables from a group of records and creates tables with a common set of headers", "Text, text", "('text','text')"},
    {kTBBothContexts, 1, 0, 1, "FILESIZE", "C", 143, "Returns the size (in bytes) of the specified file, or -1 if not found.", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "IMAGEASPECT", "C", 144, "Determines the aspect of an image field (Width / Height)", "Text", "('text')"},
    {kTBBothContexts, 0, 0, 1, "SORTSPECIAL", "CCCC*", 145, "", "", ""},
    {kTBBothContexts, 0, 0, 1, "GROUPCREATEPSEUDOVERSION", "CCCCC", 146, "", "", ""},
    {kTBBothContexts, 1, 1, 1, "XREFFIELDLIST", "CCC*", 147, "As XREFFIELD, but this function will return a separated list of results", "Text, text, text, text...", "('text','text','text')"},
    {kTBBothContexts, 1, 1, 1, "CREATERANGES", "CCCCC", 148, "Parse a delimited list, creating ranges of consecutive values", "separator,valid values (in order),single sep, range sep, values", "(',','S,M,L,XL,XXL,XXXL',',','-','S,M,L,XXL,XXXL')"},
    {kTBBothContexts, 0, 0, 1, "GROUPGETNTHPOPULATEDFIELD", "CIC", 149, "", "", ""},
    {kTBBothContexts, 1, 0, 1, "GETFIELDPLACESTATE", "C", 150, "Get the place state of a given field (unknown,ok,error)", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 1, "GETFIELDPLACECOUNT", "C", 151, "Get the place count of a given field", "Text", "('text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPXREFFIELDLIST", "CCC*", 152, "As XREFFIELDLIST, but this function searches within the specified grouping", "Text, text, text, text...", "('text','text','text')"},
    {kTBSourceContext, 1, 0, 1, "PDFPAGECOUNT", "C", 153, "Returns the number of pages in the given PDF", "Text", "('text')"},
    {kTBSourceContext, 1, 0, 1, "GROUPTABULARFIELD", "CCCI+", 154, "Concatenate all tabular felds vertically", "Text, text, text, (optional)number...", "('text','text','text',1)"},
    {kTBBothContexts, 1, 0, 0, "RTF2TXT", "IC", 155, "Convert RTF to text", "Scratch Document ID, Content", "(GETSCRATCHDOCUMENTID(), content)"},
    {kTBDocumentContext, 1, 0, 1, "GETIMAGE", "I", 156, "Returns the Nth Image name from a field with a list of images separated by CR. The field name is implied from the Computed Field the command is used on", "Number", "(1)"},
    {kTBBothContexts, 1, 0, 1, "IMPORTFILE", "C", 157, "Extracts the text content from a given file", "Text", "('text')"},
    {kTBBothContexts, 1, 1, 1, "DOESDATASOURCEEXIST", "C", 158, "Returns TRUE if the specified data source exists", "Text", "('text')"},
    {kTBBothContexts, 1, 1, 1, "FORMATDATE", "CCC", 159, "Reformats the given date string", "Source date string, format, Output date format", "(FIELDSTR(date),'%d.%m.%Y','%m')"},
    {kTBBothContexts, 1, 0, 1, "DOESFILEEXIST", "C*", 160, "Returns TRUE if a file at the given path exists", "Text, text...", "('text')"},
    {kTBBothContexts, 1, 0, 1, "GETPARAMETERVALUE", "C", 161, "Returns the value of the given data source parameter", "Text", "('text')"},
    {kTBBothContexts, 1, 0, 0, "", nullptr, -1, "", "", ""},
};

// These PMString constants are built by constructors during program start, so static initialisers
// in other source files cannot count on them being ready.
const PMString kTBTrue("TRUE");
const PMString kTBFalse("FALSE");
// The section signs are written as escapes, which keeps this source plain ASCII and independent of
// the encoding the file is saved in. The trailing 0 is part of the value, so a comparison has to
// cover the whole string.
const PMString kTBQuickSortGroupPath("\u00a7\u00a7\u00a7TBQUICKSORT\u00a7\u00a7\u00a70");

namespace {

// One searchable name. It is kept in 16-bit units, the form the scanned text has, so a lookup
// compares unit with unit and converts nothing.
struct NameIndexEntry {
    // An owned copy of the row's name, exact in case; a search for "SUM" does not find "sum".
    std::u16string fName;
    // Copied from the row, so a successful search can return the number without going back to the
    // table. Sorting the index loses the row positions, which is why the number has to travel with
    // the name.
    int32 fNumber;
};

// Widens one char to one 16-bit unit without decoding, which is right only for ASCII. The command
// names consist of capitals and digits, so they qualify; a name with a multi-byte character would
// come out as several wrong units. The pointer must not be null, since the length is found by
// looking for the terminating zero.
std::u16string Units(const char* ascii)
{
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Sorted by name in code-point order, so that a name sorts before every longer name it
// begins ("REGEX" before "REGEXESCAPE" before "REGEXV1").
const std::vector<NameIndexEntry>& NameIndex()
{
    // Built by the first call instead of at program start, and the language guarantees that
    // simultaneous first calls build it only once. Later calls get the same vector, so references
    // and iterators into it stay valid while the program runs.
    static const std::vector<NameIndexEntry> index = [] {
        std::vector<NameIndexEntry> entries;
        // The end test is a null pattern, not an empty one: RECORDTIMESTAMP and FIELDNAME take no
        // parameters and have the pattern "", yet the scan must go on past them. Stopping at the
        // null also keeps the end row, with its empty name and number -1, out of the index.
        for (const TBCommandTableEntry* row = gCommandTable; row->fParameterPattern; ++row)
            entries.push_back({Units(row->fName), row->fCommandNumber});
        // The table is in number order, which is no use for a binary search. Comparing the
        // u16string values directly gives plain unit order, the same order NameSortsBefore applies
        // to the letters of a name.
        std::sort(entries.begin(), entries.end(),
                  [](const NameIndexEntry& a, const NameIndexEntry& b) { return a.fName < b.fName; });
        return entries;
    }();
    return index;
}

// The narrow set has just these four characters. A form feed or a vertical tab is not among them,
// so with this set "SUM", a form feed and "(" do not make a call.
bool IsCompilerWhiteSpace(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

// Chooses the set of characters allowed between a name and its "(". CommandAt passes its own flag
// through, so one search serves callers with the wide rule and callers with the narrow one.
bool IsWhiteSpace(char16_t c, bool anyWhiteSpace)
{
    return anyWhiteSpace ? UnicodeUtils::IsWhiteSpace(c) : IsCompilerWhiteSpace(c);
}

// Tells whether a space or comma stands directly before or directly after the given stretch of
// text. One side is enough: in "true/false - remove", "false" has a slash before it but a space
// after it, and so qualifies.
bool NextToSeparator(const std::string& text, size_t start, size_t length)
{
    // The test for start > 0 comes first because start is unsigned: at 0, start - 1 would wrap
    // round to a huge index. A word that opens the text can therefore qualify only by what follows
    // it.
    const bool before = start > 0 && (text[start - 1] == ' ' || text[start - 1] == ',');
    const size_t end = start + length;
    // A word that ends the text has nothing after it, so it depends on the character before it, as
    // in "defaults to false".
    const bool after = end < text.size() && (text[end] == ' ' || text[end] == ',');
    // A text that consists of the word alone has neither neighbour, so it gives false and the word
    // stays in lower case.
    return before || after;
}

// Lower case, with the truth words in capitals where a space or comma touches them.
PMString ListedParameters(const char* parameters)
{
    // Works on a copy; the row keeps its text as written in the table.
    PMString lowered(parameters);
    // Everything goes to lower case first, so the search below needs to look for one spelling
    // only. Abbreviations are lowered as well and are not restored: "add HTML tags" is listed as
    // "add html tags". For ROUNDVAL, "Value, Precision, TRUE/FALSE - Remove trailing zeros)" ends
    // up as "value, precision, TRUE/FALSE - remove trailing zeros)".
    lowered.ToLower();
    // From here on positions are byte offsets in UTF-8. That suits the search, because both words
    // are ASCII and their bytes cannot occur inside a multi-byte character.
    std::string text = lowered.GetUTF8String();
    for (const char* word : {"true", "false"}) {
        const size_t length = std::char_traits<char>::length(word);
        // The step to at + length is in the loop header, so it also runs after the continue below;
        // a word that is left in lower case is passed over and not found again for ever.
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + length)) {
            if (!NextToSeparator(text, at, length)) continue;
            // Overwrites the word in place with the same number of bytes, so the offsets used by
            // the search remain valid. The lambda takes an unsigned char because toupper is
            // undefined for negative values other than EOF.
            std::transform(text.begin() + static_cast<std::ptrdiff_t>(at),
                           text.begin() + static_cast<std::ptrdiff_t>(at + length),
                           text.begin() + static_cast<std::ptrdiff_t>(at),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        }
    }
    return PMString(text);
}

// Decides whether a row appears in a listing. Context 1 leaves out the source-only rows such as
// GROUPLIST, context 0 leaves out the document-only rows such as TAGPAGEX, and any other value
// leaves out neither kind.
bool FitsContext(const TBCommandTableEntry& row, int16 context)
{
    // This comes before the context tests, so an unlisted row stays hidden whatever context is
    // asked for. It affects listings only: GetEntry and CommandAt do not look at this flag.
    if (!row.fListed) return false;
    if (context == 1 && row.fContext == kTBSourceContext) return false;
    if (context == 0 && row.fContext == kTBDocumentContext) return false;
    return true;
}

}  // namespace

// Returns a pointer into the static table, which the caller must not free and which stays valid
// for the whole run. Numbers outside the table give null, so callers have to test the result
// before using it.
const TBCommandTableEntry* TBCommandTable::GetEntry(int32 number)
{
    // Command numbers start at 1. The 0 that CommandAt returns for "no command" can therefore be
    // passed in as it is and gives null, as does the -1 of the end row.
    if (number < 1 || number > kTBCommandCount) return nullptr;
    // Relies on row order: command 1, SUBSTR, is at index 0 and command 161, GETPARAMETERVALUE, at
    // index 160. A row inserted in the middle or moved would make the numbers after it return the
    // wrong command, so a new command belongs directly before the end row, with the next number.
    return &gCommandTable[number - 1];
}

// An unknown number gives an empty string, not an error. Unlisted commands do have names here;
// number 80, for instance, gives QUENDAR.
PMString TBCommandTable::GetCommandName(int32 number)
{
    const TBCommandTableEntry* row = GetEntry(number);
    return row ? PMString(row->fName) : PMString();
}

int16 TBCommandTable::CanExecuteDuringStartup(int32 number)
{
    const TBCommandTableEntry* row = GetEntry(number);
    // A number without a row answers 1, the same as a command that may run, so an unknown number
    // does not hold anything back at startup. A caller that must tell the two apart has to ask
    // GetEntry.
    return row ? row->fCanExecuteDuringStartup : 1;
}

// Reads the least number of parameters from the shape of the pattern alone: each letter stands for
// one parameter, and a final "*" or "+" says how the last letter may repeat. Which letter it is
// makes no difference here.
int32 TBCommandTable::GetMinimumNumberOfParameters(std::string_view pattern)
{
    const auto n = static_cast<int32>(pattern.size());
    // Covers the pattern "", which needs 0 parameters, and single letters such as "C", which need
    // 1. It also means that back() below is never called on an empty view, which would be
    // undefined.
    if (n < 2) return n;
    // With "*" the letter before it is still required once, so only the mark itself is taken off:
    // "CC*" has three characters and needs 2 parameters, and "C*" needs 1.
    if (pattern.back() == '*') return n - 1;
    // With "+" the letter before it may be left out altogether, so the mark and that letter are
    // both taken off: "CCCC+" has five characters and needs 3 parameters, "FC+" needs 1 and "C+"
    // needs 0.
    if (pattern.back() == '+') return n - 2;
    return n;
}

// The counterpart of GetMinimumNumberOfParameters, reading the same two marks. A pattern without a
// mark gives the same number from both, so "FII" means exactly 3 parameters.
int32 TBCommandTable::GetMaximumNumberOfParameters(std::string_view pattern)
{
    const auto n = static_cast<int32>(pattern.size());
    // A pattern shorter than two characters is counted as it stands, as in the minimum, so the two
    // results cannot contradict each other for "" or "C".
    if (n < 2 || (pattern.back() != '*' && pattern.back() != '+')) return n;
    // The largest int32 stands for "no upper limit", and both marks give it: the pattern does not
    // express that only one optional parameter is meant. Adding to this result would overflow, so
    // it should only be compared against.
    return 0x7FFFFFFF;
}

// The ordering behind the binary search in CommandAt. It compares a command name with the whole
// rest of a text, not with a separated word, and treats the name as equal to a text that starts
// with the name and an opening bracket.
bool TBCommandTable::NameSortsBefore(std::u16string_view name, std::u16string_view text)
{
    // Only the part both have is compared unit by unit; min keeps both indexes in range when the
    // text ends in the middle of a name.
    const size_t common = std::min(name.size(), text.size());
    for (size_t i = 0; i < common; ++i) {
        // The first difference decides, in the same unit order the index is sorted by. A different
        // order here would break the search, because lower_bound needs all the names that sort
        // before the text to lie in front of the others.
        if (name[i] < text[i]) return true;
        if (name[i] > text[i]) return false;
    }
    // Reached when the shared part is equal. The loop has something to look at only if the text
    // goes on after the name; if the text is the shorter one, as with "REG" against "REGEX", it is
    // skipped and the last line answers false.
    for (size_t i = common; i < text.size(); ++i) {
        // White space is stepped over so that "SUM (1)" finds SUM just as "SUM(1)" does. The wide
        // set is used here in all cases, and CommandAt then applies the set its caller asked for.
        if (UnicodeUtils::IsWhiteSpace(text[i])) continue;
        // Without this answer the shorter name would sort before the longer text, and the search
        // would step past the very name it wants. For "REGEX(a)" it would land on REGEXESCAPE;
        // with it, REGEX is the first name that does not sort before the text.
        if (text[i] == u'(') return false;
        // Something other than a bracket follows, so the name is at most the beginning of a longer
        // word and the ordinary order applies. In "REGEXESCAPE(a)" the "E" after REGEX ends the
        // loop, REGEX sorts before the text, and the search moves on to the longer name.
        break;
    }
    // A name that the text merely continues sorts before it. Equal lengths give false, so a text
    // that is exactly a command name stops the search at that name, and the missing bracket is
    // then noticed by CommandAt.
    return name.size() < text.size();
}

// Returns the number of the command whose call begins exactly at position, or 0. What stands
// before position is not examined: in "GROUPSUM(x)" position 0 gives GROUPSUM, 14, and position 5
// gives SUM, 31. A caller that wants whole words only has to choose its positions accordingly.
// Names must be in capitals.
int32 TBCommandTable::CommandAt(const std::u16string& text, size_t position, bool anyWhiteSpace, size_t* nameEnd)
{
    // Must come before text[position] is used; a position at or past the end, or an empty text, is
    // simply no command.
    if (position >= text.size()) return 0;
    const char16_t first = text[position];
    // The command names all begin with a capital from A to Z, so most positions in ordinary text
    // are dismissed here without a search. A name that began with a digit or another character
    // would never be found unless this test changed too.
    if (first < u'A' || first > u'Z') return 0;
    // A view into the caller's string, so trying a position copies nothing. It must not outlive
    // the text, and it is used only within this call.
    const std::u16string_view rest(text.data() + position, text.size() - position);
    const std::vector<NameIndexEntry>& index = NameIndex();
    // Finds the first name that does not sort before the rest of the text. With 161 names this
    // takes about eight comparisons, against up to 161 if the table were walked at each position.
    const auto found = std::lower_bound(index.begin(), index.end(), rest, [](const NameIndexEntry& entry, std::u16string_view at) {
        return NameSortsBefore(entry.fName, at);
    });
    // Happens when the names all sort before the text, as for "ZONE(1)", since the last names in
    // the index begin with X. Dereferencing the end iterator would be undefined.
    if (found == index.end()) return 0;
    const std::u16string& name = found->fName;
    // The search gives the nearest name, which need not be a match: for "TOTAL(1)" it stops at
    // TRUNCATESTR. If the text is shorter than the name, compare uses what there is, and the
    // difference in length makes the result nonzero.
    if (rest.compare(0, name.size(), name) != 0) return 0;
    // Measured from the start of the view, not of the text; position is added back only when the
    // result is handed out.
    size_t end = name.size();
    while (end < rest.size() && IsWhiteSpace(rest[end], anyWhiteSpace)) ++end;
    // Checks the bracket again because finding a name does not prove there is one: a text that
    // ends in "SUM" finds SUM too. It is also where the narrow white space rule takes effect,
    // since the skipping above may have stopped at a character that the ordering had accepted.
    if (end >= rest.size() || rest[end] != u'(') return 0;
    // Points directly behind the name, before any white space and before the bracket: for "SUM
    // (1)" at position 0 it is 3. It is written only on success, so after a 0 the caller's
    // variable still has its old value. The pointer may be null when the end is not wanted.
    if (nameEnd) *nameEnd = position + name.size();
    return found->fNumber;
}

// Tries one position after another and stops at the first call it finds. It does no parsing, so a
// call inside quotes counts as well, while a bare name such as "SUM" or lower-case "sum(1)" does
// not.
bool16 TBCommandTable::ContainsEmbeddedFunctions(const PMString& text)
{
    // The shortest call, a name and "(", needs more than two characters.
    const int32 count = text.CharCount();
    if (count <= 2) return kFalse;
    // Runs while at least three characters remain, which is enough for the shortest call, "OR(":
    // with a count of 3, position 0 is tried and position 1 is not.
    for (int32 position = 0; count - position > 2; ++position)
        if (CommandAt(text.Units(), static_cast<size_t>(position), true) != 0) return kTrue;
    return kFalse;
}

// Takes the commands that are barred from startup one by one and looks for their names in the
// text, instead of searching the text position by position. It gives a single yes or no and does
// not say which command was found.
bool16 TBCommandTable::ContainsCommandsThatCantBeExecutedAtStartup(const PMString& text)
{
    if (text.CharCount() <= 2) return kFalse;
    const std::u16string& units = text.Units();
    // Stopping at the null pattern matters here: the end row has an empty name, and an empty
    // string is found at position 0 of any text.
    for (const TBCommandTableEntry* row = gCommandTable; row->fParameterPattern; ++row) {
        // Only the exact value 1 lets a command through; a row with any other value is searched
        // for. It also spares the string search for the commands that are allowed.
        if (row->fCanExecuteDuringStartup == 1) continue;
        // Converted to the same 16-bit units as the text so that find can compare the two
        // directly. The match is exact in case.
        const std::u16string wanted = PMString(row->fName).Units();
        // A plain substring search, so the name is also found inside a longer word: a call of
        // GROUPSNIPPETWIDTH contains the name SNIPPETWIDTH.
        size_t at = units.find(wanted);
        if (at == std::u16string::npos) continue;
        // Moves from the start of the name to just behind it. For the name CALLSCRIPT in
        // "CALLSCRIPT (x)" this goes from 0 to 10, the loop below skips the space, and the bracket
        // is at 11.
        at += wanted.size();
        while (at < units.size() && UnicodeUtils::IsWhiteSpace(units[at])) ++at;
        // The length is tested first because the text may end with the name or with white space
        // after it. A name without a bracket is ordinary text and does not count as a call.
        if (at < units.size() && units[at] == u'(') return kTrue;
    }
    return kFalse;
}

// Fills four lists in which the same index belongs to the same command. The rows are filtered and
// sorted first and only then spread over the lists; sorting the lists separately would tear the
// entries apart.
void TBCommandTable::GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                              StringList& examples, int16 context)
{
    // All four restart, so that they stay parallel when a caller reuses them.
    names.clear();
    descriptions.clear();
    parameters.clear();
    examples.clear();
    // Holds pointers to the rows, so sorting moves pointers and leaves the table in number order,
    // which GetEntry depends on. The pointers stay valid because the table is never destroyed or
    // resized during the run.
    std::vector<const TBCommandTableEntry*> listed;
    for (const TBCommandTableEntry* row = gCommandTable; row->fParameterPattern; ++row)
        if (FitsContext(*row, context)) listed.push_back(row);
    // The display order is whatever PMString's own comparison gives. It is separate from the order
    // of the name index, so changing how the list is sorted does not affect the search for
    // commands.
    std::sort(listed.begin(), listed.end(), [](const TBCommandTableEntry* a, const TBCommandTableEntry* b) {
        return PMString(a->fName) < PMString(b->fName);
    });
    // Each pass adds exactly one entry to each of the four lists. A skip added inside this loop
    // would have to skip all four, or every later index would be out of step.
    for (const TBCommandTableEntry* row : listed) {
        names.push_back(PMString(row->fName));
        descriptions.push_back(PMString(row->fDescription));
        // This is the only one of the four texts that is reworked for display; names, descriptions
        // and examples keep the capitals they have in the table.
        parameters.push_back(ListedParameters(row->fParameters));
        // The table stores examples without the leading name, starting at the bracket, so the name
        // is put in front here: SUBSTR and "(Description,3,4)" give "SUBSTR(Description,3,4)". An
        // example that shows a second call has to spell out that name itself, as CHAR does with
        // "(128), CHAR(%80)".
        PMString example(row->fName);
        example.Append(row->fExample);
        examples.push_back(example);
    }
}
