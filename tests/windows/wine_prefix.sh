# Sourced by the Windows build's test scripts: a Wine prefix made for this
# run in a temporary folder (removed with Wine's server at exit), Wine's
# messages off, and the Windows faces the program asks for mapped to the
# metric-compatible faces Debian has (Times New Roman to Liberation Serif),
# as on Windows the faces themselves answer.
wine_root=$(mktemp -d "${TMPDIR:-/tmp}/quil-wine-XXXXXX")
export WINEPREFIX=$wine_root/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$wine_root"' EXIT
if ! timeout 120 wineboot -i >/dev/null 2>&1; then
  echo "wineboot did not make the prefix in 120 s"
  exit 1
fi
timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /t REG_SZ \
  /d 'Liberation Serif' /f >/dev/null 2>&1
