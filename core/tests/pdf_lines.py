# Counts the straight segments ("l" operators) that the page content streams of a PDF draw, so
# that a test can tell a rendered drawing from an empty or collapsed page.
# Usage: pdf_lines.py FILE.pdf
import re
import sys
import zlib

data = open(sys.argv[1], "rb").read()
count = 0
for match in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S):
    content = match.group(1)
    try:
        content = zlib.decompress(content)
    except zlib.error:
        pass
    count += len(re.findall(rb"^-?[\d.]+ -?[\d.]+ l$", content, re.M))
print(count)
