# Answers "is vcm flat, is q right, and does the centre of mass move?" in
# one PNG, from the table of vcm (eb-com's, or eb-com-q's --table) and what
# eb-com-q reads and writes for the same input:
#  - both components' velocities against the abscissa;
#  - v1 against v2: for the right mass ratio the points lie on the line of
#    slope -q through the systemic velocity, drawn for the table's q and for
#    the q eb-com-q fits (with its error in the key); each data set in a
#    colour of its own, outlying lines marked;
#  - vcm as the table has it, on its own scale and in the abscissa's order,
#    with V max and V min marked;
#  - V max - V min and the standard deviation of vcm against q (each data
#    set at its zero point), the fitted q and its 1-sigma band marked;
#  - vcm less each set's gamma against the abscissa, at the q of the motion
#    eb-com-q chose, with that motion's gamma(t);
#  - the periodogram of vcm, with the powers of false-alarm probabilities
#    1% and 0.1%.
#
#   gnuplot -c plot_velocities.gp [INPUT [TABLE [PICTURE [RATIO]]]]
#
# eb-com-q is looked for on the PATH, or named by the environment variable
# EB_COM_Q; EB_COM_Q_OPTIONS gives it the options the table was made with
# (such as "--columns=t,v1,v2,set --clip"): every point drawn is one it
# read, so the picture reads lines as it does. Run it in the folder where
# the table was written; by default it reads eb-com's own input and output
# files there and writes velocities.png. The mass ratio is read off the
# table itself (each row's vcm with its point's velocities gives it), so it
# is the one of the program that made the table; RATIO draws the line for
# another. Needs awk, and plot_velocities.awk beside this script.
input = ARGC >= 1 ? ARG1 : "ZYKWo_HJX12_RV12.txt"
table = ARGC >= 2 ? ARG2 : "RV_HJX12_COM-EB_itter00.dat"
picture = ARGC >= 3 ? ARG3 : "velocities.png"
here = system(sprintf("dirname '%s'", ARG0))
q_program = system("printf %s \"${EB_COM_Q:-eb-com-q}\"")
q_options = system("printf %s \"${EB_COM_Q_OPTIONS:-}\"")
scratch = system("mktemp -d")
points_file = scratch . "/points.tsv"
scan_file = scratch . "/scan.txt"
periodogram_file = scratch . "/periodogram.tsv"
# The fit by its columns' names: q, its error, gamma, q as eb-com-q shows
# it, the motion chosen; nothing where it fitted none.
fit_values = system(sprintf("%s %s --format=tsv --points='%s' --scan-table='%s' --periodogram='%s' '%s' " . \
                            "2>'%s/said' | awk -F '\t' " . \
                            "'NR == 1 { for (i = 1; i <= NF; ++i) at[$i] = i } " . \
                            "NR == 2 && $at[\"q\"] != \"\" { print $at[\"q\"], $at[\"q_error\"], $at[\"gamma\"], " . \
                            "$at[\"q_as_shown\"], $at[\"motion\"], $at[\"q_motion\"] }'", \
                            q_program, q_options, points_file, scan_file, periodogram_file, input, scratch))
if (system(sprintf("test -f '%s' && echo yes", points_file)) ne "yes") {
  print "plot_velocities.gp: eb-com-q did not read " . input . ": " . \
        system(sprintf("head -n 1 '%s/said'", scratch)) . " (is eb-com-q on the PATH, or named by EB_COM_Q?)"
  system(sprintf("rm -rf '%s'", scratch))
  exit status 1
}
load sprintf("< awk -v points='%s' -v table='%s' -f '%s/plot_velocities.awk'", points_file, table, here)
if (exists("problem")) {
  print "plot_velocities.gp: " . problem . system(sprintf("sed -n '1s/^/ (/; 1s/$/)/p' '%s/said'", scratch))
  system(sprintf("rm -rf '%s'", scratch))
  exit status 1
}
fitted = words(fit_values) >= 8
q_fit = NaN
gamma_fit = 0
motion = "none"
if (fitted) {
  q_fit = real(word(fit_values, 1))
  q_fit_error = real(word(fit_values, 2))
  gamma_fit = real(word(fit_values, 3))
  # q and its error as eb-com-q shows them, with a proper plus-minus sign.
  q_fit_said = word(fit_values, 4) . " {/Symbol \261} " . word(fit_values, 6)
  motion = word(fit_values, 7)
  q_motion = real(word(fit_values, 8))
}
# The periodogram's levels, from its second line.
has_periodogram = system(sprintf("test -s '%s' && echo yes", periodogram_file)) eq "yes"
if (has_periodogram) {
  levels = system(sprintf("sed -n '2s/.*0.01 at power \\([^,]*\\), 0.001 at power \\(.*\\)/\\1 \\2/p' '%s'", \
                          periodogram_file))
  level_percent = real(word(levels, 1))
  level_permille = real(word(levels, 2))
}
table_line = 1
if (ARGC >= 4) {
  q = real(ARG4)
  q_said = sprintf("q = M2/M1 = %s, as given", ARG4)
} else {
  if (errors_given && !table_errors) {
    table_line = 0
    q_said = "eb-com's table has read error1 as v2"
  } else {
    if (!exists("q_of_table")) {
      print "plot_velocities.gp: every line has v1 = v2, so the table does not tell its mass ratio: give it as RATIO"
      system(sprintf("rm -rf '%s'", scratch))
      exit status 1
    }
    q = q_of_table
    q_said = sprintf("q = M2/M1 = %.3f, as the table was made", q) . (table_errors ? ", eb-com-q's" : "")
  }
}

# Julian dates differ in their last digits: ticks count from a whole offset.
offset = abscissa_min >= 1000 ? floor(abscissa_min) : 0
abscissa_label = offset != 0 ? sprintf("abscissa - %d", offset) : "abscissa"
# Each data set in a colour of its own.
set_colours = "#9467bd #17becf #8c564b #e377c2 #bcbd22 #7f7f7f"
set_colour(k) = word(set_colours, k % 6 + 1)

set terminal pngcairo size 1200,1240 enhanced font "sans,10"
set output picture
# The file's name as it is, underscores and all.
set multiplot title sprintf("%s and %s: %d points read by eb-com-q, %s", input, table, points, q_said) \
  font "sans,12" noenhanced
set grid
# Keys above the plots, off the data.
set key outside top center horizontal samplen 1

# Above, left: the two components.
set origin 0, 0.655
set size 0.6, 0.325
set xlabel abscissa_label
set ylabel "radial velocity (km/s)"
plot $POINTS using ($1 - offset):2 with points pt 7 ps 0.8 lc rgb "#d62728" title "v_1", \
     "" using ($1 - offset):3 with points pt 5 ps 0.7 lc rgb "#1f77b4" title "v_2"

# Middle, left: vcm on a scale of its own, so that a drift of a few m/s
# shows; joined in the abscissa's order, whatever the file's.
set origin 0, 0.33
set size 0.6, 0.325
set ylabel "v_{cm} (km/s), the table's"
unset key
if (exists("vcm_max")) {
  margin = vcm_max > vcm_min ? (vcm_max - vcm_min) * 0.25 : 0.01
  set yrange [vcm_min - margin : vcm_max + margin]
  set label 1 sprintf("V max = %.3f", vcm_max) at graph 0.01, first vcm_max offset 0, 0.6 font "sans,9"
  set label 2 sprintf("V min = %.3f", vcm_min) at graph 0.01, first vcm_min offset 0, -0.6 font "sans,9"
  plot sprintf("< sort -g -k1,1 '%s'", table) using ($1 - offset):2 with linespoints pt 9 ps 0.8 lc rgb "black", \
       vcm_max with lines dt 2 lc rgb "#2ca02c", vcm_min with lines dt 2 lc rgb "#2ca02c"
  unset label 1
  unset label 2
  set autoscale y
}

# Above, right: v1 against v2 as eb-com-q read them, with their errors
# where the file gives them, each data set in its colour, and the line
# v1 = (1 + q) gamma - q v2 for the table's q and the fitted one, both
# through the fitted gamma.
set origin 0.6, 0.655
set size 0.4, 0.325
set xlabel "v_2 (km/s)"
set ylabel "v_1 (km/s)"
set key outside top center vertical samplen 1
set bars 0
# Without errors the bars have no length, and draw nothing.
plot for [k = 0 : sets - 1] $POINTS using 3:(($7 > 0 || $8 != k) ? NaN : $2):5:4 with xyerrorbars pt 7 ps 0.8 \
       lc rgb set_colour(k) title (fitted ? word(set_names, k + 1) : word(set_names, k + 1) . " (no line fitted)") \
       noenhanced, \
     $POINTS using 3:($7 > 0 ? $2 : NaN) with points pt 6 ps 1.6 lc rgb "#d62728" title (outlying ? "outlying" : ""), \
     table_line ? (1 + q) * gamma_fit - q * x : NaN with lines lw 1.5 lc rgb "black" \
       title (table_line ? sprintf("the table's q = %.3f", q) : ""), \
     (1 + q_fit) * gamma_fit - q_fit * x with lines lw 1.5 dt 2 lc rgb "#ff7f0e" \
       title (fitted ? "eb-com-q: q = " . q_fit_said : "")

if (fitted) {
  # Middle, right: how flat vcm is for each q of eb-com-q's scan.
  set origin 0.6, 0.33
  set size 0.4, 0.325
  set xlabel "q = M2/M1"
  set ylabel "V max - V min (km/s)"
  set y2label "standard deviation of v_{cm} (km/s)"
  set ytics nomirror
  set y2tics
  set key outside top center horizontal
  set object 1 rect from q_fit - q_fit_error, graph 0 to q_fit + q_fit_error, graph 1 \
    fc rgb "#ffd8b0" fs solid 1.0 noborder behind
  set arrow 1 from q_fit, graph 0 to q_fit, graph 1 nohead lc rgb "#ff7f0e" dt 2
  plot scan_file using 1:4 with lines lw 1.5 lc rgb "black" title "V max - V min", \
       "" using 1:6 axes x1y2 with lines lw 1.5 lc rgb "#1f77b4" title "sd of v_{cm}"
  unset object 1
  unset arrow 1
  unset y2label
  unset y2tics
  set ytics mirror

  # Below, left: does the centre of mass move? vcm less each set's gamma
  # at the motion's q, and the motion's gamma(t) in the abscissa's order.
  set origin 0, 0
  set size 0.6, 0.33
  set xlabel abscissa_label
  set ylabel "v_{cm} - {/Symbol g} (km/s)"
  set key outside top center horizontal
  plot for [k = 0 : sets - 1] $POINTS using ($1 - offset):($8 != k ? NaN : $9) with points pt 7 ps 0.8 \
         lc rgb set_colour(k) title word(set_names, k + 1) noenhanced, \
       $POINTS using ($1 - offset):10 smooth unique with lines lw 1.5 lc rgb "#ff7f0e" \
         title sprintf("{/Symbol g}(t) - {/Symbol g}: %s, q = %.4f", motion, q_motion)

  # Below, right: the periodogram of vcm and its false-alarm levels.
  if (has_periodogram) {
    set origin 0.6, 0
    set size 0.4, 0.33
    set xlabel "frequency (cycles per unit of the abscissa)"
    set ylabel "power"
    set yrange [0:*]
    plot periodogram_file using 1:3 with lines lc rgb "black" title "power", \
         level_percent with lines dt 2 lc rgb "#2ca02c" title "false alarm 1%", \
         level_permille with lines dt 2 lc rgb "#d62728" title "false alarm 0.1%"
    set autoscale y
  }
}
unset multiplot
system(sprintf("rm -rf '%s'", scratch))
set print "-"
print fitted ? sprintf("%s: %d points, eb-com-q's fit q = %.6f, %d outlying; %s; the centre of mass: %s", \
                      picture, points, q_fit, outlying, q_said, motion) \
             : sprintf("%s: %d points, no line fitted; %s", picture, points, q_said)
