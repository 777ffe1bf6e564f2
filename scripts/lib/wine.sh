# Sourced by the scripts and tests that run the Windows build under wine.
#   wine_environment PREFIX   a wine prefix of the caller's own (created on first
#                             use), quiet, and without the .NET and HTML engines,
#                             which the first start would otherwise offer to download
wine_environment() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}
