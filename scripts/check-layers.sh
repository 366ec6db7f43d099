#!/usr/bin/env bash
# Fails when a file under Classes/ includes a folder above its own layer.
# Layers, lowest first; a folder may include its own folder and lower layers:
#   Core < Platform < Util, Models < Network, Store < Session
#        < UIExtensions < App < ViewControllers
# The one exception is the app's wiring place (App/AppScreens.cpp), which
# registers the screens.
set -euo pipefail
cd "$(dirname "$0")/.."

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^/"]+/' Classes --include='*.h' --include='*.cpp' |
  awk -F: '
    BEGIN {
      rank["Core"] = 0; rank["Platform"] = 1; rank["Util"] = 2; rank["Models"] = 2
      rank["Network"] = 3; rank["Store"] = 3; rank["Session"] = 4
      rank["UIExtensions"] = 5; rank["App"] = 6; rank["ViewControllers"] = 7
      bad = 0
    }
    {
      file = $1; line = $2; text = substr($0, length(file) + length(line) + 3)
      split(file, parts, "/"); from = parts[2]
      match(text, /"[^\/"]+\//); to = substr(text, RSTART + 1, RLENGTH - 2)
      if (!(to in rank) || !(from in rank) || to == from) next
      if (rank[to] < rank[from]) next
      if (file == "Classes/App/AppScreens.cpp" && to == "ViewControllers") next
      printf "%s:%s: %s may not include %s: %s\n", file, line, from, to, text
      bad++
    }
    END {
      if (bad > 0) { printf "layering: %d include(s) against the layers\n", bad; exit 1 }
    }'
