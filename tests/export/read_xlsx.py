#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints what an .xlsx package holds, one line each, for the export tests:
the workbook's title, each sheet's name and column widths, then every cell
with its type, value, number format and whether its font is bold. Reads
the package with the standard library only (zipfile and ElementTree)."""
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "dc": "http://purl.org/dc/elements/1.1/",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
}
BUILTIN_FORMATS = {0: "General", 1: "0", 2: "0.00"}


def main(path):
    package = zipfile.ZipFile(path)
    core = ET.fromstring(package.read("docProps/core.xml"))
    title = core.find("dc:title", NS)
    print("title:", title.text if title is not None else "")

    styles = ET.fromstring(package.read("xl/styles.xml"))
    codes = dict(BUILTIN_FORMATS)
    for fmt in styles.iterfind("m:numFmts/m:numFmt", NS):
        codes[int(fmt.get("numFmtId"))] = fmt.get("formatCode")
    fonts = [font.find("m:b", NS) is not None for font in styles.iterfind("m:fonts/m:font", NS)]
    cell_styles = [(int(xf.get("numFmtId", 0)), int(xf.get("fontId", 0)))
                   for xf in styles.iterfind("m:cellXfs/m:xf", NS)]

    shared = []
    if "xl/sharedStrings.xml" in package.namelist():
        for item in ET.fromstring(package.read("xl/sharedStrings.xml")).iterfind("m:si", NS):
            shared.append("".join(t.text or "" for t in item.iter("{%s}t" % NS["m"])))

    workbook = ET.fromstring(package.read("xl/workbook.xml"))
    for number, sheet in enumerate(workbook.iterfind("m:sheets/m:sheet", NS), start=1):
        print("sheet:", sheet.get("name"))
        data = ET.fromstring(package.read("xl/worksheets/sheet%d.xml" % number))
        for col in data.iterfind("m:cols/m:col", NS):
            print("width: %s-%s %.2f" % (col.get("min"), col.get("max"), float(col.get("width"))))
        for cell in data.iterfind("m:sheetData/m:row/m:c", NS):
            kind = cell.get("t", "n")
            if kind == "s":
                value = shared[int(cell.find("m:v", NS).text)]
            elif kind == "inlineStr":
                value = "".join(t.text or "" for t in cell.iter("{%s}t" % NS["m"]))
            else:
                value = cell.find("m:v", NS).text
            fmt, font = cell_styles[int(cell.get("s", 0))]
            print("%s %s %s format=%s%s" % (cell.get("r"), "number" if kind == "n" else "text", value,
                                            codes.get(fmt, fmt), " bold" if fonts[font] else ""))


if __name__ == "__main__":
    main(sys.argv[1])
