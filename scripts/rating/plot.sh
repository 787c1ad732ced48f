#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plots the rating's predicted seconds against the players' mean seconds
# for the hands of the given data, as tavimo-cli batch --rate writes them.
#
#   scripts/rating/plot.sh [TAVIMO-CLI] [DATA.csv] [OUT.png]
#
# Defaults: build/bin/tavimo-cli, ../shared/data/human-difficulty.csv,
# docs/rating-against-players.png. Needs gnuplot (Debian: gnuplot-nox).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cli=${1:-$here/build/bin/tavimo-cli}
data=${2:-$here/../shared/data/human-difficulty.csv}
out=${3:-$here/docs/rating-against-players.png}
command -v gnuplot >/dev/null || { echo "plot.sh: gnuplot is needed (apt-get install gnuplot-nox)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# rank,hand,mean_seconds,solved_rate -> "hand<tab>players' seconds"
tail -n +2 "$data" | awk -F, '{ print $2 "\t" $3 }' > "$work/players.tsv"
cut -f1 "$work/players.tsv" | LC_ALL=C "$cli" batch --rate > "$work/rated.tsv" 2> "$work/summary"
# batch --rate: hand, solutions, seconds, level, first solution
paste "$work/players.tsv" "$work/rated.tsv" |
  awk -F'\t' '$1 != $3 { print "plot.sh: hands out of step: " $1 " / " $3 > "/dev/stderr"; exit 1 }
              { print $2 "\t" $5 "\t" $6 }' > "$work/points.tsv"
count=$(wc -l < "$work/points.tsv")

gnuplot <<GNUPLOT
set terminal pngcairo size 800,640 font "DejaVu Sans,11"
set output "$out"
set title "Difficulty rating against players, $count hands of 1..13 for 24"
set xlabel "players' mean solving time (s)"
set ylabel "predicted time (s)"
set logscale xy
set xrange [3:250]
set yrange [1.5:200]
set grid
set key top left
set palette maxcolors 5
set palette defined (0 "#2e7d32", 1 "#9acd32", 2 "#e6b800", 3 "#f07800", 4 "#a00000")
set cbrange [0.5:5.5]
set cbtics 1
set cblabel "level"
plot "$work/points.tsv" using 1:2:3 with points pt 7 ps 0.6 palette notitle, \
     x with lines lc rgb "#808080" dt 2 title "predicted = players"
GNUPLOT
echo "plot.sh: $count hands plotted into $out"
