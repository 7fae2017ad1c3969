# shellcheck shell=bash
# Sourced by the tests that need a clean Debian, 12 or 13, as a new user's machine is:
# make_clean_debian makes one in a folder with debootstrap, for a test to chroot into. Needs root;
# every mount it makes is under the folder, and the test runs in a mount namespace of its own
# (run_in_own_mounts), so they are gone with it however it ends.
source "$(dirname "${BASH_SOURCE[0]}")/ensure-packages.sh"

# run_in_own_mounts "$0" "$@": at the top of a test, runs it again in a private mount namespace.
run_in_own_mounts() {
  if [ -z "${LONGCALC_OWN_MOUNTS:-}" ]; then
    LONGCALC_OWN_MOUNTS=1 exec unshare --mount --propagation private -- bash "$@"
  fi
}

# Where the downloaded packages are kept between runs. A run installs from them, never from a
# system made before: each test starts from debootstrap's first step.
clean_debian_cache=${LONGCALC_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/longcalc}/clean-debian
# Packages older than this are downloaded again, so that the system is the archive's of today.
clean_debian_cache_days=7

# make_clean_debian RELEASE ROOT LOG [PACKAGE...]: a minimal Debian of the release named by its
# code name (debootstrap's minbase, with the given packages) in ROOT, with /dev and /proc mounted
# and the host's name resolution, and apt keeping the packages it downloads in the cache. MIRROR
# overrides apt's Debian archive.
make_clean_debian() {
  local release=$1 root=$2 log=$3
  shift 3
  local mirror=${MIRROR:-$(debian_archive)}
  if [ -z "$mirror" ]; then
    echo "apt has no Debian archive of $(debian_release) to make a clean system from" >&2
    return 1
  fi
  local include=()
  [ $# -eq 0 ] || include=(--include="$(IFS=,; echo "$*")")
  local key
  key=$(printf '%s\n' "$mirror" "$@" | sha256sum | cut -c1-12)
  local tarball=$clean_debian_cache/$release-minbase-$key.tgz
  # Each release's packages are kept apart: the same name and version can differ between them.
  local archives=$clean_debian_cache/apt-archives/$release
  mkdir -p "$archives/partial"
  if [ -z "$(find "$tarball" -mtime -"$clean_debian_cache_days" 2>/dev/null)" ]; then
    echo "downloading a minimal Debian $release from $mirror into $tarball"
    local scratch
    scratch=$(mktemp -d "$clean_debian_cache/make-tarball.XXXXXX")
    if ! debootstrap --variant=minbase "${include[@]}" --make-tarball="$tarball.new" "$release" \
      "$scratch" "$mirror" >"$log" 2>&1; then
      rm -rf "$scratch" "$tarball.new"
      echo "debootstrap --make-tarball: $(tail -n 20 "$log")" >&2
      return 1
    fi
    rm -rf "$scratch"
    mv "$tarball.new" "$tarball"
  fi
  echo "debootstrap --variant=minbase ${include[*]} $release, from $(basename "$tarball")"
  if ! debootstrap --variant=minbase "${include[@]}" --unpack-tarball="$tarball" "$release" "$root" \
    "$mirror" >>"$log" 2>&1; then
    echo "debootstrap: $(tail -n 20 "$log")" >&2
    return 1
  fi
  # The root a mount of its own, so that a test run inside the system can make its mounts private
  # there too (run_in_own_mounts).
  mount --bind "$root" "$root"
  mount --bind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount --bind "$archives" "$root/var/cache/apt/archives"
  # apt downloads as its own user, who must be able to write there.
  chroot "$root" chown _apt:root /var/cache/apt/archives/partial
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# clone_tree TREE CLONE: a git clone of the tree TREE in CLONE, with the tree's files as they are
# now copied over it, committed or not, so that a test on a clean system tests the work in hand.
clone_tree() {
  local tree=$1 clone=$2
  git clone -q --no-hardlinks "$tree" "$clone"
  (cd "$tree" && git ls-files -z -co --exclude-standard |
    tar --null -T - --ignore-failed-read -cf -) | tar -C "$clone" -xf -
  (cd "$tree" && git ls-files -z -d) | (cd "$clone" && xargs -0r rm -f --)
}

# installed_packages ROOT: the names of the packages the system in ROOT has installed, sorted.
installed_packages() {
  # shellcheck disable=SC2016 # dpkg-query's own fields
  chroot "$1" dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' |
    sort
}

# installed_count ROOT: how many packages the system in ROOT has installed.
installed_count() { installed_packages "$1" | grep -c .; }

# add_user_with_clone ROOT USER TREE [sudo]: a user USER of the system in ROOT, with bash as the
# login shell and a clone of TREE (clone_tree) of their own in ~/longcalc; with sudo, one who may
# run anything through sudo without a password, as the README's set-up asks of a user.
add_user_with_clone() {
  local root=$1 user=$2 tree=$3 sudo=${4:-}
  chroot "$root" useradd --create-home --shell /bin/bash "$user"
  if [ "$sudo" = sudo ]; then
    echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
    chmod 440 "$root/etc/sudoers.d/$user"
  fi
  clone_tree "$tree" "$root/home/$user/longcalc"
  chroot "$root" chown -R "$user:" "/home/$user/longcalc"
}

# as_user_in ROOT USER COMMAND [NAME=VALUE...]: runs the shell command COMMAND as USER of the
# system in ROOT, in their ~/longcalc, with a login's environment and the variables given.
as_user_in() {
  local root=$1 user=$2 command=$3
  shift 3
  chroot --userspec="$user:$user" "$root" env -i HOME="/home/$user" USER="$user" LOGNAME="$user" \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$@" bash -c "cd ~/longcalc && $command"
}

# remove_clean_debian WORK: unmounts what make_clean_debian mounted under WORK and deletes WORK.
remove_clean_debian() {
  local work=$1 mount
  findmnt -rno TARGET | grep -F "$work/" | sort -r | while read -r mount; do
    umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
  done
  # Never delete through a mount that is still there.
  if findmnt -rno TARGET | grep -qF "$work/"; then
    echo "left $work in place: something is still mounted under it" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
