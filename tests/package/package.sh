#!/usr/bin/env bash
# The .deb of `make package` as dpkg, a user and Debian's checkers see it. The package is made
# once ("build") into BUILD/package-test; every other step reads that one file.
#   package.sh build    BUILD CPACK
#   package.sh files    BUILD                   the files it installs and its control fields
#   package.sh version  BUILD SOURCE PROJECT_VERSION
#   package.sh lintian  BUILD
#   package.sh metadata BUILD SOURCE            AppStream metadata and the desktop entry
# A tool that is not installed skips its step (status 77); `make test` installs them all.
set -euo pipefail
Step=$1 Build=$2
Folder=$Build/package-test

Need() {
  command -v "$1" >/dev/null || { echo "$1 is not installed: skipped"; exit 77; }
}
Fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# The one .deb the build step made.
Deb() {
  local Found=("$Folder"/tornaline_*.deb)
  [ ${#Found[@]} = 1 ] && [ -f "${Found[0]}" ] || Fail "not one .deb in $Folder: ${Found[*]}"
  echo "${Found[0]}"
}
# The package unpacked into a fresh folder, as dpkg would install it under /.
Unpacked() {
  local Root
  Root=$(mktemp -d)
  dpkg-deb -x "$(Deb)" "$Root"
  echo "$Root"
}

case $Step in
build)
  Need dpkg-deb
  Need dpkg-shlibdeps
  rm -rf "$Folder"
  "$3" -G DEB -B "$Folder" --config "$Build/CPackConfig.cmake"
  Deb >/dev/null
  ;;

files)
  Need dpkg-deb
  Package=$(Deb)
  # Every file, no more: a stray install rule (a test library, a header) shows here.
  Expected=$(sort <<'EOF'
./usr/bin/tornaline
./usr/bin/tornaline-cli
./usr/share/applications/tornaline.desktop
./usr/share/doc/tornaline/changelog.gz
./usr/share/doc/tornaline/copyright
./usr/share/icons/hicolor/256x256/apps/tornaline.png
./usr/share/icons/hicolor/32x32/apps/tornaline.png
./usr/share/icons/hicolor/64x64/apps/tornaline.png
./usr/share/icons/hicolor/scalable/apps/tornaline.svg
./usr/share/man/man1/tornaline-cli.1.gz
./usr/share/man/man1/tornaline.1.gz
./usr/share/metainfo/org.tornaline.tornaline.metainfo.xml
./usr/share/tornaline/Tornaline Help.pdf
EOF
)
  Actual=$(dpkg-deb --fsys-tarfile "$Package" | tar -t | grep -v '/$' | sort)
  diff <(echo "$Expected") <(echo "$Actual") || Fail "the package's files differ (< expected, > in the package)"

  # Each bitmap icon in the folder of its own size.
  Root=$(Unpacked)
  for Size in 32 64 256; do
    file "$Root/usr/share/icons/hicolor/${Size}x$Size/apps/tornaline.png" | grep -q "PNG image data, $Size x $Size," ||
      Fail "the ${Size}x$Size icon is not $Size by $Size pixels"
  done
  head -c 5 "$Root/usr/share/tornaline/Tornaline Help.pdf" | grep -q '^%PDF-' || Fail "the help is no PDF"
  rm -rf "$Root"

  [ "$(dpkg-deb -f "$Package" Package)" = tornaline ] || Fail "the package is not named tornaline"
  [ "$(dpkg-deb -f "$Package" Architecture)" = "$(dpkg --print-architecture)" ] || Fail "the architecture is not this machine's"
  # libc6 and Qt's libraries are named by no rule of ours: only the reading of the shared
  # libraries puts them there. The platform plugins are named by hand (no library links them).
  Depends=$(dpkg-deb -f "$Package" Depends)
  for Needed in libc6 libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    grep -Eq "(^|, )$Needed( |,|$)" <<<"$Depends" || Fail "Depends lacks $Needed: $Depends"
  done
  ;;

version)
  Need dpkg-deb
  Source=$3 ProjectVersion=$4
  Package=$(Deb)
  Version=$(dpkg-deb -f "$Package" Version)
  Root=$(Unpacked)
  Said=$("$Root/usr/bin/tornaline-cli" --version)
  rm -rf "$Root"
  [ "$Said" = "tornaline-cli $Version" ] || Fail "the packaged tornaline-cli says \"$Said\", the package is $Version"
  # The project's version first; in a checkout not at its release tag, the commit after it.
  case $Version in
  "$ProjectVersion" | "$ProjectVersion"[~+]*) ;;
  *) Fail "$Version is not the project's version $ProjectVersion" ;;
  esac
  if Head=$(git -C "$Source" rev-parse --short=7 HEAD 2>/dev/null) &&
    ! git -C "$Source" describe --exact-match --tags --match "v$ProjectVersion" HEAD >/dev/null 2>&1; then
    case $Version in
    *".g$Head") ;;
    *) Fail "$Version does not name the commit $Head" ;;
    esac
  fi
  # dpkg must be able to order it among other versions.
  dpkg --compare-versions "$Version" gt "$ProjectVersion~" || Fail "dpkg does not read $Version as a version"
  ;;

lintian)
  Need lintian
  # Debian's checker: no error and no warning (its informational notes are shown, not failed on).
  lintian --info --fail-on error,warning "$(Deb)"
  ;;

metadata)
  Need dpkg-deb
  Need appstreamcli
  Need desktop-file-validate
  Package=$(Deb)
  Root=$(Unpacked)
  trap 'rm -rf "$Root"' EXIT
  Metainfo=$Root/usr/share/metainfo/org.tornaline.tornaline.metainfo.xml
  appstreamcli validate --no-net "$Metainfo"
  # It passes with hints and warnings too; the entry should draw none.
  Report=$(desktop-file-validate "$Root/usr/share/applications/tornaline.desktop" 2>&1) || Fail "$Report"
  [ -z "$Report" ] || Fail "desktop-file-validate: $Report"
  # The software centre launches the entry the metadata names, and shows the release packaged.
  Launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$Metainfo")
  [ -f "$Root/usr/share/applications/$Launchable" ] || Fail "the metadata launches \"$Launchable\", not in the package"
  Version=$(dpkg-deb -f "$Package" Version)
  grep -Eq "<release version=\"$Version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" "$Metainfo" ||
    Fail "the metadata's release is not $Version"
  # Each screenshot is a picture of the repository under its web address.
  Source=$3
  Shots=$(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$Metainfo")
  [ -n "$Shots" ] || Fail "the metadata has no screenshot"
  for Shot in $Shots; do
    [[ $Shot == https://*/docs/*.png ]] && [ -f "$Source/docs/${Shot##*/docs/}" ] ||
      Fail "screenshot $Shot is not the web address of a picture in docs/"
  done
  ;;

*)
  Fail "no step $Step"
  ;;
esac
