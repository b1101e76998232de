# Writes a profile fragment of N lines (awk -v N=100000): straight cuts and arcs both ways
# along X, with feed changes and comments, as CAM output looks.
BEGIN {
  if (N < 10) N = 10
  print "(Benchmark fragment)"
  print "G21 G90 G90.1"
  print "G0 X0 Y10"
  x = 0; y = 10
  for (i = 4; i < N; i++) {
    kind = i % 10
    if (kind == 0) {
      printf "(segment %d)\n", i
    } else if (kind == 3) {
      # a half circle of radius 0.5 above or below the line, alternating direction
      printf "G%d X%.4f Y%.4f I%.4f J%.4f\n", (i % 20 == 3) ? 2 : 3, x + 1, y, x + 0.5, y
      x += 1
    } else if (kind == 7) {
      printf "G1 X%.4f Y%.4f F%d\n", x + 0.1, y, 200 + (i % 3) * 100
      x += 0.1
    } else {
      y = 10 + ((i * 7) % 50) / 10
      x += 0.1
      printf "G1 X%.4f Y%.4f\n", x, y
    }
  }
  print "M2"
}
