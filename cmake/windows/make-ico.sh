#!/bin/sh
# Packs PNG images into one Windows icon file (.ico), each image stored as PNG, which Windows
# reads since Vista:  make-ico.sh OUT.ico SIZE:IMAGE.png ...
set -eu
out="$1"; shift
byte() { printf "\\$(printf '%03o' "$(( $1 & 255 ))")"; }
le16() { byte "$1"; byte "$(( $1 >> 8 ))"; }
le32() { le16 "$(( $1 & 65535 ))"; le16 "$(( $1 >> 16 ))"; }
tmp="$out.tmp"
{
  le16 0; le16 1; le16 "$#"
  offset=$(( 6 + 16 * $# ))
  for entry in "$@"; do
    size="${entry%%:*}"; png="${entry#*:}"
    length=$(wc -c <"$png")
    byte "$(( size >= 256 ? 0 : size ))"; byte "$(( size >= 256 ? 0 : size ))"
    byte 0; byte 0; le16 1; le16 32; le32 "$length"; le32 "$offset"
    offset=$(( offset + length ))
  done
  for entry in "$@"; do cat "${entry#*:}"; done
} >"$tmp"
mv "$tmp" "$out"
