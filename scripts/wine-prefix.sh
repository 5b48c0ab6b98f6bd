# Sourced by the scripts that run the Windows programs under Wine (scripts/test-windows.sh,
# bench/windows-startup.sh). qv_wine_prefix DIR makes DIR a fresh 64-bit Wine prefix of its
# own, Japanese (LANG=ja_JP.UTF-8 gives the ANSI code page 932), with the faces a Japanese Windows
# has (ＭＳ 明朝, ＭＳ ゴシック, ＭＳ Ｐゴシック, ＭＳ Ｐ明朝) replaced by the IPA fonts, and
# exports WINEPREFIX for the commands that follow. A display (xvfb-run) must be there already.
qv_wine_prefix() {
  local dir="$1"
  export WINEPREFIX="$dir" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
  # No Mono or Gecko installers asked for: nothing here needs .NET or a browser engine.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  rm -rf "$dir"
  mkdir -p "$(dirname "$dir")"
  wineboot -i >/dev/null 2>&1
  local pair
  for pair in "ＭＳ 明朝|IPAMincho" "ＭＳ ゴシック|IPAGothic" "ＭＳ Ｐゴシック|IPAPGothic" \
              "ＭＳ Ｐ明朝|IPAPMincho" "MS Mincho|IPAMincho" "MS Gothic|IPAGothic" \
              "MS PGothic|IPAPGothic" "MS PMincho|IPAPMincho"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%|*}" /t REG_SZ /d "${pair#*|}" /f \
      >/dev/null 2>&1
  done
  wineserver -w
}

# Keeps Wine's own background processes (services, the desktop) running with their output on
# /dev/null: the first program started after them would otherwise hand them its output pipe, and
# ctest waits for a pipe they hold until they exit. qv_wine_keeper_stop ends it.
qv_wine_keeper_start() {
  rm -f "$WINEPREFIX/keeper" && mkfifo "$WINEPREFIX/keeper"
  wine cmd <"$WINEPREFIX/keeper" >/dev/null 2>&1 &
  exec 7>"$WINEPREFIX/keeper"
  wine cmd /c exit >/dev/null 2>&1
}
qv_wine_keeper_stop() {
  exec 7>&-
  wineserver -k 2>/dev/null || true
}
