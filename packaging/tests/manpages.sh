#!/bin/sh
# The manual pages: the program and every console tool on the PATH has one
# (its own or a shared one), and each formats without a warning.
#   manpages.sh <man folder> "<tool;tool...>" "<tool:page;...>"
set -eu
folder=$1 tools=$(echo "$2" | tr ';' ' ') shared=$(echo "$3" | tr ';' ' ')
failures=0
for tool in diskferry $tools; do
  page=$tool
  for pair in $shared; do [ "${pair%%:*}" = "$tool" ] && page=${pair#*:}; done
  [ "$page" = diskferry ] || page=diskferry-$page
  if [ ! -f "$folder/$page.1" ]; then echo "no manual page for $tool ($page.1)"; failures=$((failures + 1)); continue; fi
  # The page's name line names the tool.
  name_line=$(sed -n '/^\.SH NAME/{n;p;}' "$folder/$page.1" | sed 's/\\-/-/g')
  case "$tool" in diskferry) wanted="diskferry -" ;; *) wanted="diskferry-$tool" ;; esac
  case "$name_line" in *"$wanted"[,\ ]*) ;; *) echo "$page.1 does not name $tool: $name_line"; failures=$((failures + 1)) ;; esac
done
for page in "$folder"/*.1; do
  warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$page" 2>&1)
  if [ -n "$warnings" ]; then echo "$(basename "$page"): $warnings"; failures=$((failures + 1)); fi
done
[ "$failures" -eq 0 ]
