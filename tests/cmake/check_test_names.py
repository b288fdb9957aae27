#!/usr/bin/env python3
"""Lists the build tree's tests with two CTest runs at once and fails, naming them, when a test is
registered more than once in either listing, or when the two listings differ; then asks each test
program for its cases and fails when a case its shards' filters name is not one of them, or when a
case (disabled ones aside) is in no shard's filter or in more than one."""
import json
import re
import subprocess
import sys
from collections import Counter, defaultdict

FILTER = '--gtest_filter='


def listing(process):
    out, _ = process.communicate()
    if process.returncode != 0:
        sys.exit('ctest -N failed:\n' + out)
    return re.findall(r'^\s*Test\s+#\d+: (.+)$', out, re.MULTILINE)


def first_lines(names):
    return ', '.join(sorted(names)[:20]) + f' ({len(names)} in all)'


def program_cases(command):
    """The cases the program lists, as a filter names them (a parameter's comment left out)."""
    out = subprocess.run(command + ['--gtest_list_tests'], stdout=subprocess.PIPE, check=True,
                         encoding='utf-8', errors='surrogateescape').stdout
    cases, suite = [], ''
    for line in out.splitlines():
        name = line.split('#', 1)[0].rstrip()
        if not name or name.startswith('Running main()'):
            continue
        if name.startswith('  '):
            cases.append(suite + name.strip())
        else:
            suite = name
    return cases


def check_shards(ctest, tree):
    shown = subprocess.run([ctest, '--show-only=json-v1'], cwd=tree, stdout=subprocess.PIPE, check=True,
                           encoding='utf-8', errors='surrogateescape').stdout
    shards = defaultdict(list)  # the command that starts a program: the filters of its shards
    for test in json.loads(shown)['tests']:
        command = test.get('command', [])
        filters = [i for i, argument in enumerate(command) if argument.startswith(FILTER)]
        if filters:
            at = filters[0]
            shards[tuple(command[:at])].append(command[at][len(FILTER):].split(':'))
    if not shards:
        sys.exit('no test runs a test program\'s cases')
    total = 0
    for start, filters in sorted(shards.items()):
        program = start[-1]
        listed = program_cases(list(start))
        runnable = {case for case in listed if not re.search(r'(^|[./])DISABLED_', case)}
        named = [case for names in filters for case in names]
        unknown = set(named) - set(listed)
        if unknown:
            sys.exit(f'{program}: shards name cases it does not have: ' + first_lines(unknown))
        twice = {case for case, count in Counter(named).items() if count > 1}
        if twice:
            sys.exit(f'{program}: cases in more than one shard: ' + first_lines(twice))
        missing = runnable - set(named)
        if missing:
            sys.exit(f'{program}: cases in no shard: ' + first_lines(missing))
        total += len(named)
    return len(shards), total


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
            sys.exit('registered more than once: ' + first_lines(twice))
    if names[0] != names[1]:
        sys.exit('two listings at once differ')
    programs, cases = check_shards(ctest, tree)
    print(len(names[0]), 'tests, each registered once;', cases, 'cases of', programs,
          'test programs, each in one shard')


main()
