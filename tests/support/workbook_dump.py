#!/usr/bin/python3
"""Dumps an .xlsx workbook for the tests, one fact per line, tab-separated, text as hex of
its UTF-8 bytes so that nothing in a value can break a line:

  sheet  NAME
  cell   ROW COL TYPE VALUE FILL BOLD   (1-based; TYPE as openpyxl names it: s, n, d, b, ...)
  frozen CELL                           (the top left cell below and right of the frozen panes)
  filter REF
  width  COL WIDTH

  workbook_dump.py openpyxl FILE
      reads FILE with openpyxl after checking that every XML part of it is well-formed XML 1.0
      (what a spreadsheet program refuses or offers to repair). Values are read as a
      spreadsheet program reads them: "_xHHHH_" escapes decoded, which openpyxl leaves in
      inline strings.
  workbook_dump.py libreoffice FILE WORKDIR
      has LibreOffice (headless, a profile of its own in WORKDIR) convert every sheet of FILE
      to CSV and dumps the cells it read (no types, fills or widths). Exit status 1 when it
      could not open the file.
"""

import csv
import glob
import os
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ElementTree


def hexed(text):
    return text.encode("utf-8").hex() or "-"


def check_xml_parts(path):
    with zipfile.ZipFile(path) as archive:
        bad = archive.testzip()
        if bad is not None:
            sys.exit(f"{path}: damaged zip member {bad}")
        for name in archive.namelist():
            if name.endswith(".xml") or name.endswith(".rels"):
                try:
                    ElementTree.fromstring(archive.read(name))
                except ElementTree.ParseError as error:
                    sys.exit(f"{path}: {name} is not well-formed XML: {error}")


def dump_openpyxl(path):
    import openpyxl
    from openpyxl.utils.escape import unescape

    check_xml_parts(path)
    workbook = openpyxl.load_workbook(path)
    for sheet in workbook.worksheets:
        print("sheet", hexed(sheet.title), sep="\t")
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None and cell.fill.fill_type is None:
                    continue
                value = cell.value
                if isinstance(value, str):
                    value = unescape(value)
                fill = cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else "-"
                bold = "1" if cell.font is not None and cell.font.b else "0"
                text = "" if value is None else str(value)
                print("cell", cell.row, cell.column, cell.data_type, hexed(text), fill, bold,
                      sep="\t")
        print("frozen", sheet.freeze_panes or "-", sep="\t")
        print("filter", sheet.auto_filter.ref or "-", sep="\t")
        for letter, dimension in sorted(sheet.column_dimensions.items()):
            if dimension.customWidth:
                for index in range(dimension.min, dimension.max + 1):
                    print("width", index, dimension.width, sep="\t")


def dump_libreoffice(path, workdir):
    profile = "file://" + os.path.join(os.path.abspath(workdir), "libreoffice-profile")
    outdir = os.path.join(workdir, "libreoffice-csv")
    os.makedirs(outdir, exist_ok=True)
    # Comma, double quote, UTF-8, from line 1, every sheet to a file of its own.
    options = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"
    result = subprocess.run(
        ["soffice", "-env:UserInstallation=" + profile, "--headless", "--norestore",
         "--convert-to", options, "--outdir", outdir, path],
        stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=240)
    stem = os.path.splitext(os.path.basename(path))[0]
    files = sorted(glob.glob(os.path.join(outdir, glob.escape(stem) + "-*.csv")))
    if result.returncode != 0 or not files:
        sys.exit(f"LibreOffice could not convert {path}: {result.stdout} {result.stderr}")
    for name in files:
        sheet = os.path.basename(name)[len(stem) + 1:-len(".csv")]
        print("sheet", hexed(sheet), sep="\t")
        with open(name, newline="", encoding="utf-8") as table:
            for row_number, row in enumerate(csv.reader(table), start=1):
                for column, value in enumerate(row, start=1):
                    if value != "":
                        print("cell", row_number, column, "-", hexed(value), "-", "0", sep="\t")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "openpyxl":
        dump_openpyxl(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "libreoffice":
        dump_libreoffice(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
