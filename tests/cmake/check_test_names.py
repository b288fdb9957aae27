#!/usr/bin/env python3
"""Lists the build tree's tests with two CTest runs at once and fails, naming them, when a test is
registered more than once in either listing, or when the two listings differ."""
import re
import subprocess
import sys


def listing(process):
    out, _ = process.communicate()
    if process.returncode != 0:
        sys.exit('ctest -N failed:\n' + out)
    return re.findall(r'^\s*Test\s+#\d+: (.+)$', out, re.MULTILINE)


def main():
    ctest, tree = sys.argv[1], sys.argv[2]
    runs = [subprocess.Popen([ctest, '-N'], cwd=tree, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             encoding='utf-8', errors='surrogateescape')
            for _ in range(2)]
    names = [listing(run) for run in runs]
    for found in names:
        seen, twice = set(), set()
        for name in found:
            (twice if name in seen else seen).add(name)
        if twice:
            sys.exit('registered more than once: ' + ', '.join(sorted(twice)[:20]) + f' ({len(twice)} in all)')
    if names[0] != names[1]:
        sys.exit('two listings at once differ')
    print(len(names[0]), 'tests, each registered once')


main()
