# Joins what eb-com-q read (its points table, --points) with the table
# eb-com or eb-com-q wrote, by the abscissa as both print it (six decimals),
# for plot_velocities.gp, and prints what the plot needs as gnuplot
# commands: the datablock $POINTS (abscissa, v1, v2, error1, error2, the
# table's vcm, outlying, the data set's number from 0, vcm and gamma of the
# chosen motion, each less its set's gamma) and figures about them. It reads
# no observation itself. Where the two cannot be joined it sets `problem` to
# the reason instead.
#
#   awk -v points=POINTS -v table=TABLE -f plot_velocities.awk
function fail(reason) {
  if (in_block) print "EOD"
  in_block = 0
  gsub(/"/, "'", reason)
  print "problem = \"" reason "\""
  exit
}
function number(text) {
  return text ~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/
}
BEGIN {
  rows = 0
  # A row of eb-com's table is the abscissa and vcm; eb-com-q's adds the
  # error of vcm for a file with errors, and a data set's name.
  while ((status = (getline row < table)) > 0) {
    n = split(row, t, " ")
    ++rows
    if (n >= 3 && number(t[3])) table_errors = 1
    if (!(t[1] in vcm)) vcm[t[1]] = t[2]
    # The summary's rule: the largest and least vcm that is a number.
    if (number(t[2])) {
      if (!seen || t[2] + 0 > vcm_max) vcm_max = t[2] + 0
      if (!seen || t[2] + 0 < vcm_min) vcm_min = t[2] + 0
      seen = 1
    }
  }
  if (status < 0) fail("cannot read " table)
  FS = "\t"
  print "$POINTS << EOD"
  in_block = 1
  used = 0; joined = 0; errors = 0; outlying = 0; sum_xy = 0; sum_xx = 0; sets = 0; set_names = ""
  while ((status = (getline line < points)) > 0) {
    if (line ~ /^#/) continue
    split(line, f, "\t")
    ++used
    if (f[5] != "") errors = 1
    if (f[9] == "1") ++outlying
    if (!(f[10] in set_number)) {
      set_number[f[10]] = sets++
      name = f[10] == "" ? "observations" : f[10]
      gsub(/[ \t"']/, "_", name)
      set_names = set_names (sets > 1 ? " " : "") name
    }
    table_vcm = f[2] in vcm ? vcm[f[2]] : "nan"
    print f[2], f[3], f[4], (f[5] == "" ? 0 : f[5]), (f[6] == "" ? 0 : f[6]), table_vcm, (f[9] == "1" ? 1 : 0),
          set_number[f[10]], (f[11] == "" ? "NaN" : f[11]), (f[12] == "" ? "NaN" : f[12])
    if (number(f[2]) && (used == 1 || f[2] + 0 < abscissa_min)) abscissa_min = f[2] + 0
    if (!(f[2] in vcm) || !number(table_vcm)) continue
    ++joined
    # vcm (1 + q) = v1 + q v2, so q (vcm - v2) = v1 - vcm: least squares,
    # of the first data set, whose zero point the table keeps.
    if (set_number[f[10]] != 0) continue
    x = table_vcm - f[4]; y = f[3] - table_vcm
    sum_xy += x * y; sum_xx += x * x
  }
  print "EOD"
  in_block = 0
  if (status < 0) fail("cannot read eb-com-q's points")
  if (used == 0) fail("eb-com-q read no line of the input that holds an abscissa and both velocities: its messages say why")
  if (rows == 0) fail(table " is empty: was it made from another input?")
  if (joined == 0) fail("no abscissa of the input is in " table ": was it made from another input?")
  printf "points = %d\nerrors_given = %d\ntable_errors = %d\noutlying = %d\nabscissa_min = %.17g\n", used, errors,
         table_errors, outlying, abscissa_min
  printf "sets = %d\nset_names = \"%s\"\n", sets, set_names
  if (seen) printf "vcm_max = %.17g\nvcm_min = %.17g\n", vcm_max, vcm_min
  if (sum_xx > 0) printf "q_of_table = %.17g\n", sum_xy / sum_xx
}
