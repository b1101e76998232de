G21 (millimetres)
G90
(A small vase: the profile runs along X, its radius is Y)
(Its top, the arc at X40, reaches Y 16.4: convert it with a clearance plane above that, such as 20)
G0 X0 Y12
G1 X5 Y12 F300
G1 X15 Y8
G2 X25 Y8 I20 J3
G1 X35 Y14
G2 X45 Y14 I40 J10
G1 X60 Y10
M2
