#!/usr/bin/python3
"""Reads a written report back with independent readers and prints what it holds as JSON.

  read_back.py csv FILE    the rows as the csv module reads them (after the byte order mark)
  read_back.py html FILE   the declared charset and the texts of the positioned boxes
  read_back.py xlsx FILE   every cell with its type and number format, and the page breaks
  read_back.py eml FILE    the headers (decoded), the text body and the attachments (base64)
"""
import base64
import email
import email.policy
import csv
import json
import sys
from html.parser import HTMLParser


def read_csv(path):
    with open(path, "rb") as f:
        raw = f.read()
    bom = raw.startswith(b"\xef\xbb\xbf")
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f, delimiter=";"))
    return {"bom": bom, "rows": rows}


class Boxes(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.charset = None
        self.texts = []
        self.depth = 0  # inside a text box
        self.pages = 0
        self.tags = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.tags.append(tag)
        if tag == "meta" and "charset" in attrs:
            self.charset = attrs["charset"]
        if tag == "div" and attrs.get("class") == "page":
            self.pages += 1
        if tag == "div" and attrs.get("class") == "t":
            self.depth = 1
            self.texts.append("")
        elif self.depth:
            self.depth += 1

    def handle_endtag(self, tag):
        if self.depth:
            self.depth -= 1

    def handle_data(self, data):
        if self.depth:
            self.texts[-1] += data


def read_html(path):
    parser = Boxes()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    return {"charset": parser.charset, "pages": parser.pages, "texts": parser.texts,
            "tags": sorted(set(parser.tags))}


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    cells = []
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            cells.append({"row": cell.row, "column": cell.column, "value": cell.value,
                          "type": cell.data_type, "format": cell.number_format})
    breaks = [b.id for b in sheet.row_breaks.brk]
    return {"sheets": book.sheetnames, "cells": cells, "breaks": breaks}


def read_eml(path):
    with open(path, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    body = message.get_body(preferencelist=("plain",))
    attachments = []
    for part in message.iter_attachments():
        attachments.append({"filename": part.get_filename(),
                            "type": part.get_content_type(),
                            "content": base64.b64encode(part.get_payload(decode=True)).decode()})
    return {"from": str(message["From"]), "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "headers": [k for k in message.keys()],
            "body": body.get_content() if body is not None else None,
            "attachments": attachments}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    result = {"csv": read_csv, "html": read_html, "xlsx": read_xlsx, "eml": read_eml}[kind](path)
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
