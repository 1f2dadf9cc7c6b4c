# Shared by the checks that run the Windows program under Wine. Source it
# after common.sh; set WINEPREFIX and WINEDLLOVERRIDES first.
# shellcheck shell=bash

# Wine loads the X libraries it draws with at run time; it only recommends them.
WINE_PACKAGES=(wine64 fonts-wine libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1
               libxcomposite1 libxfixes3)
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEDEBUG=-all

# prepare_wine_prefix LOG: makes WINEPREFIX once, with Wine's own fonts, which
# Debian's Wine does not give a prefix; wineboot's output goes to LOG.
prepare_wine_prefix() {
    if [ ! -d "$WINEPREFIX/drive_c/windows" ]; then
        local start=$SECONDS
        "$wine" wineboot --init >"$1" 2>&1 || { echo "wineboot: $(cat "$1")" >&2; return 1; }
        "$wineserver" -w
        echo "prefix made in $((SECONDS - start)) s"
    fi
    if [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/tahoma.ttf" ]; then
        mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
        cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
}
