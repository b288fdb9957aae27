#!/usr/bin/python3
"""The table model html5lib's parse gives the first table of a file of markup: one line per
cell, "row column rowspan colspan section text", section H for a header cell (TH or in
THEAD), F for a cell in TFOOT, B otherwise. Cells are placed as the HTML table model places
them: each at the first column of its row that no span covers."""
import sys

import html5lib

NS = "{http://www.w3.org/1999/xhtml}"


def span(cell, name):
    try:
        value = int(cell.get(name, "1"))
    except ValueError:
        return 1
    return value if value > 0 else 1


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        document = html5lib.parse(source.read())
    table = document.find(".//" + NS + "table")
    taken = set()
    row = 0
    for group in table:
        section = {"thead": "H", "tfoot": "F"}.get(group.tag[len(NS):], "B")
        for tr in group.findall(NS + "tr"):
            column = 0
            for cell in tr:
                name = cell.tag[len(NS):]
                if name not in ("td", "th"):
                    continue
                while (row, column) in taken:
                    column += 1
                rows, columns = span(cell, "rowspan"), span(cell, "colspan")
                for r in range(row, row + rows):
                    for c in range(column, column + columns):
                        taken.add((r, c))
                kind = "H" if name == "th" and section == "B" else section
                text = "".join(cell.itertext()).strip()
                print(row, column, rows, columns, kind, text)
                column += columns
            row += 1


main()
