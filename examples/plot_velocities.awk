# Joins what eb-com-q read (its points table, --points) with the table eb-com
# wrote, by the abscissa as both print it (six decimals), for
# plot_velocities.gp, and prints what the plot needs as gnuplot commands: the
# datablock $POINTS (abscissa, v1, v2, error1, error2, the table's vcm,
# outlying) and figures about them. It reads no observation itself. Where
# the two cannot be joined it sets `problem` to the reason instead.
#
#   awk -v points=POINTS -v table=TABLE -f plot_velocities.awk
function fail(reason) {
  if (in_block) print "EOD"
  in_block = 0
  gsub(/"/, "'", reason)
  print "problem = \"" reason "\""
  exit
}
BEGIN {
  rows = 0
  while ((status = (getline row < table)) > 0) {
    split(row, t, " ")
    ++rows
    if (!(t[1] in vcm)) vcm[t[1]] = t[2]
    # The summary's rule: the largest and least vcm that is a number.
    if (t[2] ~ /^-?[0-9]/) {
      if (!seen || t[2] + 0 > vcm_max) vcm_max = t[2] + 0
      if (!seen || t[2] + 0 < vcm_min) vcm_min = t[2] + 0
      seen = 1
    }
  }
  if (status < 0) fail("cannot read " table)
  FS = "\t"
  print "$POINTS << EOD"
  in_block = 1
  used = 0; joined = 0; errors = 0; outlying = 0; sum_xy = 0; sum_xx = 0
  while ((status = (getline line < points)) > 0) {
    if (line ~ /^#/) continue
    split(line, f, "\t")
    ++used
    if (f[5] != "") errors = 1
    if (f[9] == "1") ++outlying
    table_vcm = f[2] in vcm ? vcm[f[2]] : "nan"
    print f[2], f[3], f[4], (f[5] == "" ? 0 : f[5]), (f[6] == "" ? 0 : f[6]), table_vcm, (f[9] == "1" ? 1 : 0)
    if (f[2] ~ /^-?[0-9]/ && (used == 1 || f[2] + 0 < abscissa_min)) abscissa_min = f[2] + 0
    if (!(f[2] in vcm) || table_vcm !~ /^-?[0-9]/) continue
    ++joined
    # vcm (1 + q) = v1 + q v2, so q (vcm - v2) = v1 - vcm: least squares.
    x = table_vcm - f[4]; y = f[3] - table_vcm
    sum_xy += x * y; sum_xx += x * x
  }
  print "EOD"
  in_block = 0
  if (status < 0) fail("cannot read eb-com-q's points")
  if (used == 0) fail("eb-com-q read no line of the input that holds an abscissa and both velocities: its messages say why")
  if (rows == 0) fail(table " is empty: was it made from another input?")
  if (joined == 0) fail("no abscissa of the input is in " table ": was it made from another input?")
  printf "points = %d\nerrors_given = %d\noutlying = %d\nabscissa_min = %.17g\n", used, errors, outlying, abscissa_min
  if (seen) printf "vcm_max = %.17g\nvcm_min = %.17g\n", vcm_max, vcm_min
  if (sum_xx > 0) printf "q_of_table = %.17g\n", sum_xy / sum_xx
}
