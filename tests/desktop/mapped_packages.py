#!/usr/bin/env python3
"""mapped_packages.py <pid> <root> <depends>: every shared object the process maps
(libraries and Qt plugins alike, from /proc/<pid>/maps) belongs to the package
itself (a file below <root>, where it was unpacked) or to a package that <depends>
(the control field) names or pulls in through the installed packages' Depends and
Pre-Depends. Prints each object that does not, with its package, and fails."""
import os
import re
import subprocess
import sys


def mapped_objects(pid):
    objects = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split(None, 5)
            if len(fields) < 6:
                continue
            path = fields[5].strip()
            if path.endswith(" (deleted)") or not path.startswith("/"):
                continue
            if re.search(r"\.so(\.[0-9.]+)?$", os.path.basename(path)):
                objects.add(path)
    return sorted(objects)


def owner(path):
    # Debian 12 merges /lib into /usr/lib: dpkg knows a file by either name.
    candidates = [path, os.path.realpath(path)]
    for p in list(candidates):
        if p.startswith("/usr/lib/"):
            candidates.append(p[len("/usr"):])
        elif p.startswith("/lib"):
            candidates.append("/usr" + p)
    for p in candidates:
        result = subprocess.run(["dpkg-query", "-S", p], capture_output=True, text=True)
        if result.returncode == 0:
            # "pkg:arch, pkg2: /path" for shared files: any owner will do.
            head = result.stdout.splitlines()[0].rsplit(": ", 1)[0]
            return {name.strip().split(":")[0] for name in head.split(",")}
    return set()


def names(field):
    """The package names of a Depends field, each alternative counted."""
    found = []
    for clause in field.split(","):
        for alternative in clause.split("|"):
            name = alternative.strip().split(" ")[0].split(":")[0]
            if name:
                found.append(name)
    return found


def installed():
    out = subprocess.run(
        ["dpkg-query", "-W", "-f", "${Package}\t${db:Status-Abbrev}\t${Depends}\t${Pre-Depends}\t${Provides}\n"],
        capture_output=True, text=True, check=True).stdout
    depends, providers = {}, {}
    for line in out.splitlines():
        package, status, dep, pre, provides = (line.split("\t") + [""] * 5)[:5]
        if not status.startswith("ii"):
            continue
        depends[package] = names(dep) + names(pre)
        for virtual in names(provides):
            providers.setdefault(virtual, set()).add(package)
    return depends, providers


def closure(roots, depends, providers):
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        for package in {name} | providers.get(name, set()):
            if package in seen or package not in depends:
                continue
            seen.add(package)
            todo.extend(depends[package])
    return seen


def main():
    pid, root, field = sys.argv[1], os.path.realpath(sys.argv[2]), sys.argv[3]
    depends, providers = installed()
    allowed = closure(names(field), depends, providers)
    objects = mapped_objects(pid)
    missing = []
    for path in objects:
        if os.path.realpath(path).startswith(root + "/"):
            continue
        owners = owner(path)
        if not owners & allowed:
            missing.append(f"{path} ({', '.join(sorted(owners)) or 'no package'})")
    plugins = sum("/qt6/plugins/" in p for p in objects)
    print(f"{len(objects)} shared objects mapped ({plugins} Qt plugins)")
    for line in missing:
        print(f"not from the package's dependencies: {line}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
