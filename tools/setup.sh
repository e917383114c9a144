#!/usr/bin/env bash
# Installs the Debian packages a make target needs (tools/debian-packages.txt)
# that are missing, and for the tests generates the locales they use.
#
#   tools/setup.sh build      building and running ("make build", "make run")
#   tools/setup.sh test       and the tests ("make test", "make bench")
#   tools/setup.sh sanitize   the tests under the sanitizers, built with clang
#                             ("make sanitize")
#   tools/setup.sh fuzz       the fuzz targets ("make fuzz-build", "make fuzz")
#
# As root it installs them with apt-get. Otherwise it installs nothing: when
# something is missing it prints the one command that would install it and
# exits non-zero.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
target=${1:-build}
case "$target" in
  build) parts="build" ;;
  test) parts="build test" ;;
  sanitize) parts="build test fuzz" ;;
  fuzz) parts="build fuzz" ;;
  *)
    echo "usage: $0 build|test|sanitize|fuzz" >&2
    exit 2
    ;;
esac

# The packages of the parts asked for, in the order of the list.
wanted=()
part=""
while read -r line || [ -n "$line" ]; do
  case "$line" in
    '' | '#'*) continue ;;
    '['*']') part=${line#[}; part=${part%]} ;;
    *) case " $parts " in *" $part "*) wanted+=("$line") ;; esac ;;
  esac
done < "$here/debian-packages.txt"

# One question to dpkg for all of them (it names only those it knows).
declare -A have=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && have[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for pkg in "${wanted[@]}"; do
  [ -n "${have[$pkg]:-}" ] || missing+=("$pkg")
done

root=0
[ "$(id -u)" = 0 ] && root=1

if [ ${#missing[@]} -gt 0 ]; then
  if [ $root = 0 ]; then
    echo "Zenvora ($target) needs Debian packages that are not installed. Install them with:" >&2
    echo "sudo apt-get install --no-install-recommends ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests check number formats in these locales.
case " $parts " in *" test "*) ;; *) exit 0 ;; esac
locales=()
for loc in en_US.UTF-8 de_DE.UTF-8; do
  if ! locale -a 2>/dev/null | grep -qi "^${loc%.UTF-8}.utf8$"; then
    locales+=("$loc")
  fi
done
[ ${#locales[@]} -eq 0 ] && exit 0
if [ $root = 0 ]; then
  echo "The tests need the locales ${locales[*]}. Generate them with:" >&2
  echo "sudo bash $here/setup.sh $target"
  exit 1
fi
for loc in "${locales[@]}"; do
  sed -i "s/^# *\(${loc} UTF-8\)/\1/" /etc/locale.gen 2>/dev/null || true
  grep -q "^${loc} UTF-8" /etc/locale.gen 2>/dev/null || echo "${loc} UTF-8" >> /etc/locale.gen
done
locale-gen >/dev/null
