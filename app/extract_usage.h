// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-extract's --help.
#pragma once

namespace korvane {

// Each form of the usage on one line, so the manual page made from this
// help lists every one of them under SYNOPSIS.
constexpr char kUsage[] =
    "Usage: korvane-extract [--end1 N] [--end2 N] [--settings FILE] [--volume] [--format tsv|csv|xlsx] [--output FILE] REPORT\n"
    "  or:  korvane-extract --volume [--step S] [--compare OTHER [--compare-end1 N] [--compare-end2 N]] [options] REPORT\n"
    "  or:  korvane-extract [options] --format xlsx --output BOOK.xlsx REPORT...\n"
    "  or:  korvane-extract --suggest REPORT\n"
    "  or:  korvane-extract --facts REPORT\n"
    "  or:  korvane-extract --help | --version\n"
    "\n"
    "Keeps the lines of REPORT that contain '>' and cuts each into initial depth,\n"
    "end depth, cut volume and fill volume at the two column ends.\n"
    "\n"
    "  --end1 N         last character position of the depth column (0 to 32767)\n"
    "  --end2 N         last character position of the cut volume column\n"
    "  --settings FILE  read missing column ends from FILE instead of settings.ini\n"
    "  --volume         print depth against cumulative cut volume instead\n"
    "  --step S         with --volume: the volume at every depth that is a whole\n"
    "                   multiple of S, and the mean area of each band to the next\n"
    "                   (Depth, Volume, Mean Area)\n"
    "  --compare OTHER  with --volume: REPORT's volumes against those of the\n"
    "                   report OTHER at the depths of both (or the steps, with\n"
    "                   --step) where both have one (Depth, Volume A, Volume B,\n"
    "                   Difference = B - A, Change % = 100 (B - A) / A)\n"
    "  --compare-end1 N, --compare-end2 N\n"
    "                   OTHER's column ends (default: REPORT's)\n"
    "  --format F       tsv (tab-separated, the default), csv (comma-separated)\n"
    "                   or xlsx (an Excel workbook; needs --output)\n"
    "  --csv            the same as --format csv\n"
    "  --output FILE    write the table to FILE, whole or not at all, instead of\n"
    "                   to standard output\n"
    "  REPORT...        several reports make one workbook, a sheet for each,\n"
    "                   named after its file (--format xlsx only)\n"
    "  --suggest        print the two column ends suggested for REPORT's lines\n"
    "  --threads N      cut the report on N threads, 1 to 64 (default: the\n"
    "                   processor's cores, at most 16)\n"
    "  --datum N        with --volume: depth 0 lies at elevation N, so the tables\n"
    "                   show elevations (N + depth, or N - depth with --direction down)\n"
    "  --direction up|down  whether the depths rise upwards (the default) or\n"
    "                   grow downwards from the datum\n"
    "  --datum-name TEXT  the datum's name, shown in the elevation heading\n"
    "  --length-unit U  the unit of REPORT's depths: m, ft or ftUS\n"
    "  --volume-unit U  the unit of its volumes: m3, ft3, yd3, acre-ft, ML or Mm3\n"
    "  --decimal-comma  REPORT writes its numbers with decimal commas (1.234,5)\n"
    "  --output-units LENGTH,VOLUME  the units the tables are written in, such\n"
    "                   as ft,acre-ft (default: REPORT's own)\n"
    "  --compare-datum N, --compare-direction D, --compare-length-unit U,\n"
    "  --compare-volume-unit U, --compare-decimal-comma\n"
    "                   the same facts of OTHER\n"
    "  --facts          print the facts REPORT's header gives, one a line (a\n"
    "                   unit named in its column headings, its one date)\n"
    "  --facts-from-header  take the units not given from the headers of REPORT\n"
    "                   and OTHER, saying on stderr which and from where\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "Column ends not given are read from settings.ini beside this program, or,\n"
    "when there is none, from the one the window program saves in the user's\n"
#ifdef _WIN32
    "folder (%APPDATA%\\Korvane\\settings.ini); without either, 40 and 60.\n";
#else
    "folder ($XDG_CONFIG_HOME/korvane/settings.ini, by default\n"
    "~/.config/korvane/settings.ini); without either, 40 and 60.\n";
#endif

}  // namespace korvane
