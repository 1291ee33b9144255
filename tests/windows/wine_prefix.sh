# Sourced by the Windows build's test scripts: a Wine prefix made for this
# run in a temporary folder (removed with Wine's server at exit), Wine's
# messages off, and the Windows faces the program asks for mapped to the
# metric-compatible faces Debian has (Times New Roman to Liberation Serif),
# as on Windows the faces themselves answer.
wine_root=$(mktemp -d "${TMPDIR:-/tmp}/quil-wine-XXXXXX")
export WINEPREFIX=$wine_root/prefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$wine_root"' EXIT
# Without offering to install Wine's .NET and HTML engines.
if ! WINEDLLOVERRIDES="mscoree,mshtml=" timeout 120 wineboot -i >/dev/null 2>&1; then
  echo "wineboot did not make the prefix in 120 s"
  exit 1
fi
timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /t REG_SZ \
  /d 'Liberation Serif' /f >/dev/null 2>&1
# A page opens in the desktop's browser (winebrowser hands it to xdg-open),
# as Windows opens it in the default browser; Wine's own HTML engine, which
# would claim it, is not installed.
timeout 60 wine reg add 'HKCR\.html' /ve /t REG_SZ /d htmlfile /f >/dev/null 2>&1
timeout 60 wine reg add 'HKCR\htmlfile\shell\open\command' /ve /t REG_SZ \
  /d 'C:\windows\system32\winebrowser.exe "%1"' /f >/dev/null 2>&1
