#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Pebblecast developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Draws the table that bench/all.sh writes (TABLE, tab-separated: case, unit, pebblecast,
# reference, ratio, goal, met, score) as a chart, SVG, into OUTPUT (default docs/bench/all.svg).
# Each bar is the case's figure against its goal, so that every bar reads the same way: 1 is
# the goal exactly, above it the goal is met. Bars are cut at 3 and carry their value.
#
#   bench/chart.sh TABLE [OUTPUT] [TITLE]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
table=$1
output=${2:-$root/docs/bench/all.svg}
title=${3:-pebblecast against its goals, one run of bench/all.sh}
command -v gnuplot >/dev/null || { echo "missing gnuplot (run scripts/setup)" >&2; exit 1; }
mkdir -p "$(dirname "$output")"

gnuplot <<GNUPLOT
set terminal svg size 960,520 font "DejaVu Sans,11" background "#ffffff"
set output "$output"
set datafile separator "\t"
set title "$title"
set ylabel "figure against goal (1 = goal; higher is better)"
set style fill solid 0.8 border -1
set boxwidth 0.6
set yrange [0:3.3]
set xtics rotate by -25 left font ",9" nomirror
set bmargin 10
set rmargin 14
set grid ytics
set arrow from graph 0, first 1 to graph 1, first 1 nohead lc rgb "#c0392b" lw 2 dt 2
cut(s) = s > 3 ? 3 : s
plot "$table" using 0:(cut(\$8)):(\$8 >= 1 ? 0x2e8b57 : 0xd35400):xticlabels(1) \
        with boxes lc rgb variable notitle, \
     "" using 0:(cut(\$8)):(sprintf("%.2f", \$8)) with labels offset 0,0.8 notitle
GNUPLOT
