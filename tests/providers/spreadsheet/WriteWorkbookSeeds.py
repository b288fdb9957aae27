#!/usr/bin/python3
# Writes the workbook reader's fuzz seeds into corpus/TBWorkbookReaderFuzz beside this file:
# a workbook openpyxl saves, and the hand-made parts of the reader's tests (inline, rich and
# shared strings, formulas, sparse cells, escapes, a relative and an absolute sheet target),
# deflated as the tests zip them and stored, so that a mutation reaches the XML itself.
# small.xlsx there is one the spreadsheet provider wrote. Run by hand; the seeds are committed.
import io, os, sys, zipfile

import openpyxl

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "TBWorkbookReaderFuzz")
main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

parts = {
    "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
    "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    f'<Relationship Id="rId1" Type="{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
    "xl/workbook.xml": f'<?xml version="1.0" encoding="UTF-8"?>\n<workbook xmlns="{main}" xmlns:r="{rel}">'
    '<sheets><sheet name="First" sheetId="1" r:id="rId7"/><sheet name="Second" sheetId="2" r:id="rId8"/>'
    '</sheets></workbook>',
    "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    f'<Relationship Id="rId8" Type="{rel}/worksheet" Target="worksheets/sheet2.xml"/>'
    f'<Relationship Id="rId7" Type="{rel}/worksheet" Target="/xl/worksheets/sheet1.xml"/>'
    f'<Relationship Id="rId9" Type="{rel}/sharedStrings" Target="../xl/sharedStrings.xml"/></Relationships>',
    "xl/sharedStrings.xml": f"<sst xmlns='{main}'><si><t>plain</t></si>"
    "<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r><rPh><t>ignored</t></rPh></si>"
    "<si><t>under_x005F_x0041_score_x000D__x00e9_</t></si></sst>",
    "xl/worksheets/sheet1.xml": f'<?xml version="1.0" encoding="UTF-8"?>\n<x:worksheet xmlns:x="{main}">'
    "<x:sheetData>"
    "<x:row r='2'><x:c r='B2' t='s'><x:v>0</x:v></x:c><x:c r='D2' t='s'><x:v>1</x:v></x:c></x:row>"
    "<x:row><x:c t='s'><x:v>2</x:v></x:c><x:c t='str'><x:f>A1</x:f><x:v>formula</x:v></x:c>"
    "<x:c t='b'><x:v>0</x:v></x:c><x:c t='e'><x:v>#N/A</x:v></x:c><x:c><x:v>-0.25</x:v></x:c></x:row>"
    "<x:row r='5'><x:c r='aa5' t='inlineStr'><x:is><x:r><x:t>in</x:t></x:r><x:r><x:t>line</x:t></x:r>"
    "</x:is></x:c><x:c r='A5'/></x:row></x:sheetData></x:worksheet>",
    "xl/worksheets/sheet2.xml": f'<worksheet xmlns="{main}"><sheetData><row r="1"><c r="A1" t="inlineStr">'
    "<is><t>second</t></is></c></row></sheetData></worksheet>",
}


def package(name, members, method):
    with zipfile.ZipFile(os.path.join(here, name), "w", method) as z:
        for part, text in members.items():
            z.writestr(zipfile.ZipInfo(part, (2026, 1, 1, 0, 0, 0)), text, compress_type=method)


os.makedirs(here, exist_ok=True)
package("parts-deflated.xlsx", parts, zipfile.ZIP_DEFLATED)
package("parts-stored.xlsx", parts, zipfile.ZIP_STORED)
package("entities-stored.xlsx", {"_rels/.rels": parts["_rels/.rels"],
                                 "xl/workbook.xml": "<!DOCTYPE w [<!ENTITY a 'aaaa'>]><workbook>&a;</workbook>"},
        zipfile.ZIP_STORED)

book = openpyxl.Workbook()
sheet = book.active
sheet.append(["Name", "Price", "Stock"])
sheet.append(["Bolt \u00e9", 1.5, True])
sheet["E4"] = "far"
sheet["B3"] = 7
book.create_sheet("Other")["A1"] = "not this"
book.save(os.path.join(here, "openpyxl.xlsx"))
