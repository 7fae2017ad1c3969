"""Prints, one a line, the packages of a Debian system that apt's autoremove keeps only because a
package installed before them recommends them: the installed packages that a package of the
given list recommends, and those that they depend on in turn, leaving out the list's own. apt
counts a recommendation as a need (APT::AutoRemove::RecommendsImportant), so that once such a
package is there, removing what brought it does not take it away.
Usage: recommended_closure.py ADMINDIR BEFORE_LIST"""
import subprocess
import sys


def names(field):
    """The package names a Depends or Recommends field names, each alternative included."""
    for clause in field.split(","):
        for alternative in clause.split("|"):
            name = alternative.strip().split(" ")[0].split(":")[0]
            if name:
                yield name


def main():
    admindir, before_list = sys.argv[1], sys.argv[2]
    with open(before_list, encoding="utf-8") as listing:
        before = {line.strip() for line in listing if line.strip()}
    status = subprocess.run(
        ["dpkg-query", "--admindir=" + admindir, "-W", "-f",
         "${db:Status-Status}\t${Package}\t${Recommends}\t${Depends}, ${Pre-Depends}\n"],
        check=True, capture_output=True, text=True).stdout
    recommends, depends = {}, {}
    for line in status.splitlines():
        state, package, recommended, needed = line.split("\t")
        if state == "installed":
            recommends[package] = set(names(recommended))
            depends[package] = set(names(needed))
    kept = set()
    for package in before & recommends.keys():
        kept |= recommends[package]
    kept = {package for package in kept if package in recommends and package not in before}
    grown = True
    while grown:
        more = {needed for package in kept for needed in depends[package]
                if needed in recommends and needed not in before} - kept
        kept |= more
        grown = bool(more)
    print("\n".join(sorted(kept)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
