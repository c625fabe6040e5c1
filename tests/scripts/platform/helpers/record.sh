#!/bin/sh
# Records its working folder and each argument on a line of its own.
pwd > recorded.txt
for argument in "$@"; do
  printf '%s\n' "$argument" >> recorded.txt
done
