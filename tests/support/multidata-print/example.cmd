# A main pane with a title, a framed field, a reversed attribute and a coloured line.
# code: bytes from byte 8 (slot, kind, count, reserved, entries ...)
54: 00 01 01 00   00 00 05 00 "TITLE" 00 00 00
54: 00 02 02 00   02 00 03 00 "JOB" 00   05 01 08 00 "MOVJ VJ="
55: 00 02 01 00   0A 01 06 01
56: 00 02 01 00   0A 01 06 01
57: 00 02 01 00   00 00 FF 0C 18 00 00 00
5B: 00 02 01 00   00 02 02 03 "abc" 00
5E: 00 02 00 00   3A 00 00 00  04 00 00 00  C8 00 00 00
5D: 81 00 00 00 00 00
52: 00 00 00 01 0F 00 00 01   00 00 03 00  00 00 3C 00  00 00 04 00  00 00 04 00
